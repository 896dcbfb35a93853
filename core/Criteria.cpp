// The left-linear confluence criteria and the form check of a system.
#include "core/Criteria.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "core/ApForm.h"
#include "core/RuleSet.h"
#include "core/Simul.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/Overloaded.h"
#include "model/TmWalk.h"
#include "model/Utils.h"

namespace drim {

namespace {

bool trivialPair(NameSupply& ns, const CP& cp) { return alphaEq(ns, cp.outerReduct.second, cp.innerReduct.second); }

// F(x.F(Z,U,x),U): systems holding it are outside what the joinability check handles.
const Tm& specialTerm() {
  static const Tm t = mkFun("F", {mkAbs("x", mkFun("F", {mkMeta("Z", {}), mkMeta("U", {}), mkV("x")})),
                                  mkMeta("U", {})});
  return t;
}

bool noRepeats(const std::vector<Name>& xs) {
  for (size_t i = 0; i < xs.size(); ++i)
    for (size_t j = i + 1; j < xs.size(); ++j)
      if (xs[i] == xs[j]) return false;
  return true;
}

}  // namespace

ConfCond confCond(NameSupply& ns, const NRules& rs) { return confCond(ns, rs, nullptr); }

ConfCond confCond(NameSupply& ns, const NRules& rs, std::shared_ptr<const RuleSet> compiled) {
  auto pairs = std::make_shared<CriticalPairs>(rs);
  if (!std::all_of(rs.begin(), rs.end(), left_linearRule)) return {Result::NO, std::nullopt, pairs};
  if (pairs->noOverlap(ns)) return {Result::YES, Criterion::Orthogonality, pairs};
  // Pairs are asked for one at a time: a criterion stops at its first failure.
  // A pair that stands for no real peak proves nothing.
  bool trivial = true;
  for (size_t i = 0; const CP* cp = pairs->at(ns, i); ++i)
    if (!pairs->trusted(i) || !trivialPair(ns, *cp)) {
      trivial = false;
      break;
    }
  if (trivial) return {Result::YES, Criterion::TrivialOverlapping, pairs};
  // Pairs closed only the wrong way round are checked once all the others
  // passed, apart, so that the names drawn stay those of the plain walk.
  bool closed = true;
  std::vector<size_t> recheck;
  if (!compiled) compiled = std::make_shared<const RuleSet>(rs);
  for (size_t i = 0; const CP* cp = pairs->at(ns, i); ++i) {
    Closure c = pairs->trusted(i) ? devClosure(ns, compiled, *cp) : Closure::Open;
    if (c == Closure::Open) {
      closed = false;
      break;
    }
    if (c == Closure::OuterToInner) recheck.push_back(i);
  }
  if (closed) {
    // Looked at apart: on a copy, so the supply stays where the test left it.
    NameSupply apart = ns;
    closed = std::all_of(recheck.begin(), recheck.end(),
                         [&](size_t i) { return innerToOuter(apart, compiled, *pairs->at(ns, i)); });
  }
  if (closed) return {Result::YES, Criterion::DevelopmentClosedness, pairs};
  return {Result::NO, std::nullopt, pairs};
}

bool triv(NameSupply& ns, const NRules&, const std::vector<CP>& cps) {
  return std::all_of(cps.begin(), cps.end(), [&](const CP& cp) { return trivialPair(ns, cp); });
}

bool linear(const Tm& t) {
  if (!noRepeats(freeMvars(t))) return false;
  const Tms us = subtms(t);
  return std::all_of(us.begin(), us.end(), [](const Tm& u) { return linearOvar(u); });
}

bool left_linearRule(const NRule& r) { return linear(r.rule.lhs); }
bool left_linearRules(const NRules& rs) { return std::all_of(rs.begin(), rs.end(), left_linearRule); }
bool linearRule(const NRule& r) { return linear(r.rule.lhs) && linear(r.rule.rhs); }
bool linearRules(const NRules& rs) { return std::all_of(rs.begin(), rs.end(), linearRule); }

bool non2ndTm(NameSupply& ns, const Tm& t) {
  for (const Tm& u : subtms(t)) {
    if (!isMetaAppTruely(u)) continue;
    const Tms& args = std::get<TmMeta>(u->v).args;
    if (std::any_of(args.begin(), args.end(), [](const Tm& a) { return isAbs(a); })) return true;
  }
  return alphaEq(ns, t, specialTerm());
}

namespace {
// Walks one rule side, binders on a stack; false at the first thing outside
// the form, whose fault it records.
class FormCheck {
 public:
  // Names are views into the rules and the signature, which outlive the check.
  using Arities = std::unordered_map<std::string_view, size_t>;
  FormCheck(Arities& metas, Arities& funs, FormFault& fault) : metas_(metas), funs_(funs), fault_(fault) {}

