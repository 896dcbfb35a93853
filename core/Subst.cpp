// Positions, renaming, substitution, alpha-equivalence and matching.
#include "core/Subst.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/ApForm.h"
#include "model/Depth.h"
#include "model/Overloaded.h"
#include "model/Print.h"
#include "model/TmWalk.h"
#include "model/Utils.h"
#include "unify/Lambda.h"
#include "unify/Unif.h"

namespace drim {

namespace {
[[noreturn]] void flexHasNoPositions() {
  throw Error("positions: a postponed flex-flex pair has no positions");
}

// Collects positions in preorder into one list, extending one shared path.
template <class Keep>
void walkPositions(const Tm& t, Position& path, std::vector<Position>& out, Keep keep) {
  std::visit(
      [&](const auto& n) {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, TmFlex>) {
          flexHasNoPositions();
        } else {
          if (keep(n)) out.push_back(path);
          if constexpr (std::is_same_v<N, TmFun> || std::is_same_v<N, TmMeta>) {
            for (size_t i = 0; i < n.args.size(); ++i) {
              path.push_back(static_cast<int>(i + 1));
              walkPositions(n.args[i], path, out, keep);
              path.pop_back();
            }
          } else if constexpr (std::is_same_v<N, TmAbs>) {
            path.push_back(1);
            walkPositions(n.body, path, out, keep);
            path.pop_back();
          }
        }
      },
      t->v);
}

template <class Keep>
std::vector<Position> positions(const Tm& t, Keep keep) {
  std::vector<Position> out;
  Position path;
  walkPositions(t, path, out, keep);
  return out;
}
}  // namespace

std::vector<Position> pos(const Tm& t) {
  return positions(t, [](const auto&) { return true; });
}

std::vector<Position> nonVar_pos(const Tm& t) {
  return positions(t, [](const auto& n) {
    using N = std::decay_t<decltype(n)>;
    return std::is_same_v<N, TmFun> || std::is_same_v<N, TmAbs>;
  });
}

std::vector<Position> nonVar_nonBinder_pos(const Tm& t) {
  return positions(t, [](const auto& n) { return std::is_same_v<std::decay_t<decltype(n)>, TmFun>; });
}

PosOrder incl(const Position& p, const Position& q) {
  size_t i = 0;
  for (; i < p.size() && i < q.size(); ++i)
    if (p[i] != q[i]) return PosOrder::EQ;
  if (i == p.size() && i < q.size()) return PosOrder::LT;
  return PosOrder::GT;
}

std::vector<Name> domain(const MSubst& th) {
  std::vector<Name> out;
  for (const auto& [n, t] : th)
    if (n.empty() || n[0] != '%') out.push_back(n);
  return out;
}

Tms codomain(const MSubst& th) {
  Tms out;
  for (const auto& [n, t] : th)
    if (n.empty() || n[0] != '%') out.push_back(t);
  return out;
}

TmPairs getFlexpairs(const MSubst& th) {
  TmPairs out;
  for (const auto& [n, t] : th)
    if (!n.empty() && n[0] == '%')
      if (const auto* f = std::get_if<TmFlex>(&t->v)) out.emplace_back(f->left, f->right);
  return out;
}

