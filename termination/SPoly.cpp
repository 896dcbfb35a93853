// Queries of the polynomial termination prover, their SMT encoding, and
// the answer and model texts.
#include "termination/SPoly.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>

#include "model/Overloaded.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "model/Utils.h"

namespace drim {

const std::string mes_bind =
    "%%%%%%%%% Binding system interpretation %%%%%%%%%\n"
    "Since there is no meta-application in the system, FO polynomials suffice.\n\n";

namespace {

// The model is fixed (and its names drawn) when the query is built; the
// traces and the solver variables come when it runs.
Query makeQuery(LogMode mode, const NRules& weak, const NRules& strict, const Sig& sig, const Model& model,
                const std::string& notice) {
  // The model selection and the coefficient names are computed once and captured by value. Each
  // run of the query reuses them but creates fresh solver variables in the SyRun it is given, and
  // writes the traces again.
  SelModel sel = selModel(model);
  Names names = coffs(model);
  return Query{[=](SyRun& run) -> std::pair<Sy, SyAux> {
    std::cerr << notice + "[ " + showModel(sig, sel) + " ] \n" << '\n';
    // Coefficient variables are existential, each required to be at least 1 by ccond. They are
    // drawn first, then the universal variables of the strict rules, then those of the weak rules.
    // The formula is ccond ∧ (strict ∧ weak).
    auto [cenv, ccond] = mkcenv(run, names);
    auto s = mkConstraint(run, mode, syGt, ">", strict, sel, cenv);
    auto w = mkConstraint(run, mode, syGe, ">=", weak, sel, cenv);
    SyAux aux = s.second;
    aux.insert(aux.end(), w.second.begin(), w.second.end());
    return {syAnd({ccond, syAnd({s.first, w.first})}), aux};
  }};
}
}  // namespace

// Resetting ns to 0 makes the coefficient names of every query start from the same point. The
// masks of the strict rules come first, then those of the weak rules, and all of them go through
// toAdj before filModel.
Query mkq(NameSupply& ns, LogMode mode, const NRules& weak, const NRules& strict, const Sig& sig) {
  ns.set(0);
  Masks all;
  for (const NRules* rs : {&strict, &weak})
    for (const auto& r : *rs) {
      Masks m = cm(r);
      all.insert(all.end(), m.begin(), m.end());
    }
  Model model = filModel(ns, sig, toAdj(all));
  return makeQuery(mode, weak, strict, sig, model, "");
}

// One polynomial is made per declaration, with as many arguments as the declaration's type has
// argument types (src). The masks of mkq are not used.
Query mkqB(NameSupply& ns, LogMode mode, const NRules& weak, const NRules& strict, const Sig& sig) {
  ns.set(0);
  Model model;
  model.reserve(sig.size());
  for (const auto& d : sig)
    model.emplace_back(d.name, mkPoly(ns, d.name, static_cast<int>(src(d.type).size()), {}));
  return makeQuery(mode, weak, strict, sig, model, mes_bind);
}

// With no strict rules, the strict part is the conjunction of nothing.
Query mkQuery(NameSupply& ns, LogMode mode, const NRules& weak, const Sig& sig) { return mkq(ns, mode, weak, {}, sig); }

// Rules are translated in list order, so the traces and the universal variables follow that order.
// The auxiliary lists are concatenated.
std::pair<Sy, SyAux> mkConstraint(SyRun& run, LogMode mode, const SyCmp& cmp, const std::string& cmpText,
                                  const NRules& rs, const SelModel& model, const SyEnv& cenv) {
  std::vector<Sy> parts;
  SyAux aux;
  parts.reserve(rs.size());
  for (const auto& r : rs) {
    auto [c, a] = tran(run, mode, cmp, cmpText, r, model, cenv);
    parts.push_back(std::move(c));
    aux.insert(aux.end(), a.begin(), a.end());
  }
  return {sand(parts), aux};
}

// vs lists the free metavariables of the left side, then those of the right side, each kept at its
// first occurrence. For example, l with F and G and r with G and H give vs=[F,G,H] and
// names=[x,y,z]. At most the 18 formal names are taken.
std::pair<Sy, SyAux> tran(SyRun& run, LogMode mode, const SyCmp& cmp, const std::string& cmpText,
                          const NRule& r, const SelModel& model, const SyEnv& cenv) {
  const Tm& l = r.rule.lhs;
  const Tm& rr = r.rule.rhs;
  Names vs = freeMvars(l);
  Names vr = freeMvars(rr);
  vs.insert(vs.end(), vr.begin(), vr.end());
  vs = nub_(vs);
  const auto& fv = formalVars();
  Names names(fv.begin(), fv.begin() + static_cast<long>(std::min(vs.size(), fv.size())));
  Poly pl = interp(vs, model, l);
  Poly pr = interp(vs, model, rr);
  PolyTm tl = toPolyTm(pl, names);
  PolyTm tr = toPolyTm(pr, names);

  std::string trace;
  for (size_t i = 0; i < vs.size(); ++i) {
    if (i) trace += ',';
    trace += vs[i];
  }
  // The line has the form F,G,H|- [[l]]= left polynomial, comparison, right polynomial =[[r]]. The
  // polynomials are coloured only when the mode allows colours.
  trace += "|- [[" + showTm(mode, l) + "]]= " + ansi(mode, Color::Blue, showpoly(pl)) + " " +
           ansi(mode, Color::Bold, cmpText) + " " + ansi(mode, Color::Red, showpoly(pr)) + " =[[" +
           showTm(mode, rr) + "]]\n";
  std::cerr << trace << '\n';

  // Universal variables are made for the formal names, with the premise that each is at least 1.
  // env puts them before the coefficients, and lookups search from the front, so a formal name
  // hides a coefficient name with the same spelling.
  auto [xenv, premise] = mkxenv(run, names);
  std::vector<int> bound;
  bound.reserve(xenv.size());
  for (const auto& e : xenv) bound.push_back(e.second->var);
  SyEnv env = xenv;
  env.insert(env.end(), cenv.begin(), cenv.end());
  Sy sl = polyTm2sy(tl, env);
  Sy sr = polyTm2sy(tr, env);
  // Only the universal variables of this rule are bound. The coefficients stay free here and are
  // bound by the existential quantifier of the whole query.
  return {syForall(std::move(bound), syImplies(premise, cmp(sl, sr))), {}};
}

namespace {
// fresh is called once per name, in order, so the variable numbers follow the order of names. With
// no names, the condition is an empty conjunction.
std::pair<SyEnv, Sy> mkenv(const Names& names, const std::function<int()>& fresh) {
  SyEnv env;
  std::vector<Sy> conds;
  env.reserve(names.size());
  conds.reserve(names.size());
  for (const auto& n : names) {
    Sy v = syVar(fresh());
    env.emplace_back(n, v);
    conds.push_back(syGe(v, syLit(1)));
  }
  return {std::move(env), sand(conds)};
}
}  // namespace

std::pair<SyEnv, Sy> mkcenv(SyRun& run, const Names& names) {
  return mkenv(names, [&] { return run.exists(); });
}

std::pair<SyEnv, Sy> mkxenv(SyRun& run, const Names& names) {
  return mkenv(names, [&] { return run.forall(); });
}

namespace {
// Coefficients of nested symbols share their subexpressions; translating
// each shared node once keeps the solver's formula as small as the polynomial.
using ExpMemo = std::unordered_map<const ExpNode*, Sy>;

// The memo is keyed by node address, so a node shared within one translation is translated once.
// Equal but separately built nodes are each translated.
Sy expTo(const Exp& e, const SyEnv& env, ExpMemo& memo) {
  auto hit = memo.find(e.get());
  if (hit != memo.end()) return hit->second;
  Sy out = std::visit(
      overloaded{
          [&](const ExpV& n) -> Sy { return trustLookup(n.name, env, "exp2sy"); },
          [&](const ExpC& n) -> Sy { return syLit(n.n); },
          [&](const ExpAdd& n) -> Sy {
            // The named local translates a before b, because C++ leaves the order of function
            // arguments unspecified.
            Sy a = expTo(n.a, env, memo);
            return syAdd(a, expTo(n.b, env, memo));
          },
          [&](const ExpMul& n) -> Sy {
            Sy a = expTo(n.a, env, memo);
            return syMul(a, expTo(n.b, env, memo));
          },
      },
      e->v);
  memo.emplace(e.get(), out);
  return out;
}

// PTK coefficients share the caller's memo, so coefficient subexpressions shared across monomials
// of the whole term are translated once.
Sy polyTmTo(const PolyTm& t, const SyEnv& env, ExpMemo& memo) {
  return std::visit(
      overloaded{
          [&](const PTV& n) -> Sy { return trustLookup(n.name, env, "polyTm2sy"); },
          [&](const PTC& n) -> Sy { return syLit(n.n); },
          [&](const PTK& n) -> Sy { return expTo(n.e, env, memo); },
          [&](const PTAdd& n) -> Sy {
            Sy a = polyTmTo(n.a, env, memo);
            return syAdd(a, polyTmTo(n.b, env, memo));
          },
          [&](const PTMul& n) -> Sy {
            Sy a = polyTmTo(n.a, env, memo);
            return syMul(a, polyTmTo(n.b, env, memo));
          },
          [&](const PTPow& n) -> Sy {
            DRIM_ASSERT(n.k >= 0, "polyTm2sy: negative exponent " + std::to_string(n.k));
            // a * (a * (... * 1)), k factors of a
            Sy base = polyTmTo(n.a, env, memo);
            Sy acc = syLit(1);
            for (Int i = 0; i < n.k; ++i) acc = syMul(base, acc);
            return acc;
          },
      },
      t->v);
}
}  // namespace

// A fresh memo is made per call, because address keys mean something only while those nodes are
// alive.
Sy polyTm2sy(const PolyTm& t, const SyEnv& env) {
  ExpMemo memo;
  return polyTmTo(t, env, memo);
}

Sy exp2sy(const Exp& e, const SyEnv& env) {
  ExpMemo memo;
  return expTo(e, env, memo);
}


SolverConfig mysolver() { return SolverConfig{180u * 1000u}; }

// Each call makes a fresh SyRun, so the variables are numbered from scratch and the query's traces
// are written again.
SatResult satisfy(const Query& q, const SolverConfig& cfg) {
  SyRun run;
  auto p = q.run(run);
  return solveSy(f1(p), run, cfg);
}

std::pair<std::pair<Result, std::string>, std::string> satisfyWithLog(const Query& q,
                                                                      const SolverConfig& cfg) {
  SyRun run;
  auto p = q.run(run);
  SatResult r = solveSy(f1(p), run, cfg);
  return {satRes2snRes(r), showAux(f2(p))};
}

Sy f1(const std::pair<Sy, SyAux>& p) { return p.first; }
SyAux f2(const std::pair<Sy, SyAux>& p) { return p.second; }
std::string showAux(const SyAux& /*aux*/) { return "<sy expr>"; }

// Only Sat gives YES. Every other solver outcome gives MAYBE, and the messages tell them apart.
// The final throw is reached only for a kind outside the listed cases.
std::pair<Result, std::string> satRes2snRes(const SatResult& r) {
  switch (r.kind) {
    case SatKind::Unsat: return {Result::MAYBE, "Unsatisfiable"};
    case SatKind::Sat: return {Result::YES, "#Satisfiable with the values\n" + showAL(r.model)};
    case SatKind::Unknown:
    case SatKind::ProofError: return {Result::MAYBE, "Unknown by solver"};
    case SatKind::Timeout: return {Result::MAYBE, "Timeout"};
  }
  throw Error("satRes2snRes: unknown solver result");
}

std::string showSatResult(const SatResult& r) {
  switch (r.kind) {
    case SatKind::Unsat: return "#Unsatisfiable..";
    case SatKind::Sat: return "#Satisfiable with the values\n" + showAL(r.model);
    case SatKind::Unknown: return "#Unknown";
    case SatKind::ProofError: return "#Proof error";
    case SatKind::Timeout: return "#Timeout";
  }
  throw Error("showSatResult: unknown solver result");
}

// The key is the integer after the first character, so a9 comes before a10, unlike plain string
// order. The stable sort keeps the input order for equal numbers, such as a3 and s3. A name
// without digits there fails the assertion.
ModelEntries mysort(const ModelEntries& m) {
  auto number = [](const std::string& name) {
    std::string digits = name.empty() ? "" : name.substr(1);
    DRIM_ASSERT(!digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit),
                "mysort: no number in the name \"" + name + "\"");
    return std::stoll(digits);
  };
  std::vector<std::pair<long long, size_t>> keys;
  keys.reserve(m.size());
  for (size_t i = 0; i < m.size(); ++i) keys.emplace_back(number(m[i].first), i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ModelEntries out;
  out.reserve(m.size());
  for (const auto& k : keys) out.push_back(m[k.second]);
  return out;
}

// Every s in the name becomes a, not only the first. The value is cut at its first space, and a
// value without a space is kept whole.
std::string showAL(const ModelEntries& m) {
  std::string out;
  bool first = true;
  for (const auto& [name, value] : mysort(m)) {
    if (!first) out += ", ";
    first = false;
    std::string n = name;
    std::replace(n.begin(), n.end(), 's', 'a');
    out += n + "=" + value.substr(0, value.find(' '));
  }
  return out;
}

}  // namespace drim