  bool side(const Tm& t, bool lhs) {
    lhs_ = lhs;
    bound_.clear();
    return walk(t);
  }

 private:
  bool walk(const Tm& t) {
    return std::visit(
        overloaded{
            [&](const TmV& n) -> bool { return isBound(n.name) || fail(FormFault::Kind::FreeVariable, n.name); },
            [&](const TmFun& n) -> bool {
              if (!arity(funs_, n.f, n.args.size())) return fail(FormFault::Kind::SymbolArity, n.f, n.args.size());
              return std::all_of(n.args.begin(), n.args.end(), [&](const Tm& a) { return walk(a); });
            },
            [&](const TmAbs& n) -> bool {
              bound_.push_back(n.x);
              bool ok = walk(n.body);
              bound_.pop_back();
              return ok;
            },
            [&](const TmMeta& n) -> bool {
              if (!lhs_) {
                // A bare occurrence on the right is instantiated by the whole abstraction.
                auto it = metas_.find(n.m);
                if (it == metas_.end()) return fail(FormFault::Kind::RightOnly, n.m);
                if (!n.args.empty() && it->second != n.args.size())
                  return fail(FormFault::Kind::MetaArity, n.m, n.args.size(), it->second);
                return std::all_of(n.args.begin(), n.args.end(), [&](const Tm& a) { return walk(a); });
              }
              if (!arity(metas_, n.m, n.args.size())) return fail(FormFault::Kind::MetaArity, n.m, n.args.size());
              std::vector<Name> seen;
              for (const Tm& a : n.args) {
                const auto* v = std::get_if<TmV>(&a->v);
                if (!v || !isBound(v->name)) {
                  fault_.term = a;
                  return fail(FormFault::Kind::MetaArgument, n.m);
                }
                if (elem(v->name, seen)) {
                  fault_.other = v->name;
                  return fail(FormFault::Kind::MetaArgumentTwice, n.m);
                }
                seen.push_back(v->name);
              }
              return true;
            },
            [&](const TmFlex&) -> bool { return fail(FormFault::Kind::Postponed, ""); },
        },
        t->v);
  }

  bool isBound(const Name& x) const { return elem(x, bound_); }

  // The first occurrence (or the declaration) fixes the number of arguments.
  static bool arity(Arities& known, const Name& f, size_t n) {
    auto [it, fresh] = known.emplace(f, n);
    return fresh || it->second == n;
  }

  // Records the fault; want, unless given, is the number known before.
  bool fail(FormFault::Kind kind, const Name& name, size_t have = 0, size_t want = SIZE_MAX) {
    fault_.kind = kind;
    fault_.name = name;
    fault_.have = have;
    if (want == SIZE_MAX) {
      const Arities& known = kind == FormFault::Kind::SymbolArity ? funs_ : metas_;
      auto it = known.find(name);
      want = it == known.end() ? 0 : it->second;
    }
    fault_.want = want;
    return false;
  }

