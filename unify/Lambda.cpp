// Lambda-term toolkit of the pattern unifier.
//
// The traversals that composition repeats (substitution, beta, freezing, the
// occurs check) remember their result per shared node within one call: the
// values of a composed substitution share subterms, and walking them as trees
// would take exponential time. A result is remembered only when computing it
// drew no fresh name, so every draw still happens once per occurrence, in the
// order of the tree walk.
#include "unify/Lambda.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "model/Cells.h"
#include "model/CtorText.h"
#include "model/Depth.h"

namespace drim {

namespace {

void checkLevel(int d) {
  if (d > kMaxTermDepth) unifierTooDeep(kMaxTermDepth);
}

bool isPairOrEnd(const Term& t) {
  return std::holds_alternative<TermPair>(t->v) || std::holds_alternative<TermEnd>(t->v);
}

[[noreturn]] void badTerm(const char* op) {
  throw Error(std::string(op) + ": a postponed pair or End inside a term");
}

using Key = const TermNode*;

// Tables keyed by node address hold the node too: a node made and dropped during
// the call could otherwise free an address that a later node reuses.
class NodeSet {
 public:
  bool count(const Term& t) const { return m_.count(t.get()) != 0; }
  bool insert(const Term& t) { return m_.emplace(t.get(), t).second; }

 private:
  std::unordered_map<Key, Term> m_;
};

class NodeAnswers {
 public:
  const bool* find(const Term& t) const {
    auto it = m_.find(t.get());
    return it == m_.end() ? nullptr : &it->second.second;
  }
  void emplace(const Term& t, bool r) { m_.emplace(t.get(), std::make_pair(t, r)); }

 private:
  std::unordered_map<Key, std::pair<Term, bool>> m_;
};

class NodeMemo {
 public:
  const Term* find(const Term& t) const {
    auto it = m_.find(t.get());
    return it == m_.end() ? nullptr : &it->second.second;
  }
  void emplace(const Term& t, const Term& r) { m_.emplace(t.get(), std::make_pair(t, r)); }

 private:
  std::unordered_map<Key, std::pair<Term, Term>> m_;
};

// Rebuilders that give back the original node when nothing changed.
Term reApp(const Term& orig, const TermApp& a, const Term& f, const Term& x) {
  if (f.get() == a.fun.get() && x.get() == a.arg.get()) return orig;
  return mkApp(f, x);
}
Term reLam(const Term& orig, const TermAbs& a, const Term& b) {
  if (b.get() == a.body.get()) return orig;
  return mkLam(a.x, b);
}

// Whether x is a free object variable of a term, remembering the answer per node.
class FreeIn {
 public:
  explicit FreeIn(const Name& x) : x_(x) {}
  bool operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (const bool* known = known_.find(t)) return *known;
    bool r = false;
    if (auto o = std::get_if<TermO>(&t->v)) r = o->name == x_;
    else if (auto a = std::get_if<TermApp>(&t->v)) r = (*this)(a->fun, d + 1) || (*this)(a->arg, d + 1);
    else if (auto l = std::get_if<TermAbs>(&t->v)) r = l->x != x_ && (*this)(l->body, d + 1);
    else if (isPairOrEnd(t)) badTerm("fv");
    known_.emplace(t, r);
    return r;
  }

 private:
  const Name& x_;
  NodeAnswers known_;
};

// Whether W m occurs in a term (m among fmv), remembering the answer per node.
class MetaIn {
 public:
  explicit MetaIn(const Name& m) : m_(m) {}
  bool operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (const bool* known = known_.find(t)) return *known;
    bool r = false;
    if (auto w = std::get_if<TermW>(&t->v)) r = w->name == m_;
    else if (auto a = std::get_if<TermApp>(&t->v)) r = (*this)(a->fun, d + 1) || (*this)(a->arg, d + 1);
    else if (auto l = std::get_if<TermAbs>(&t->v)) r = (*this)(l->body, d + 1);
    else if (isPairOrEnd(t)) badTerm("fmv");
    known_.emplace(t, r);
    return r;
  }

 private:
  const Name& m_;
  NodeAnswers known_;
};

// Whether a binder name is free in the substituted term, asked once per name.
class FreeInS {
 public:
  explicit FreeInS(const Term& s) : s_(s) {}
  bool operator()(const Name& y) {
    auto it = cache_.find(y);
    if (it != cache_.end()) return it->second;
    bool r = FreeIn(y)(s_);
    cache_.emplace(y, r);
    return r;
  }

 private:
  const Term& s_;
  std::unordered_map<Name, bool> cache_;
};

