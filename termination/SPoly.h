// Termination by polynomial interpretations: the query of a system (strict
// rules decrease, weak rules do not increase), its SMT encoding, the solver
// call under a time limit, and the answer and model texts.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/Ansi.h"
#include "model/Types.h"
#include "termination/Interp.h"
#include "termination/Poly.h"
#include "termination/Smt.h"

namespace drim {

// Environment: (name, solver variable) pairs, searched front to back.
using SyEnv = std::vector<std::pair<Name, Sy>>;
// The auxiliary list of a query: always empty.
using SyAux = std::vector<std::string>;
// A comparison of two solver terms.
using SyCmp = std::function<Sy(const Sy&, const Sy&)>;

// A deferred solver computation: running it writes the traces and creates
// the solver variables, giving (formula, auxiliary list).
struct Query {
  std::function<std::pair<Sy, SyAux>(SyRun&)> run;
};

// The notice that mkqB puts before its trace.
extern const std::string mes_bind;

// Resets the counter, draws the coefficients of the masked model of sig;
// the traces are coloured as the log mode shows colours.
Query mkq(NameSupply& ns, LogMode mode, const NRules& weak, const NRules& strict, const Sig& sig);
// The same without masks, with mes_bind before the trace.
Query mkqB(NameSupply& ns, LogMode mode, const NRules& weak, const NRules& strict, const Sig& sig);
Query mkQuery(NameSupply& ns, LogMode mode, const NRules& weak, const Sig& sig);  // mkq weak [] sig

// Conjunction of the tran constraints of rs, with their auxiliary lists.
std::pair<Sy, SyAux> mkConstraint(SyRun& run, LogMode mode, const SyCmp& cmp, const std::string& cmpText,
                                  const NRules& rs, const SelModel& model, const SyEnv& cenv);
// forall vars >= 1. [[l]] cmp [[r]]; writes the rule's trace line to standard error.
std::pair<Sy, SyAux> tran(SyRun& run, LogMode mode, const SyCmp& cmp, const std::string& cmpText,
                          const NRule& r, const SelModel& model, const SyEnv& cenv);
// New existential variables for names, and the condition that all are >= 1.
std::pair<SyEnv, Sy> mkcenv(SyRun& run, const Names& names);
// New universal variables for names, and the condition that all are >= 1.
std::pair<SyEnv, Sy> mkxenv(SyRun& run, const Names& names);
Sy polyTm2sy(const PolyTm& t, const SyEnv& env);  // missing names end the run
Sy exp2sy(const Exp& e, const SyEnv& env);        // missing names end the run
inline Sy sand(const std::vector<Sy>& bs) { return syAnd(bs); }  // conjunction; true for none

// The solver settings: a limit of 180 seconds per query.
SolverConfig mysolver();
// ((verdict, message), "<sy expr>").
std::pair<std::pair<Result, std::string>, std::string> satisfyWithLog(
    const Query& q, const SolverConfig& cfg = mysolver());
SatResult satisfy(const Query& q, const SolverConfig& cfg = mysolver());  // the raw result
Sy f1(const std::pair<Sy, SyAux>& p);       // the formula
SyAux f2(const std::pair<Sy, SyAux>& p);    // the auxiliary list
std::string showAux(const SyAux& aux);      // "<sy expr>"

std::pair<Result, std::string> satRes2snRes(const SatResult& r);  // verdict and message
std::string showSatResult(const SatResult& r);                    // "#Unsatisfiable..", ...
using ModelEntries = std::vector<std::pair<std::string, std::string>>;
std::string showAL(const ModelEntries& m);   // "a0=1, a1=2": sorted, "s" read as "a"
ModelEntries mysort(const ModelEntries& m);  // by the number after the first character

}  // namespace drim