namespace {

// Whether some name of ns occurs free in t, as an object variable or (metas)
// as a meta-variable; bound: the binders met on the way.
bool anyFree(bool metas, const std::vector<Name>& ns, const Tm& t, std::vector<Name>& bound) {
  auto isFree = [&](const Name& x) { return elem(x, ns) && !elem(x, bound); };
  auto inArgs = [&](const Tms& as) {
    return std::any_of(as.begin(), as.end(), [&](const Tm& a) { return anyFree(metas, ns, a, bound); });
  };
  return std::visit(
      overloaded{
          [&](const TmV& n) { return !metas && isFree(n.name); },
          [&](const TmFun& n) { return inArgs(n.args); },
          [&](const TmMeta& n) { return (metas && isFree(n.m)) || inArgs(n.args); },
          [&](const TmAbs& n) {
            bound.push_back(n.x);
            const bool r = anyFree(metas, ns, n.body, bound);
            bound.pop_back();
            return r;
          },
          [&](const TmFlex&) -> bool {
            throw Error(metas ? "freeMvars: a postponed flex-flex pair has no variables"
                              : "freevars: a postponed flex-flex pair has no variables");
          },
      },
      t->v);
}

bool anyFree(const std::vector<Name>& ns, const Tm& t) {
  if (ns.empty()) return false;
  std::vector<Name> bound;
  return anyFree(false, ns, t, bound);
}

// A new name for the binder x, drawn again while it occurs in the body or in
// a value of the substitution: it must capture nothing.
Name freshApart(NameSupply& ns, const Name& x, const Tm& body, const MSubst& th) {
  return freshName(ns, x, [&](const Name& y) {
    if (nameIn(y, body)) return true;
    for (const auto& [k, v] : th)
      if (k == y || nameIn(y, v)) return true;
    return false;
  });
}

// The free object variables of some terms, each once, sorted. A subterm
// held twice is walked once: a value that is small as a graph but huge as
// a tree costs its graph.
class FreeNames {
 public:
  // names: the values' free variables as freevars lists them, where the walk
  // above might stop at a level too deep as freevars does.
  std::vector<std::string_view> of(const Tms& ts, Names& names) {
    std::vector<std::string_view> out;
    for (const Tm& t : ts)
      if (t->height > kMaxTermDepth) {
        for (const Tm& u : ts)
          for (Name& x : freevars(u)) names.push_back(std::move(x));
        out.assign(names.begin(), names.end());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
      }
    for (const Tm& t : ts) merge(out, at(t));
    return out;
  }

