// Solver-neutral formulas over unbounded integers and the one call that
// hands them to the SMT solver; the bindings live in a single source file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace drim {

// Sy = Lit int | Var k | Sy + Sy | Sy * Sy | Sy > Sy | Sy >= Sy
//    | And [Sy] | Sy => Sy | True | Forall [k] Sy
enum class SyOp { Lit, Var, Add, Mul, Gt, Ge, And, Implies, True, Forall };
struct SyNode;
using Sy = std::shared_ptr<const SyNode>;
struct SyNode {
  SyOp op;
  std::int64_t lit = 0;     // Lit
  int var = 0;              // Var: the variable's number
  std::vector<Sy> kids;     // operands; Forall: its body
  std::vector<int> bound;   // Forall: the variables it binds
};
Sy syLit(std::int64_t n);
Sy syVar(int k);
Sy syAdd(Sy a, Sy b);
Sy syMul(Sy a, Sy b);
Sy syGt(Sy a, Sy b);
Sy syGe(Sy a, Sy b);
Sy syAnd(std::vector<Sy> bs);  // conjunction of all, true for none
Sy syImplies(Sy a, Sy b);
Sy syTrue();
Sy syForall(std::vector<int> vars, Sy body);  // body itself when vars is empty

// Variables of one solver run, numbered in creation order. Existential
// ones are named "s" followed by their own count, as the model reports them.
class SyRun {
 public:
  int exists();  // a new existential variable
  int forall();  // a new universal variable
  const std::vector<int>& existentials() const { return exists_; }
  const std::string& nameOf(int var) const { return names_.at(static_cast<size_t>(var)); }

 private:
  std::vector<std::string> names_;
  std::vector<int> exists_;
  int universals_ = 0;
};

// Settings of a solver call: the time limit in milliseconds.
struct SolverConfig {
  unsigned timeoutMs;
};

// Outcome of a solver call; a model maps existential names to value texts.
enum class SatKind { Unsat, Sat, Unknown, ProofError, Timeout };
struct SatResult {
  SatKind kind;
  std::vector<std::pair<std::string, std::string>> model;  // Sat only
  std::string reason;                                        // Unknown and ProofError
};

// Whether formula holds for some values of run's existential variables.
SatResult solveSy(const Sy& formula, const SyRun& run, const SolverConfig& cfg);
// The formula in SMT-LIB form (declarations, then one assertion), for traces and tests.
std::string syToSmtLib(const Sy& formula, const SyRun& run);

}  // namespace drim
