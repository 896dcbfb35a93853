// Lambda-term toolkit of the pattern unifier.
//
// The traversals that composition repeats (substitution, beta, freezing, the
// occurs check) remember their result per shared node within one call: the
// values of a composed substitution share subterms, and walking them as trees
// would take exponential time. A result is remembered only when computing it
// drew no fresh name from the supply, so every draw still happens once per occurrence, in the
// order of the tree walk.
#include "unify/Lambda.h"

#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "model/CtorText.h"
#include "unify/LambdaWalk.h"

namespace drim {

namespace {

using namespace walk;

bool isPairOrEnd(const Term& t) {
  return std::holds_alternative<TermPair>(t->v) || std::holds_alternative<TermEnd>(t->v);
}

[[noreturn]] void badTerm(const char* op) {
  throw Error(std::string(op) + ": a postponed pair or End inside a term");
}

// The walks below over a leaf kind: TermO for object variables, which binders
// bind, or TermW for meta-variables.
template <class Leaf>
constexpr bool kObject = std::is_same_v<Leaf, TermO>;

// Whether a term has the leaf x free (an object variable) or at all (a
// meta-variable), remembering the answer per node.
template <class Leaf>
class NameIn {
 public:
  explicit NameIn(const Name& x) : x_(x), bit_(nameBit(x)) {}
  bool operator()(const Term& t, int d = 0) {
    checkLevel(d);
    // Passed over where the walk would neither find x nor go too deep.
    if (!t->pairs && !((kObject<Leaf> ? t->oNames : t->wNames) & bit_) && d + t->height <= kMaxTermDepth + 1)
      return false;
    if (const bool* known = known_.find(t)) return *known;
    bool r = false;
    if (auto o = std::get_if<Leaf>(&t->v)) r = o->name == x_;
    else if (auto a = std::get_if<TermApp>(&t->v)) r = (*this)(a->fun, d + 1) || (*this)(a->arg, d + 1);
    else if (auto l = std::get_if<TermAbs>(&t->v)) r = !(kObject<Leaf> && l->x == x_) && (*this)(l->body, d + 1);
    else if (isPairOrEnd(t)) badTerm(kObject<Leaf> ? "fv" : "fmv");
    known_.emplace(t, r);
    return r;
  }

 private:
  const Name& x_;
  std::uint64_t bit_;
  NodeAnswers known_;
};

// Whether a binder name is free in the substituted term, asked once per name.
class FreeInS {
 public:
  explicit FreeInS(const Term& s) : s_(s) {}
  bool operator()(const Name& y) {
    auto it = cache_.find(y);
    if (it != cache_.end()) return it->second;
    bool r = NameIn<TermO>(y)(s_);
    cache_.emplace(y, r);
    return r;
  }

 private:
  const Term& s_;
  std::unordered_map<Name, bool> cache_;
};

// A fresh name for a binder: a drawn name that already occurs in the terms
// concerned is passed over.
Name freshApart(NameSupply& ns, const Name& base, const Term& a, const Term& b) {
  return freshName(ns, base, [&](const Name& y) { return occursIn(y, a) || occursIn(y, b); });
}

// The walks below remember only results whose computation drew nothing from ns.
Term substvarD(const Term& t, const Name& x, const Term& s, NameSupply& ns);

// t with s for the leaf named x: the free object variable x (Leaf TermO, as
// substvar) or W x (Leaf TermW, as subst, no beta).
template <class Leaf>
class Replace {
 public:
  Replace(const Name& x, const Term& s, NameSupply& ns) : x_(x), s_(s), sFree_(s), xIn_(x), ns_(ns) {}
  Term operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (isPairOrEnd(t)) badTerm(kObject<Leaf> ? "substvar" : "subst");
    if (!xIn_(t)) return t;  // no such leaf: nothing replaced and no binder renamed
    if (const Term* done = memo_.find(t)) return *done;
    const long before = ns_.drawn();
    Term r = t;
    if (auto o = std::get_if<Leaf>(&t->v)) {
      if (o->name == x_) r = s_;
    } else if (auto a = std::get_if<TermApp>(&t->v)) {
      Term f = (*this)(a->fun, d + 1);
      r = reApp(t, *a, f, (*this)(a->arg, d + 1));
    } else if (auto l = std::get_if<TermAbs>(&t->v)) {
      // the leaf is in the body, as it is in t, so only the test on s decides
      if (sFree_(l->x)) {
        Name y2 = freshApart(ns_, l->x, l->body, s_);
        Term b = substvarD(l->body, l->x, mkO(y2), ns_);
        r = mkLam(y2, (*this)(b, d + 1));
      } else {
        r = reLam(t, *l, (*this)(l->body, d + 1));
      }
    }
    if (ns_.drawn() == before) memo_.emplace(t, r);
    return r;
  }