 private:
  using Set = std::vector<std::string_view>;
  static void merge(Set& into, const Set& more) {
    Set both;
    both.reserve(into.size() + more.size());
    std::set_union(into.begin(), into.end(), more.begin(), more.end(), std::back_inserter(both));
    into.swap(both);
  }
  const Set& at(const Tm& t) {
    auto it = memo_.find(t.get());
    if (it != memo_.end()) return it->second;
    Set out;
    if (t->occurs & (TmNode::kVar | TmNode::kFlex)) {
      std::visit(overloaded{
                     [&](const TmV& n) { out.push_back(n.name); },
                     [&](const TmAbs& n) {
                       out = at(n.body);
                       auto x = std::lower_bound(out.begin(), out.end(), std::string_view(n.x));
                       if (x != out.end() && *x == n.x) out.erase(x);
                     },
                     [&](const TmFlex&) { throw Error("freevars: a postponed flex-flex pair has no variables"); },
                     [&](const auto& n) {  // TmFun, TmMeta
                       for (const Tm& a : n.args) merge(out, at(a));
                     },
                 },
                 t->v);
    }
    return memo_.emplace(t.get(), std::move(out)).first->second;  // the values hold the node
  }
  std::unordered_map<const TmNode*, Set> memo_;
};

bool among(const Name& x, const std::vector<std::string_view>& sorted) {
  return std::binary_search(sorted.begin(), sorted.end(), std::string_view(x));
}

// A subterm held more than once whose substitution drew nothing is
// substituted once: the same subterm under the same substitution gives the
// same term again, drawing nothing.
struct Remembered {
  std::unordered_map<const TmNode*, Tm> done;
  static bool worth(const Tm& t) { return t.shared() && t->height >= 4; }
};

// One object substitution with its domain and the free variables of its values.
struct ObjSubst {
  const MSubst& th;
  std::vector<Name> dom;
  std::vector<std::string_view> valueVars;  // sorted
  Remembered memo = {};
};

Tm substObj(NameSupply& ns, const Tm& t, ObjSubst& s) {
  // No object variable below: nothing to replace, no binder to rename.
  if (!(t->occurs & (TmNode::kVar | TmNode::kFlex))) return t;
  const bool worth = Remembered::worth(t);
  if (worth)
    if (auto it = s.memo.done.find(t.get()); it != s.memo.done.end()) return it->second;
  const long before = ns.drawn();
  auto go = [&](const Tm& u) { return substObj(ns, u, s); };
  Tm r = std::visit(
      overloaded{
          [&](const TmV& n) {
            for (const auto& [k, v] : s.th)
              if (k == n.name) return v;
            return t;
          },
          [&](const TmFun&) { return mapChildren(t, go); },
          [&](const TmMeta&) { return mapChildren(t, go); },
          [&](const TmAbs& n) {
            if (elem(n.x, s.dom)) {
              // The binder shadows its own key; the other keys still apply below it.
              MSubst rest;
              for (const auto& p : s.th)
                if (p.first != n.x) rest.push_back(p);
              return msubstvar(ns, t, rest);
            }
            if (among(n.x, s.valueVars) && anyFree(s.dom, n.body)) {
              Name x2 = freshApart(ns, n.x, n.body, s.th);
              return mkAbs(x2, substObj(ns, mrename(ns, x2, n.x, n.body), s));
            }
            return mapChildren(t, go);
          },
          [&](const TmFlex&) -> Tm { throw Error("msubstvar: a postponed flex-flex pair cannot be substituted"); },
      },
      t->v);
  if (worth && ns.drawn() == before) s.memo.done.emplace(t.get(), r);
  return r;
}

struct MetaSubst {
  const MSubst& th;
  std::vector<Name> dom;
  std::vector<std::string_view> valueVars;  // sorted
  Remembered memo = {};
};

Tm substMeta(NameSupply& ns, const Tm& t, MetaSubst& s) {
  // No meta-variable below: nothing to instantiate, no binder to rename.
  if (!(t->occurs & (TmNode::kMeta | TmNode::kFlex))) return t;
  const bool worth = Remembered::worth(t);
  if (worth)
    if (auto it = s.memo.done.find(t.get()); it != s.memo.done.end()) return it->second;
  const long before = ns.drawn();
  auto go = [&](const Tm& u) { return substMeta(ns, u, s); };
  Tm r = std::visit(
      overloaded{
          [&](const TmV&) { return t; },
          [&](const TmFun&) { return mapChildren(t, go); },
          [&](const TmMeta& n) {
            const Tm* val = nullptr;
            for (const auto& [k, v] : s.th)
              if (k == n.m) {
                val = &v;
                break;
              }
            if (!val) return mapChildren(t, go);
            // Arguments first, then the value's body with its binders replaced.
            Tms args;
            args.reserve(n.args.size());
            for (const Tm& a : n.args) args.push_back(go(a));
            std::vector<Name> bs = binders(static_cast<long>(args.size()), *val);
            Tm body = stripBinders(static_cast<long>(args.size()), *val);
            MSubst pairs;
            size_t k = std::min(bs.size(), args.size());
            for (size_t i = 0; i < k; ++i) {
              // Of two binders with one name the inner one is seen in the body.
              bool shadowed = std::find(bs.begin() + static_cast<long>(i) + 1, bs.begin() + static_cast<long>(k),
                                        bs[i]) != bs.begin() + static_cast<long>(k);
              if (!shadowed) pairs.emplace_back(bs[i], args[i]);
            }
            return msubstvar(ns, body, pairs);
          },
          [&](const TmAbs& n) {
            std::vector<Name> bound;
            if (among(n.x, s.valueVars) && anyFree(true, s.dom, n.body, bound)) {
              Name x2 = freshApart(ns, n.x, n.body, s.th);
              return mkAbs(x2, substMeta(ns, mrename(ns, x2, n.x, n.body), s));
            }
            return mapChildren(t, go);
          },
          [&](const TmFlex&) -> Tm { throw Error("msubst: a postponed flex-flex pair cannot be substituted"); },
      },
      t->v);
  if (worth && ns.drawn() == before) s.memo.done.emplace(t.get(), r);
  return r;
}

}  // namespace

Tm mrename(NameSupply& ns, const Name& y, const Name& x, const Tm& t) { return msubstvar(ns, t, MSubst{{x, mkV(y)}}); }

Tm msubstvar(NameSupply& ns, const Tm& t, const MSubst& th) {
  if (th.empty()) return t;
  if (!(t->occurs & TmNode::kAbs)) {  // as in msubst
    ObjSubst s{th, {}, {}};
    return substObj(ns, t, s);
  }
  Names deep;
  ObjSubst s{th, domain(th), FreeNames().of(codomain(th), deep)};
  return substObj(ns, t, s);
}

Tm msubst(NameSupply& ns, const Tm& t, const MSubst& th) {
  if (th.empty()) return t;
  // The domain and the values' free variables matter at binders of t only.
  if (!(t->occurs & TmNode::kAbs)) {
    MetaSubst s{th, {}, {}};
    return substMeta(ns, t, s);
  }
  Names deep;
  MetaSubst s{th, domain(th), FreeNames().of(codomain(th), deep)};
  return substMeta(ns, t, s);
}