// Fresh draws made while computing a result, so only draw-free results are remembered.
// A drawn name that already occurs in the terms concerned is passed over.
struct Draws {
  long n = 0;
  Name fresh(const Name& base, const Term& a, const Term& b) {
    return freshName(base, [&](const Name& y) {
      ++n;
      return occursIn(y, a) || occursIn(y, b);
    });
  }
};

Term substvarD(const Term& t, const Name& x, const Term& s, Draws& draws);

// t with s for the free object variable x.
class SubstVar {
 public:
  SubstVar(const Name& x, const Term& s, Draws& draws) : x_(x), s_(s), sFree_(s), xFree_(x), draws_(draws) {}
  Term operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (isPairOrEnd(t)) badTerm("substvar");
    if (!xFree_(t)) return t;  // no free x: nothing replaced and no binder renamed
    if (const Term* done = memo_.find(t)) return *done;
    long before = draws_.n;
    Term r = t;
    if (auto o = std::get_if<TermO>(&t->v)) {
      if (o->name == x_) r = s_;
    } else if (auto a = std::get_if<TermApp>(&t->v)) {
      Term f = (*this)(a->fun, d + 1);
      r = reApp(t, *a, f, (*this)(a->arg, d + 1));
    } else if (auto l = std::get_if<TermAbs>(&t->v)) {
      // x is free in the body here, so only the test on s decides
      if (sFree_(l->x)) {
        Name y2 = draws_.fresh(l->x, l->body, s_);
        Term b = substvarD(l->body, l->x, mkO(y2), draws_);
        r = mkLam(y2, (*this)(b, d + 1));
      } else {
        r = reLam(t, *l, (*this)(l->body, d + 1));
      }
    }
    if (draws_.n == before) memo_.emplace(t, r);
    return r;
  }

 private:
  const Name& x_;
  const Term& s_;
  FreeInS sFree_;
  FreeIn xFree_;
  Draws& draws_;
  NodeMemo memo_;
};

Term substvarD(const Term& t, const Name& x, const Term& s, Draws& draws) {
  return SubstVar(x, s, draws)(t);
}

// t with s for W m, no beta.
class SubstMeta {
 public:
  SubstMeta(const Name& m, const Term& s, Draws& draws) : m_(m), s_(s), sFree_(s), mIn_(m), draws_(draws) {}
  Term operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (isPairOrEnd(t)) badTerm("subst");
    if (!mIn_(t)) return t;  // no W m: nothing replaced and no binder renamed
    if (const Term* done = memo_.find(t)) return *done;
    long before = draws_.n;
    Term r = t;
    if (auto w = std::get_if<TermW>(&t->v)) {
      if (w->name == m_) r = s_;
    } else if (auto a = std::get_if<TermApp>(&t->v)) {
      Term f = (*this)(a->fun, d + 1);
      r = reApp(t, *a, f, (*this)(a->arg, d + 1));
    } else if (auto l = std::get_if<TermAbs>(&t->v)) {
      if (sFree_(l->x)) {  // and m is in the body, as it is in t
        Name y2 = draws_.fresh(l->x, l->body, s_);
        Term b = substvarD(l->body, l->x, mkO(y2), draws_);
        r = mkLam(y2, (*this)(b, d + 1));
      } else {
        r = reLam(t, *l, (*this)(l->body, d + 1));
      }
    }
    if (draws_.n == before) memo_.emplace(t, r);
    return r;
  }

 private:
  const Name& m_;
  const Term& s_;
  FreeInS sFree_;
  MetaIn mIn_;
  Draws& draws_;
  NodeMemo memo_;
};

// One bottom-up beta pass.
class Beta {
 public:
  explicit Beta(Draws& draws) : draws_(draws) {}
  Term operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (const Term* done = memo_.find(t)) return *done;
    long before = draws_.n;
    Term r = t;
    if (auto l = std::get_if<TermAbs>(&t->v)) {
      r = reLam(t, *l, (*this)(l->body, d + 1));
    } else if (auto a = std::get_if<TermApp>(&t->v)) {
      Term f = (*this)(a->fun, d + 1);
      Term u = (*this)(a->arg, d + 1);
      if (auto lam = std::get_if<TermAbs>(&f->v)) r = substvarD(lam->body, lam->x, u, draws_);
      else r = reApp(t, *a, f, u);
    }
    if (draws_.n == before) memo_.emplace(t, r);
    return r;
  }

 private:
  Draws& draws_;
  NodeMemo memo_;
};