 private:
  const Name& x_;
  const Term& s_;
  FreeInS sFree_;
  NameIn<Leaf> xIn_;
  NameSupply& ns_;
  NodeMemo memo_;
};
using SubstVar = Replace<TermO>;
using SubstMeta = Replace<TermW>;

Term substvarD(const Term& t, const Name& x, const Term& s, NameSupply& ns) {
  return SubstVar(x, s, ns)(t);
}

// One bottom-up beta pass.
class Beta {
 public:
  explicit Beta(NameSupply& ns) : ns_(ns) {}
  Term operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (const Term* done = memo_.find(t)) return *done;
    const long before = ns_.drawn();
    Term r = t;
    if (auto l = std::get_if<TermAbs>(&t->v)) {
      r = reLam(t, *l, (*this)(l->body, d + 1));
    } else if (auto a = std::get_if<TermApp>(&t->v)) {
      Term f = (*this)(a->fun, d + 1);
      Term u = (*this)(a->arg, d + 1);
      if (auto lam = std::get_if<TermAbs>(&f->v)) r = substvarD(lam->body, lam->x, u, ns_);
      else r = reApp(t, *a, f, u);
    }
    if (ns_.drawn() == before) memo_.emplace(t, r);
    return r;
  }

 private:
  NameSupply& ns_;
  NodeMemo memo_;
};

// Freezing and thawing: leaf(t) for W and C leaves, one result per shared node.
// wOnly: only meta-variable leaves change, so a subterm without one stays
// (where the walk would not have gone too deep).
template <class Leaf, bool wOnly = false>
class MapLeaves {
 public:
  explicit MapLeaves(Leaf leaf) : leaf_(leaf) {}
  Term operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (wOnly && !t->wNames && d + t->height <= kMaxTermDepth + 1) return t;
    if (const Term* done = memo_.find(t)) return *done;
    Term r = t;
    if (auto a = std::get_if<TermApp>(&t->v)) {
      Term f = (*this)(a->fun, d + 1);
      r = reApp(t, *a, f, (*this)(a->arg, d + 1));
    } else if (auto l = std::get_if<TermAbs>(&t->v)) {
      r = reLam(t, *l, (*this)(l->body, d + 1));
    } else if (std::holds_alternative<TermW>(t->v) || std::holds_alternative<TermC>(t->v)) {
      r = leaf_(t);
    }
    memo_.emplace(t, r);
    return r;
  }

 private:
  Leaf leaf_;
  NodeMemo memo_;
};

template <class Leaf>
Term mapLeaves(const Term& t, Leaf leaf) { return MapLeaves<Leaf>(leaf)(t); }

// Leaf names left to right with repeats: the free object variables (TermO)
// or the meta-variables (TermW).
template <class Leaf>
void leavesInto(const Term& t, Names& out, int d) {
  checkLevel(d);
  if (auto o = std::get_if<Leaf>(&t->v)) {
    out.push_back(o->name);
  } else if (auto a = std::get_if<TermApp>(&t->v)) {
    leavesInto<Leaf>(a->fun, out, d + 1);
    leavesInto<Leaf>(a->arg, out, d + 1);
  } else if (auto l = std::get_if<TermAbs>(&t->v)) {
    size_t from = out.size();
    leavesInto<Leaf>(l->body, out, d + 1);
    if constexpr (kObject<Leaf>) out.erase(std::remove(out.begin() + static_cast<long>(from), out.end(), l->x), out.end());
  } else if (isPairOrEnd(t)) {
    badTerm(kObject<Leaf> ? "fv" : "fmv");
  }
}