  Arities& metas_;
  Arities& funs_;
  FormFault& fault_;
  std::vector<Name> bound_;
  bool lhs_ = true;
};
}  // namespace

namespace {
// The name a binder, meta-variable or variable node carries; none for the others.
const Name* boundName(const Tm& u) {
  return std::visit(overloaded{
                        [](const TmAbs& a) { return &a.x; },
                        [](const TmMeta& m) { return &m.m; },
                        [](const TmV& v) { return &v.name; },
                        [](const auto&) -> const Name* { return nullptr; },  // symbols keep their names
                    },
                    u->v);
}

// Renaming a rule apart turns primes into "d": x' and xd would become one.
// Only a name with a prime can meet another that way. The two names, if any.
std::optional<std::pair<Name, Name>> primesMerge(const NRule& r) {
  constexpr unsigned char kNamed = TmNode::kVar | TmNode::kMeta | TmNode::kAbs;
  auto primed = [](const Tm& u) {
    const Name* n = boundName(u);
    return n && n->find('\'') != Name::npos;
  };
  if (!anySubterm(r.rule.lhs, primed, kNamed) && !anySubterm(r.rule.rhs, primed, kNamed)) return std::nullopt;
  std::map<Name, Name> renamed;
  std::optional<std::pair<Name, Name>> met;
  auto merges = [&](const Tm& u) {
    const Name* n = boundName(u);
    if (!n) return false;
    auto [it, fresh] = renamed.emplace(ren(*n), *n);
    if (fresh || it->second == *n) return false;
    met.emplace(it->second, *n);
    return true;
  };
  if (anySubterm(r.rule.lhs, merges, kNamed) || anySubterm(r.rule.rhs, merges, kNamed)) return met;
  return std::nullopt;
}

// A rewrite step removes a final '%' from every meta-variable of the term,
// the mark of the renamed rule's own: a name of the rule ending so would be
// taken for another (X% for X, or for a fresh name of the unifier).
const Name* markedMeta(const NRule& r) {
  const Name* found = nullptr;
  auto marked = [&](const Tm& u) {
    const auto* m = std::get_if<TmMeta>(&u->v);
    if (!m || m->m.empty() || m->m.back() != '%') return false;
    found = &m->m;
    return true;
  };
  if (anySubterm(r.rule.lhs, marked, TmNode::kMeta) || anySubterm(r.rule.rhs, marked, TmNode::kMeta)) return found;
  return nullptr;
}
}  // namespace

std::optional<FormFault> formFault(const NRules& rs, const Sig& sig) {
  FormCheck::Arities funs;
  funs.reserve(sig.size());
  for (const Decl& d : sig) {
    const auto* a = std::get_if<TyArrow>(&d.type->v);
    funs.emplace(d.name, a ? a->args.size() : 0);  // the first declaration counts
  }
  FormFault fault{};
  for (size_t i = 0; i < rs.size(); ++i) {
    const NRule& r = rs[i];
    fault.label = r.label;
    if (!std::holds_alternative<TmFun>(r.rule.lhs->v)) {
      fault.kind = FormFault::Kind::NotHeaded;
      fault.term = r.rule.lhs;
      return fault;
    }
    if (auto met = primesMerge(r)) {
      fault.kind = FormFault::Kind::PrimesMerge;
      std::tie(fault.name, fault.other) = *met;
      return fault;
    }
    if (const Name* m = markedMeta(r)) {
      fault.kind = FormFault::Kind::MarkedMeta;
      fault.name = *m;
      return fault;
    }
    FormCheck::Arities metas;
    FormCheck check(metas, funs, fault);
    if (!check.side(r.rule.lhs, true) || !check.side(r.rule.rhs, false)) {
      if (fault.kind == FormFault::Kind::SymbolArity)
        fault.declared = std::any_of(sig.begin(), sig.end(), [&](const Decl& d) { return d.name == fault.name; });
      return fault;
    }
  }
  return std::nullopt;
}

bool checkableForm(const NRules& rs, const Sig& sig) { return !formFault(rs, sig); }

namespace {
// The fault of one side that non2ndTm finds, if any.
std::optional<FormFault> non2ndSide(NameSupply& ns, const Tm& t) {
  for (const Tm& u : subtms(t)) {
    if (!isMetaAppTruely(u)) continue;
    const TmMeta& m = std::get<TmMeta>(u->v);
    for (const Tm& a : m.args)
      if (isAbs(a)) return FormFault{FormFault::Kind::MetaOnAbstraction, "", m.m, "", 0, 0, false, a};
  }
  if (alphaEq(ns, t, specialTerm())) return FormFault{FormFault::Kind::SpecialTerm, "", "", "", 0, 0, false, t};
  return std::nullopt;
}
}  // namespace

std::optional<FormFault> non2ndFault(NameSupply& ns, const NRules& rs) {
  for (size_t i = 0; i < rs.size(); ++i)
    for (const Tm* side : {&rs[i].rule.lhs, &rs[i].rule.rhs})
      if (auto f = non2ndSide(ns, *side)) {
        f->label = rs[i].label;
        return f;
      }
  return std::nullopt;
}

bool non2nd(NameSupply& ns, const NRules& rs) {
  return std::any_of(rs.begin(), rs.end(),
                     [&](const NRule& r) { return non2ndTm(ns, r.rule.lhs) || non2ndTm(ns, r.rule.rhs); });
}

}  // namespace drim