// Freezing and thawing: leaf(t) for W and C leaves, one result per shared node.
template <class Leaf>
class MapLeaves {
 public:
  explicit MapLeaves(Leaf leaf) : leaf_(leaf) {}
  Term operator()(const Term& t, int d = 0) {
    checkLevel(d);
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

// Variable lists, left to right with repeats.
void fvInto(const Term& t, Names& out, int d) {
  checkLevel(d);
  if (auto o = std::get_if<TermO>(&t->v)) {
    out.push_back(o->name);
  } else if (auto a = std::get_if<TermApp>(&t->v)) {
    fvInto(a->fun, out, d + 1);
    fvInto(a->arg, out, d + 1);
  } else if (auto l = std::get_if<TermAbs>(&t->v)) {
    size_t from = out.size();
    fvInto(l->body, out, d + 1);
    out.erase(std::remove(out.begin() + static_cast<long>(from), out.end(), l->x), out.end());
  } else if (isPairOrEnd(t)) {
    badTerm("fv");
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

void fmvInto(const Term& t, Names& out, int d) {
  checkLevel(d);
  if (auto w = std::get_if<TermW>(&t->v)) {
    out.push_back(w->name);
  } else if (auto a = std::get_if<TermApp>(&t->v)) {
    fmvInto(a->fun, out, d + 1);
    fmvInto(a->arg, out, d + 1);
  } else if (auto l = std::get_if<TermAbs>(&t->v)) {
    fmvInto(l->body, out, d + 1);
  } else if (isPairOrEnd(t)) {
    badTerm("fmv");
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

Term dischargeD(const std::vector<std::pair<Term, Name>>& ps, const Term& t, int d) {
  checkLevel(d);
  for (const auto& p : ps)
    if (p.first == t) return mkO(p.second);
  if (auto a = std::get_if<TermApp>(&t->v)) {
    Term f = dischargeD(ps, a->fun, d + 1);
    return reApp(t, *a, f, dischargeD(ps, a->arg, d + 1));
  }
  if (auto l = std::get_if<TermAbs>(&t->v)) return reLam(t, *l, dischargeD(ps, l->body, d + 1));
  return t;
}

Term extD(const Names& vs, const Term& t, int d) {
  checkLevel(d);
  auto [h, args] = strip(t);
  bool same = true;
  Terms args2;
  args2.reserve(args.size());
  for (const auto& a : args) {
    args2.push_back(extD(vs, a, d + 1));
    same = same && args2.back().get() == a.get();
  }
  Term out = h;
  if (std::holds_alternative<TermW>(h->v)) {
    for (const auto& v : vs) out = mkApp(out, mkO(v));
    same = same && vs.empty();
  } else if (auto l = std::get_if<TermAbs>(&h->v)) {
    out = reLam(h, *l, extD(vs, l->body, d + 1));
    same = same && out.get() == h.get();
  } else if (auto p = std::get_if<TermPair>(&h->v)) {
    Term a = extD(vs, p->left, d + 1);
    Term b = extD(vs, p->right, d + 1);
    if (a.get() != p->left.get() || b.get() != p->right.get()) {
      out = mkPair(a, b);
      same = false;
    }
  }
  if (same) return t;
  for (const auto& a : args2) out = mkApp(out, a);
  return out;
}

void subtermsInto(const Term& t, Terms& out, int d) {
  checkLevel(d);
  out.push_back(t);
  if (auto a = std::get_if<TermApp>(&t->v)) {
    subtermsInto(a->fun, out, d + 1);
    subtermsInto(a->arg, out, d + 1);
  } else if (auto l = std::get_if<TermAbs>(&t->v)) {
    subtermsInto(l->body, out, d + 1);
  } else if (auto p = std::get_if<TermPair>(&t->v)) {
    subtermsInto(p->left, out, d + 1);
    subtermsInto(p->right, out, d + 1);
  }
}

// Whether s equals some subterm of t (t itself included), each shared node visited once.
class Contains {
 public:
  explicit Contains(const Term& s) : s_(s) {}
  bool operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (!seen_.insert(t)) return false;
    if (t == s_) return true;
    if (auto a = std::get_if<TermApp>(&t->v)) return (*this)(a->fun, d + 1) || (*this)(a->arg, d + 1);
    if (auto l = std::get_if<TermAbs>(&t->v)) return (*this)(l->body, d + 1);
    if (auto p = std::get_if<TermPair>(&t->v)) return (*this)(p->left, d + 1) || (*this)(p->right, d + 1);
    return false;
  }

 private:
  const Term& s_;
  NodeSet seen_;
};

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
Name xxNewO(const Name& base) { return base + std::to_string(xxCountUp()); }

Name freshName(const Name& base, const std::function<bool(const Name&)>& taken) {
  // Within one hundred draws the counter comes round to every suffix once.
  for (int i = 0; i < 100; ++i) {
    Name y = xxNewO(base);
    if (!taken(y)) return y;
  }
  throw Error("no fresh name for " + base + ": every suffix is taken");
}

bool occursIn(const Name& y, const Term& t) {
  std::vector<const TermNode*> todo{t.get()};
  std::unordered_set<const TermNode*> seen;  // values share subterms: each node once
  while (!todo.empty()) {
    const TermNode* n = todo.back();
    todo.pop_back();
    if (!seen.insert(n).second) continue;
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
Term xxNewW(const Name& base) { return mkW(xxNewO(base)); }

void unifierTooDeep(int bound) {
  throw Error("term nested more than " + std::to_string(bound) + " levels deep in the unifier");
}

LSubst xxFail(const std::string& msg) { return LSubst{{"FAIL", mkO(msg)}}; }

Name unO(const Term& t) {
  if (auto o = std::get_if<TermO>(&t->v)) return o->name;
  std::string msg = "unO's exception |";
  ctorText(msg, 0, t);
  msg += "|";
  throw Error(msg);
}

Term gr(const Term& t) {
  return mapLeaves(t, [](const Term& leaf) -> Term {
    if (auto w = std::get_if<TermW>(&leaf->v)) return mkC("*" + w->name);
    return leaf;
  });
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
  fvInto(t, out, 0);
  return out;
}
Names bdv(const Term& t) {
  Names out;
  bdvInto(t, out, 0);
  return out;
}
Names fmv(const Term& t) {
  Names out;
  fmvInto(t, out, 0);
  return out;
}

Term substvar(const Term& t, const Name& x, const Term& s) {
  Draws draws;
  return substvarD(t, x, s, draws);
}

Term rename(const Name& y, const Name& x, const Term& t) { return substvar(t, x, mkO(y)); }

Term ap(const Term& s, const Term& t) {
  if (auto l = std::get_if<TermAbs>(&s->v)) return substvar(l->body, l->x, t);
  return mkApp(s, t);
}

Term betaNF(const Term& t) {
  Draws draws;
  return Beta(draws)(t);
}

Term red(const Term& s, const Terms& args) {
  Term r = s;
  for (const auto& a : args) {
    if (auto l = std::get_if<TermAbs>(&r->v)) r = substvar(l->body, l->x, a);
    else r = mkApp(r, a);
  }
  return r;
}

Term subst(const Term& t, const Name& m, const Term& s) {
  Draws draws;
  return SubstMeta(m, s, draws)(t);
}

LSubst co(const LSubst& th, const LSubst& acc) {
  LSubst out = acc;
  std::vector<ValueFacts> facts;
  facts.reserve(out.size());
  for (const auto& p : out) facts.push_back(factsOf(p.second));
  for (const auto& [m, s] : th)
    for (size_t i = 0; i < out.size(); ++i) {
      // a value without m and without a redex is left exactly as it is, drawing nothing
      if (!facts[i].metas.count(m) && !facts[i].redex) continue;
      Term v = subst(out[i].second, m, s);
      ValueFacts vf = factsOf(v);
      if (vf.redex) {  // without a redex the beta pass is the identity
        v = betaNF(v);
        vf = factsOf(v);
      }
      out[i].second = v;
      facts[i] = std::move(vf);
    }
  return out;
}

LSubst composeAll(const LSubst& th) {
  LSubst ordinary, postponed;
  for (const auto& p : th) (flexSymbol(p.first) ? postponed : ordinary).push_back(p);
  LSubst identity;
  identity.reserve(ordinary.size());
  for (const auto& p : ordinary) identity.emplace_back(p.first, mkW(p.first));
  LSubst out = co(LSubst(ordinary.rbegin(), ordinary.rend()), identity);
  std::reverse(out.begin(), out.end());
  out.insert(out.end(), postponed.begin(), postponed.end());
  return out;
}

LSubst idempotent(LSubst th) {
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
        if (!flexSymbol(m) && metas.count(m)) v = subst(v, m, s);
      for (int pass = 0; pass < 1000 && factsOf(v).redex; ++pass) v = betaNF(v);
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

Term devarBy(const SubstLookup& look, const Term& t) {
  Term cur = t;
  // the unifier binds only unbound heads, so a chain is never longer than the substitution
  for (long steps = 0;; ++steps) {
    DRIM_ASSERT(steps < 1000000, "devar: the substitution binds a meta-variable through itself");
    auto [h, args] = strip(cur);
    auto w = std::get_if<TermW>(&h->v);
    if (!w) return cur;
    const Term* v = look(w->name);
    if (!v) return cur;
    cur = red(*v, args);
  }
}

bool occBy(const Name& m, const SubstLookup& look, const Term& t) { return Occurs(m, look)(t); }

Term devar(const LSubst& th, const Term& t) { return devarBy(lookupIn(th), t); }
bool occ(const Name& m, const LSubst& th, const Term& t) { return occBy(m, lookupIn(th), t); }

// ---------------------------------------------------------------------------
Names mkvarsN(size_t n) {
  // names are single bytes after the 'z': code '0' + i must stay below 256
  DRIM_ASSERT(n <= 255 - '0', "mkvars: more than " + std::to_string(255 - '0') + " arguments");
  Names out;
  out.reserve(n);
  for (size_t i = 1; i <= n; ++i) out.push_back(std::string("z") + static_cast<char>('0' + i));
  return out;
}

// The walk reads names by the index in the long list, which is sound when names runs
// parallel to it. Names of one side can also run parallel to the short list (prune,
// flexflex2); when the walk would then read beyond the end of names, the whole call
// selects by each element's own position in the short list instead, with the same walk
// otherwise (stop at the first element missing from long, each match used up), and
// stops where even that position lies beyond names. Both unifier sides then receive
// the common arguments in the same order, and a prune keeps only allowed arguments.
Terms eqsel(const Names& names, const Terms& as, const Terms& bs) {
  const bool swap = as.size() < bs.size();
  const Terms& longL = swap ? bs : as;
  const Terms& shortL = swap ? as : bs;
  auto findIn = [](const Terms& xs, const Term& e) -> std::optional<size_t> {
    for (size_t i = 0; i < xs.size(); ++i)
      if (xs[i] == e) return i;
    return std::nullopt;
  };
  {
    Names curNames = names;
    Terms curLong = longL;
    Terms out;
    bool inBounds = true;
    for (const auto& e : shortL) {
      auto i = findIn(curLong, e);
      if (!i) break;
      if (*i >= curNames.size()) {
        inBounds = false;
        break;
      }
      out.push_back(mkO(curNames[*i]));
      curNames.erase(curNames.begin() + static_cast<long>(*i));
      curLong.erase(curLong.begin() + static_cast<long>(*i));
    }
    if (inBounds) return out;
  }
  Terms curLong = longL;
  Terms out;
  for (size_t j = 0; j < shortL.size() && j < names.size(); ++j) {
    auto i = findIn(curLong, shortL[j]);
    if (!i) break;
    out.push_back(mkO(names[j]));
    curLong.erase(curLong.begin() + static_cast<long>(*i));
  }
  return out;
}

Term discharge(const std::vector<std::pair<Term, Name>>& ps, const Term& t) { return dischargeD(ps, t, 0); }

Term abst(const Names& xs, const Term& t) {
  Term r = t;
  for (auto it = xs.rbegin(); it != xs.rend(); ++it) r = mkLam(*it, r);
  return r;
}

Term hnf(const Names& xs, const Term& h, const Terms& args) {
  Term r = h;
  for (const auto& a : args) r = mkApp(r, a);
  return abst(xs, r);
}

Term ext(const Names& vs, const Term& t) { return extD(vs, t, 0); }

Terms subterms(const Term& t) {
  Terms out;
  subtermsInto(t, out, 0);
  return out;
}

Terms strict_subterms(const Term& t) {
  Terms all = subterms(t);
  return Terms(all.begin() + 1, all.end());
}

bool isStrictSubterm(const Term& s, const Term& t) {
  Contains in(s);
  if (auto a = std::get_if<TermApp>(&t->v)) return in(a->fun) || in(a->arg);
  if (auto l = std::get_if<TermAbs>(&t->v)) return in(l->body);
  if (auto p = std::get_if<TermPair>(&t->v)) return in(p->left) || in(p->right);
  return false;
}

bool global_restriction(const Name& /*h1*/, const Terms& as, const Name& /*h2*/, const Terms& bs) {
  for (const auto& a : as)
    for (const auto& b : bs)
      if (isStrictSubterm(b, a) || isStrictSubterm(a, b)) return false;
  return true;
}

bool local_restriction(const Term& /*h*/, const Terms& as) { return as.empty(); }

char whichSide(const std::string& side) {
  if (side == "FR") return 'L';
  if (side == "RF") return 'R';
  throw Error("whichSide: the side is \"" + side + "\", not FR or RF");
}

bool flexSymbol(const Name& n) { return !n.empty() && n[0] == '%'; }

}  // namespace drim