void bdvInto(const Term& t, Names& out, int d) {
  checkLevel(d);
  if (auto a = std::get_if<TermApp>(&t->v)) {
    bdvInto(a->fun, out, d + 1);
    bdvInto(a->arg, out, d + 1);
  } else if (auto l = std::get_if<TermAbs>(&t->v)) {
    out.push_back(l->x);
    bdvInto(l->body, out, d + 1);
  } else if (isPairOrEnd(t)) {
    badTerm("bdv");
  }
}

// The occurs check, remembering the nodes and bound names already found free of m.
class Occurs {
 public:
  Occurs(const Name& m, const SubstLookup& look) : m_(m), look_(look) {}
  bool operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (no_.count(t)) return false;
    bool r = false;
    if (auto w = std::get_if<TermW>(&t->v)) {
      if (w->name == m_) return true;
      if (seen_.insert(w->name).second) {  // a name met before is known to be free of m
        const Term* v = look_(w->name);
        r = v && (*this)(*v, d + 1);
      }
    } else if (auto a = std::get_if<TermApp>(&t->v)) {
      r = (*this)(a->fun, d + 1) || (*this)(a->arg, d + 1);
    } else if (auto l = std::get_if<TermAbs>(&t->v)) {
      r = (*this)(l->body, d + 1);
    }
    if (!r) no_.insert(t);
    return r;
  }

 private:
  const Name& m_;
  const SubstLookup& look_;
  NodeSet no_;
  std::unordered_set<Name> seen_;
};

SubstLookup lookupIn(const LSubst& th) {
  return [&th](const Name& n) -> const Term* {
    for (const auto& p : th)
      if (p.first == n) return &p.second;
    return nullptr;
  };
}

// What composition needs to know of a value: its meta-variables and whether it holds a redex.
struct ValueFacts {
  std::unordered_set<Name> metas;
  bool redex = false;
};

