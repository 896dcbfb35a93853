// The Z3 bindings: the only file that sees the solver's interface.
#include <z3++.h>

#include <unordered_map>

#include "model/Types.h"
#include "termination/Smt.h"

namespace drim {

namespace {
// Turns Sy formula trees into Z3 expressions inside one context. It keeps two caches: one constant
// per variable index, and one expression per node address. solveSy keeps this same translator
// after solving, so reading the model back through var reaches the constants that were used in the
// formula.
class Translator {
 public:
  Translator(z3::context& ctx, const SyRun& run) : ctx_(ctx), run_(run) {}

  // Variable k becomes an integer constant named by run_.nameOf(k), created on first use and
  // reused afterwards. The Forall case and the model read-back in solveSy both go through here, so
  // they see the same constant as the Var nodes in the body.
  z3::expr var(int k) {
    auto it = vars_.find(k);
    if (it != vars_.end()) return it->second;
    z3::expr v = ctx_.int_const(run_.nameOf(k).c_str());
    vars_.emplace(k, v);
    return v;
  }

  // Shared subformulas (the coefficient variables, say) are translated once.
  z3::expr tr(const Sy& f) {
    // The cache is keyed by the node's address, so a node shared by several parents is built once.
    // The key is only meaningful while the formula passed to solveSy is held by the caller for the
    // whole call.
    auto it = done_.find(f.get());
    if (it != done_.end()) return it->second;
    z3::expr e = build(f);
    done_.emplace(f.get(), e);
    return e;
  }

 private:
  z3::expr build(const Sy& f) {
    switch (f->op) {
      // Literals go to Z3 as 64-bit integers, so their values must fit in int64_t.
      case SyOp::Lit: return ctx_.int_val(static_cast<int64_t>(f->lit));
      case SyOp::Var: return var(f->var);
      case SyOp::Add: return tr(f->kids[0]) + tr(f->kids[1]);
      case SyOp::Mul: return tr(f->kids[0]) * tr(f->kids[1]);
      case SyOp::Gt: return tr(f->kids[0]) > tr(f->kids[1]);
      case SyOp::Ge: return tr(f->kids[0]) >= tr(f->kids[1]);
      // A conjunction takes any number of kids, unlike the other operators, which read kids[0] and
      // kids[1] only.
      case SyOp::And: {
        z3::expr_vector parts(ctx_);
        for (const auto& k : f->kids) parts.push_back(tr(k));
        return z3::mk_and(parts);
      }
      case SyOp::Implies: return z3::implies(tr(f->kids[0]), tr(f->kids[1]));
      case SyOp::True: return ctx_.bool_val(true);
      // The bound constants come from var, so the Var nodes in the body with the same indices
      // refer to them. Only the first kid is used as the body.
      case SyOp::Forall: {
        z3::expr_vector bound(ctx_);
        for (int k : f->bound) bound.push_back(var(k));
        return z3::forall(bound, tr(f->kids.front()));
      }
    }
    // The switch has no default, so an op outside the listed cases falls through to here.
    throw Error("solver bindings: unknown formula node");
  }

  // These are references: the context and the run must outlive the translator.
  z3::context& ctx_;
  const SyRun& run_;
  std::unordered_map<int, z3::expr> vars_;
  std::unordered_map<const SyNode*, z3::expr> done_;
};
}  // namespace

// Each call makes a fresh context, so nothing from an earlier query is carried over. The time
// limit is given in milliseconds by cfg.timeoutMs.
SatResult solveSy(const Sy& formula, const SyRun& run, const SolverConfig& cfg) {
  z3::context ctx;
  Translator t(ctx, run);
  z3::solver solver(ctx);
  z3::params params(ctx);
  params.set("timeout", cfg.timeoutMs);
  solver.set(params);
  // A failure while building the formula is raised as a drim Error with a "Z3: " prefix. A failure
  // while solving is returned instead, as a ProofError.
  try {
    solver.add(t.tr(formula));
  } catch (const z3::exception& e) {
    throw Error(std::string("Z3: ") + e.msg());
  }
  // From here on a failure is the solver's own answer, not the interface's.
  try {
    switch (solver.check()) {
      case z3::unsat: return {SatKind::Unsat, {}, ""};
      case z3::sat: {
        z3::model m = solver.get_model();
        SatResult r{SatKind::Sat, {}, ""};
        // Only the existential variables are reported, in the order given by run.existentials().
        // Evaluating with model completion set to true gives every variable a concrete value, even
        // one the model leaves free. Numerals are written as Z3's numeral string rather than as
        // the printed expression.
        for (int k : run.existentials()) {
          z3::expr v = m.eval(t.var(k), true);
          r.model.emplace_back(run.nameOf(k), v.is_numeral() ? Z3_get_numeral_string(ctx, v) : v.to_string());
        }
        return r;
      }
      case z3::unknown: {
        std::string why = solver.reason_unknown();
        // A reason that mentions "timeout" or "canceled" counts as Timeout. With a limit of 1 ms,
        // SPolyTest expects exactly this answer.
        bool timedOut = why.find("timeout") != std::string::npos ||
                        why.find("canceled") != std::string::npos;
        return {timedOut ? SatKind::Timeout : SatKind::Unknown, {}, why};
      }
    }
  } catch (const z3::exception& e) {
    return {SatKind::ProofError, {}, e.msg()};
  }
  // Reached only if check returns something outside the three cases above.
  return {SatKind::Unknown, {}, ""};
}

}  // namespace drim