namespace {
struct NodePairHash {
  std::size_t operator()(const std::pair<const TmNode*, const TmNode*>& p) const {
    return std::hash<const void*>{}(p.first) * 31 + std::hash<const void*>{}(p.second);
  }
};

// s with x renamed to y equal to t, where s holds no binder and no postponed
// pair: the renaming then draws nothing, and the comparison meets no binder
// on the left. Subterms shared in s and t are compared once, so a term that
// is small as a graph but huge as a tree costs its graph.
class RenamedEq {
 public:
  RenamedEq(const Name& x, const Name& y, const std::vector<Name>* syms) : x_(x), y_(y), syms_(syms) {}
  bool operator()(const Tm& s, const Tm& t) {
    if (s->height != t->height) return false;
    const std::pair<const TmNode*, const TmNode*> key{s.get(), t.get()};
    if (same_.count(key)) return true;
    const bool r = compare(s, t);
    if (r && s->height > 1) same_.insert(key);
    return r;
  }

 private:
  bool compare(const Tm& s, const Tm& t) {
    auto sameArgs = [&](const Tms& ss, const Tms& ts) {
      if (ss.size() != ts.size()) return false;
      for (size_t i = 0; i < ss.size(); ++i)
        if (!(*this)(ss[i], ts[i])) return false;
      return true;
    };
    if (const auto* v = std::get_if<TmV>(&s->v)) {
      const auto* w = std::get_if<TmV>(&t->v);
      return w && (v->name == x_ ? y_ : v->name) == w->name;
    }
    if (const auto* f = std::get_if<TmFun>(&s->v)) {
      const auto* g = std::get_if<TmFun>(&t->v);
      if (!g) return false;
      const bool sym = f->f == g->f || (syms_ && elem(f->f, *syms_) && elem(g->f, *syms_));
      return sym && sameArgs(f->args, g->args);
    }
    if (const auto* m = std::get_if<TmMeta>(&s->v)) {
      const auto* n = std::get_if<TmMeta>(&t->v);
      return n && m->m == n->m && sameArgs(m->args, n->args);
    }
    return false;
  }

  const Name& x_;
  const Name& y_;
  const std::vector<Name>* syms_;
  std::unordered_set<std::pair<const TmNode*, const TmNode*>, NodePairHash> same_;
};

// Whether the object variable y occurs in t, each shared subterm looked at once.
bool occursShared(const Name& y, const Tm& t) {
  std::unordered_set<const TmNode*> seen;
  std::vector<const TmNode*> todo{t.get()};
  while (!todo.empty()) {
    const TmNode* n = todo.back();
    todo.pop_back();
    if (!(n->occurs & TmNode::kVar) || !seen.insert(n).second) continue;
    if (const auto* v = std::get_if<TmV>(&n->v)) {
      if (v->name == y) return true;
    } else if (const Tms* as = argsOf(*n)) {
      for (const Tm& a : *as) todo.push_back(a.get());
    }
  }
  return false;
}

// Equality up to bound names; syms, when given, is a set of symbols that match each other.
// The comparisons run in the order of the plain definition, so that the renamings draw the
// same fresh names; the two soundness checks (equal argument counts, no capture of a free
// name by the right binder) come last.
bool alphaIn(NameSupply& ns, const std::vector<Name>* syms, const Tm& s, const Tm& t) {
  const auto& a = s->v;
  const auto& b = t->v;
  if (const auto* x = std::get_if<TmV>(&a)) {
    const auto* y = std::get_if<TmV>(&b);
    return y && x->name == y->name;
  }
  auto sameArgs = [&](const Tms& ss, const Tms& ts) {
    for (size_t i = 0; i < ss.size() && i < ts.size(); ++i)
      if (!alphaIn(ns, syms, ss[i], ts[i])) return false;
    return ss.size() == ts.size();
  };
  if (const auto* f = std::get_if<TmFun>(&a)) {
    const auto* g = std::get_if<TmFun>(&b);
    if (!g) return false;
    bool same = f->f == g->f || (syms && elem(f->f, *syms) && elem(g->f, *syms));
    return same && sameArgs(f->args, g->args);
  }
  if (const auto* m = std::get_if<TmMeta>(&a)) {
    const auto* n = std::get_if<TmMeta>(&b);
    return n && m->m == n->m && sameArgs(m->args, n->args);
  }
  if (const auto* x = std::get_if<TmAbs>(&a)) {
    const auto* y = std::get_if<TmAbs>(&b);
    if (!y) return false;
    if (x->x == y->x) return alphaIn(ns, syms, x->body, y->body);
    // Without a binder below, the renaming draws nothing: compared in place.
    if (!(x->body->occurs & (TmNode::kAbs | TmNode::kFlex)))
      return RenamedEq(x->x, y->x, syms)(x->body, y->body) && !occursShared(y->x, x->body);
    if (!alphaIn(ns, syms, mrename(ns, y->x, x->x, x->body), y->body)) return false;
    // The right binder's name must not occur free on the left.
    return !anyFree({y->x}, x->body);
  }
  return false;
}
}  // namespace