ValueFacts factsOf(const Term& t) {
  ValueFacts f;
  NodeSet seen;
  std::vector<std::pair<Term, int>> todo{{t, 0}};
  while (!todo.empty()) {
    auto [u, d] = todo.back();
    todo.pop_back();
    checkLevel(d);
    if (!seen.insert(u)) continue;
    if (auto w = std::get_if<TermW>(&u->v)) f.metas.insert(w->name);
    else if (auto a = std::get_if<TermApp>(&u->v)) {
      f.redex = f.redex || std::holds_alternative<TermAbs>(a->fun->v);
      todo.emplace_back(a->arg, d + 1);
      todo.emplace_back(a->fun, d + 1);
    } else if (auto l = std::get_if<TermAbs>(&u->v)) {
      todo.emplace_back(l->body, d + 1);
    } else if (auto p = std::get_if<TermPair>(&u->v)) {
      todo.emplace_back(p->right, d + 1);
      todo.emplace_back(p->left, d + 1);
    }
  }
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------
Name xxNewO(NameSupply& ns, const Name& base) { return base + std::to_string(ns.draw()); }

Name freshName(NameSupply& ns, const Name& base, const std::function<bool(const Name&)>& taken) {
  // Within one hundred draws the counter comes round to every suffix once.
  // A name of the system under analysis is never drawn: a meta-variable of
  // the unifier named like a rule's own would join two different variables.
  for (int i = 0; i < 100; ++i) {
    Name y = xxNewO(ns, base);
    if (!taken(y) && !ns.meets(y)) return y;
  }
  throw Error("no fresh name for " + base + ": every suffix is taken");
}

bool freeIn(const Name& x, const Term& t) {
  if (t->height > kMaxTermDepth + 1) return elem(x, fv(t));  // fails as fv fails
  return NameIn<TermO>(x)(t);
}

bool occursIn(const Name& y, const Term& t) {
  const std::uint64_t bit = nameBit(y);
  if (!(t->allNames & bit)) return false;
  std::vector<const TermNode*> todo{t.get()};
  std::unordered_set<const TermNode*> seen;  // values share subterms: each node once
  while (!todo.empty()) {
    const TermNode* n = todo.back();
    todo.pop_back();
    if (!(n->allNames & bit) || !seen.insert(n).second) continue;
    if (auto w = std::get_if<TermW>(&n->v)) {
      if (w->name == y) return true;
    } else if (auto o = std::get_if<TermO>(&n->v)) {
      if (o->name == y) return true;
    } else if (auto a = std::get_if<TermApp>(&n->v)) {
      todo.push_back(a->fun.get());
      todo.push_back(a->arg.get());
    } else if (auto l = std::get_if<TermAbs>(&n->v)) {
      if (l->x == y) return true;
      todo.push_back(l->body.get());
    } else if (auto p = std::get_if<TermPair>(&n->v)) {
      todo.push_back(p->left.get());
      todo.push_back(p->right.get());
    }
  }
  return false;
}
Term xxNewW(NameSupply& ns, const Name& base) { return mkW(xxNewO(ns, base)); }

void unifierTooDeep(int bound) {
  throw Error("term nested more than " + std::to_string(bound) + " levels deep in the unifier");
}

LSubst xxFail(const std::string& msg) { return LSubst{{"FAIL", mkO(msg)}}; }

std::string failureText(const UnifFailure& f) {
  switch (f.kind) {
    case UnifFailure::Kind::AbsAgainstRigid: return "flex-rigid at unif";
    case UnifFailure::Kind::RigidClash:
      return "Not unifiable at rigid-rigid: " + ctorText(f.terms.at(0)) + " " + ctorText(f.terms.at(1));
    case UnifFailure::Kind::FlexFlexArity: return "Not unifiable -- flexflex same";
    case UnifFailure::Kind::Occurs: return "Not unifiable at flex-rigid";
    case UnifFailure::Kind::Escape: {
      const Term& h = f.terms.at(0);
      std::string msg = "Not unifiable -- prune MAYBE CRUCIAL for match using " + unO(h) + " Ox=";
      ctorText(msg, 0, h);
      msg += " tn=";
      ctorText(msg, 0, Terms(f.terms.begin() + 1, f.terms.end()));
      return msg;
    }
  }
  return "";
}

LSubst flat(const Unified& u) {
  if (!u.failure) return u.subst;
  LSubst out = xxFail(failureText(*u.failure));
  out.insert(out.end(), u.subst.begin(), u.subst.end());
  return out;
}

Name unO(const Term& t) {
  if (auto o = std::get_if<TermO>(&t->v)) return o->name;
  std::string msg = "unO's exception |";
  ctorText(msg, 0, t);
  msg += "|";
  throw Error(msg);
}

Term gr(const Term& t) {
  auto freeze = [](const Term& leaf) -> Term {
    if (auto w = std::get_if<TermW>(&leaf->v)) return mkC("*" + w->name);
    return leaf;
  };
  return MapLeaves<decltype(freeze), true>(freeze)(t);
}

Term rg(const Term& t) {
  return mapLeaves(t, [](const Term& leaf) -> Term {
    auto c = std::get_if<TermC>(&leaf->v);
    if (c && !c->name.empty() && c->name[0] == '*') return mkW(c->name.substr(1));
    return leaf;
  });
}

Names fv(const Term& t) {
  Names out;
  leavesInto<TermO>(t, out, 0);
  return out;
}
Names bdv(const Term& t) {
  Names out;
  bdvInto(t, out, 0);
  return out;
}
Names fmv(const Term& t) {
  Names out;
  leavesInto<TermW>(t, out, 0);
  return out;
}

Term substvar(NameSupply& ns, const Term& t, const Name& x, const Term& s) { return substvarD(t, x, s, ns); }

Term rename(NameSupply& ns, const Name& y, const Name& x, const Term& t) { return substvar(ns, t, x, mkO(y)); }

Term ap(NameSupply& ns, const Term& s, const Term& t) {
  if (auto l = std::get_if<TermAbs>(&s->v)) return substvar(ns, l->body, l->x, t);
  return mkApp(s, t);
}

Term betaNF(NameSupply& ns, const Term& t) { return Beta(ns)(t); }

Term red(NameSupply& ns, const Term& s, const Terms& args) {
  Term r = s;
  for (const auto& a : args) {
    if (auto l = std::get_if<TermAbs>(&r->v)) r = substvar(ns, l->body, l->x, a);
    else r = mkApp(r, a);
  }
  return r;
}

Term subst(NameSupply& ns, const Term& t, const Name& m, const Term& s) { return SubstMeta(m, s, ns)(t); }

LSubst co(NameSupply& ns, const LSubst& th, const LSubst& acc) {
  LSubst out = acc;
  std::vector<ValueFacts> facts;
  facts.reserve(out.size());
  for (const auto& p : out) facts.push_back(factsOf(p.second));
  for (const auto& [m, s] : th)
    for (size_t i = 0; i < out.size(); ++i) {
      // a value without m and without a redex is left exactly as it is, drawing nothing
      if (!facts[i].metas.count(m) && !facts[i].redex) continue;
      Term v = subst(ns, out[i].second, m, s);
      ValueFacts vf = factsOf(v);
      if (vf.redex) {  // without a redex the beta pass is the identity
        v = betaNF(ns, v);
        vf = factsOf(v);
      }
      out[i].second = v;
      facts[i] = std::move(vf);
    }
  return out;
}

LSubst composeAll(NameSupply& ns, const LSubst& th) {
  LSubst ordinary, postponed;
  for (const auto& p : th) (flexSymbol(p.first) ? postponed : ordinary).push_back(p);
  LSubst identity;
  identity.reserve(ordinary.size());
  for (const auto& p : ordinary) identity.emplace_back(p.first, mkW(p.first));
  LSubst out = co(ns, LSubst(ordinary.rbegin(), ordinary.rend()), identity);
  std::reverse(out.begin(), out.end());
  out.insert(out.end(), postponed.begin(), postponed.end());
  return out;
}

LSubst idempotent(NameSupply& ns, LSubst th) {
  std::unordered_set<Name> dom;
  for (const auto& [n, v] : th) {
    if (n == "FAIL") return th;
    if (!flexSymbol(n)) dom.insert(n);
  }
  auto boundIn = [&](const Term& v) {
    for (const Name& m : factsOf(v).metas)
      if (dom.count(m)) return true;
    return false;
  };
  // A binding may name meta-variables bound before it; each round puts the
  // bindings into the values once. Bindings never refer to themselves through
  // others (the occurs check), so the rounds end.
  for (size_t round = 0; round <= th.size(); ++round) {
    bool changed = false;
    for (auto& [n, v] : th) {
      if (flexSymbol(n) || !boundIn(v)) continue;
      const std::unordered_set<Name> metas = factsOf(v).metas;
      for (const auto& [m, s] : th)
        if (!flexSymbol(m) && metas.count(m)) v = subst(ns, v, m, s);
      for (int pass = 0; pass < 1000 && factsOf(v).redex; ++pass) v = betaNF(ns, v);
      changed = true;
    }
    if (!changed) break;
  }
  return th;
}

MSubst ltermsubTOmetasub(const LSubst& th) {
  MSubst out;
  out.reserve(th.size());
  for (const auto& [n, v] : th) out.emplace_back(n, ltermTOmeta(v));
  return out;
}

Term devarBy(NameSupply& ns, const SubstLookup& look, const Term& t) {
  Term cur = t;
  // the unifier binds only unbound heads, so a chain is never longer than the substitution
  for (long steps = 0;; ++steps) {
    DRIM_ASSERT(steps < 1000000, "devar: the substitution binds a meta-variable through itself");
    auto [h, args] = strip(cur);
    auto w = std::get_if<TermW>(&h->v);
    if (!w) return cur;
    const Term* v = look(w->name);
    if (!v) return cur;
    cur = red(ns, *v, args);
  }
}

bool occBy(const Name& m, const SubstLookup& look, const Term& t) { return Occurs(m, look)(t); }

Term devar(NameSupply& ns, const LSubst& th, const Term& t) { return devarBy(ns, lookupIn(th), t); }
bool occ(const Name& m, const LSubst& th, const Term& t) { return occBy(m, lookupIn(th), t); }

}  // namespace drim