namespace {
// Binders matched by their depth: a variable bound on both sides must be
// bound by binders at one depth, a free one must have one name. Pairs found
// equal below one abstraction are remembered there, so that a term small as
// a graph is compared as a graph.
class BinderDepths {
 public:
  bool equal(const Tm& s, const Tm& t) {
    // Shared means equal unless a variable in it may be bound differently above.
    if (s.get() == t.get() && (!bound_ || !(s->occurs & TmNode::kVar))) return true;
    if (s->height != t->height || s->v.index() != t->v.index()) return false;
    if (s->height == 1) return compare(s, t);
    const Key key{s.get(), t.get(), frame_};
    if (same_.count(key)) return true;
    const bool r = compare(s, t);
    if (r) same_.insert(key);
    return r;
  }

 private:
  bool compare(const Tm& s, const Tm& t) {
    return std::visit(overloaded{
                          [&](const TmV& x) {
                            const Name& y = std::get<TmV>(t->v).name;
                            const int dx = depth(left_, x.name), dy = depth(right_, y);
                            return dx == dy && (dx >= 0 || x.name == y);
                          },
                          [&](const TmFun& f) {
                            const auto& g = std::get<TmFun>(t->v);
                            return f.f == g.f && args(f.args, g.args);
                          },
                          [&](const TmMeta& m) {
                            const auto& n = std::get<TmMeta>(t->v);
                            return m.m == n.m && args(m.args, n.args);
                          },
                          [&](const TmAbs& a) {
                            const auto& b = std::get<TmAbs>(t->v);
                            left_[a.x].push_back(bound_);
                            right_[b.x].push_back(bound_);
                            ++bound_;
                            const long outer = frame_;
                            frame_ = ++frames_;
                            const bool r = equal(a.body, b.body);
                            frame_ = outer;
                            --bound_;
                            left_[a.x].pop_back();
                            right_[b.x].pop_back();
                            return r;
                          },
                          [&](const TmFlex&) { return false; },
                      },
                      s->v);
  }

  struct Key {
    const TmNode* s;
    const TmNode* t;
    long frame;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return (std::hash<const void*>{}(k.s) * 31 + std::hash<const void*>{}(k.t)) * 31 + std::hash<long>{}(k.frame);
    }
  };
  std::unordered_set<Key, KeyHash> same_;
  long frame_ = 0, frames_ = 0;  // the abstraction below which a pair is compared
  using Depths = std::unordered_map<Name, std::vector<int>>;
  static int depth(const Depths& d, const Name& x) {
    auto it = d.find(x);
    return it == d.end() || it->second.empty() ? -1 : it->second.back();
  }
  bool args(const Tms& ss, const Tms& ts) {
    if (ss.size() != ts.size()) return false;
    for (size_t i = 0; i < ss.size(); ++i)
      if (!equal(ss[i], ts[i])) return false;
    return true;
  }
  Depths left_, right_;
  int bound_ = 0;
};
}  // namespace

bool alphaEquiv(const Tm& s, const Tm& t) {
  if (s.get() == t.get()) return true;
  return BinderDepths().equal(s, t);
}

namespace {
// t with every free variable that `to` maps renamed to its value; no value
// is a name of t, so nothing is captured.
Tm renamedAll(const Tm& t, std::unordered_map<std::string_view, const Name*>& to) {
  if (!(t->occurs & TmNode::kVar)) return t;
  if (const auto* v = std::get_if<TmV>(&t->v)) {
    auto it = to.find(v->name);
    return it == to.end() ? t : mkV(*it->second);
  }
  if (const auto* a = std::get_if<TmAbs>(&t->v)) {
    auto it = to.find(a->x);
    const Name* hidden = nullptr;
    if (it != to.end()) {
      hidden = it->second;
      to.erase(it);
    }
    Tm b = renamedAll(a->body, to);
    if (hidden) to.emplace(a->x, hidden);
    return b.get() == a->body.get() ? t : mkAbs(a->x, b);
  }
  return mapChildren(t, [&](const Tm& c) { return renamedAll(c, to); });
}

// alphaIn where s and t begin with chains met level by level: abstractions
// on both sides, or one symbol over one argument on both sides. Each pair of
// abstractions of different names renames the left body's binder to the
// right's. Where the right binders are pairwise distinct and none that a
// left binder is renamed to is a name of s, no level draws a name or fails,
// and no such right binder is free on the left, so the renamings are made in
// one pass at the bottom instead of one pass per abstraction. Otherwise
// alphaIn as it is.
bool alphaChains(NameSupply& ns, const std::vector<Name>* syms, const Tm& s, const Tm& t) {
  std::vector<std::pair<const Name*, const Name*>> links;  // (left binder, right binder), outermost first
  const Tm* a = &s;
  const Tm* b = &t;
  for (;;) {
    const auto* la = std::get_if<TmAbs>(&(*a)->v);
    const auto* lb = std::get_if<TmAbs>(&(*b)->v);
    if (la && lb) {
      links.emplace_back(&la->x, &lb->x);
      a = &la->body;
      b = &lb->body;
      continue;
    }
    const auto* fa = std::get_if<TmFun>(&(*a)->v);
    const auto* fb = std::get_if<TmFun>(&(*b)->v);
    if (!fa || !fb || fa->f != fb->f || fa->args.size() != 1 || fb->args.size() != 1) break;
    a = &fa->args[0];
    b = &fb->args[0];
  }
  constexpr size_t kShortChain = 2;
  if (links.size() < kShortChain || ((s->occurs | t->occurs) & TmNode::kFlex) ||
      std::max(s->height, t->height) > kMaxUnifierDepth)
    return alphaIn(ns, syms, s, t);
  std::unordered_set<std::string_view> leftNames, right;
  anySubterm(s, [&](const Tm& u) {
    if (const auto* v = std::get_if<TmV>(&u->v)) leftNames.insert(v->name);
    else if (const auto* x = std::get_if<TmAbs>(&u->v)) leftNames.insert(x->x);
    return false;
  });
  std::unordered_map<std::string_view, const Name*> to;  // left binder -> right binder, the innermost winning
  for (const auto& [x, y] : links) {
    if (!right.insert(*y).second) return alphaIn(ns, syms, s, t);
    if (*x == *y) {
      to.erase(*x);  // a binder of the same name on both sides hides an outer renaming
      continue;
    }
    if (leftNames.count(*y)) return alphaIn(ns, syms, s, t);
    to[*x] = y;
  }
  return alphaIn(ns, syms, renamedAll(*a, to), *b);
}
}  // namespace

bool alphaEq(NameSupply& ns, const Tm& s, const Tm& t) { return alphaChains(ns, nullptr, s, t); }
bool alphaWith(NameSupply& ns, const std::vector<Name>& syms, const Tm& s, const Tm& t) { return alphaChains(ns, &syms, s, t); }

MSubst matchTm(NameSupply& ns, const Tm& p, const Tm& t) { return matchB(ns, BinderCtx{}, p, t); }

MSubst matchB(NameSupply& ns, const BinderCtx& ctx, const Tm& p, const Tm& t) {
  return ltermsubTOmetasub(pmatch(ns, ctx, metaTOlterm(p), metaTOlterm(t)));
}

MSubst matchLterms(NameSupply& ns, const Term& p, const Term& t) { return ltermsubTOmetasub(pmatch(ns, BinderCtx{}, p, t)); }

MUnified toMeta(const Unified& u) { return MUnified{u.failure, ltermsubTOmetasub(u.subst)}; }

MUnified matchT(NameSupply& ns, const Tm& p, const Tm& t) {
  return toMeta(matchT(ns, BinderCtx{}, metaTOlterm(p), metaTOlterm(t)));
}

MUnified matchLtermsT(NameSupply& ns, const Term& p, const Term& t) { return toMeta(matchT(ns, BinderCtx{}, p, t)); }

}  // namespace drim
