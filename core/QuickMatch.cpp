// Linear first-order matching on meta-terms.
//
// On such a pattern the general matcher (frozen term, pattern unification,
// composition, thawing) binds each meta-variable, left to right, to the
// subterm it stands against, and fails at the first pair of different heads;
// pairing stops at the shorter argument list. It draws no fresh name on the
// way: binders of the term are only walked, never renamed, since the pattern
// has none. The cases where it does more are left to it.
#include "core/QuickMatch.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "core/Subst.h"
#include "model/Overloaded.h"
#include "model/SmallStack.h"
#include "model/TmWalk.h"
#include "model/Utils.h"
#include "unify/Lambda.h"

namespace drim {

namespace {
bool starName(const Name& f) { return !f.empty() && f[0] == '*'; }

// A value that freezing and thawing give back unchanged: no function symbol
// that thawing would read as a meta-variable, no postponed pair.
bool roundTrips(const Tm& t) { return !(t->occurs & (TmNode::kStar | TmNode::kFlex)); }
}  // namespace

bool quickPattern(const Tm& p) {
  // Left sides hold few meta-variables: they are looked up in a list until
  // there are many.
  constexpr size_t kListed = 16;
  std::array<std::string_view, kListed> listed;
  size_t count = 0;
  std::unordered_set<std::string_view> many;
  auto fresh = [&](std::string_view m) {
    if (count == kListed) return many.insert(m).second;
    if (std::find(listed.begin(), listed.begin() + static_cast<long>(count), m) != listed.begin() + static_cast<long>(count))
      return false;
    listed[count++] = m;
    if (count == kListed) many.insert(listed.begin(), listed.end());
    return true;
  };
  return !anySubterm(p, [&](const Tm& u) {
    if (const auto* f = std::get_if<TmFun>(&u->v)) return starName(f->f);
    const auto* m = std::get_if<TmMeta>(&u->v);
    return !m || !m->args.empty() || !fresh(m->m);
  });
}

bool repeatingPattern(const Tm& p) {
  std::unordered_set<Name> metas;
  bool repeats = false;
  const bool other = anySubterm(p, [&](const Tm& u) {
    if (const auto* f = std::get_if<TmFun>(&u->v)) return starName(f->f);
    const auto* m = std::get_if<TmMeta>(&u->v);
    if (!m || !m->args.empty()) return true;
    if (!metas.insert(m->m).second) repeats = true;
    return false;
  });
  return !other && repeats;
}

namespace {
enum class Same { Yes, No, Unsure };

// How the matcher compares two subterms of a term without abstractions,
// starred symbols or postponed pairs, frozen: heads of one kind and name
// with their arguments pairwise. A difference in the number of arguments is
// left to it.
Same sameFrozen(const Tm& a, const Tm& b) {
  std::vector<std::pair<const TmNode*, const TmNode*>> todo{{a.get(), b.get()}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x == y) continue;
    const auto* vx = std::get_if<TmV>(&x->v);
    const auto* vy = std::get_if<TmV>(&y->v);
    if (vx || vy) {
      if (!vx || !vy || vx->name != vy->name) return Same::No;
      continue;
    }
    if (x->v.index() != y->v.index()) return Same::Unsure;  // a symbol against a frozen meta-variable
    const Name& hx = std::holds_alternative<TmFun>(x->v) ? std::get<TmFun>(x->v).f : std::get<TmMeta>(x->v).m;
    const Name& hy = std::holds_alternative<TmFun>(y->v) ? std::get<TmFun>(y->v).f : std::get<TmMeta>(y->v).m;
    if (hx != hy) return Same::No;
    const Tms& ax = *argsOf(*x);
    const Tms& ay = *argsOf(*y);
    if (ax.size() != ay.size()) return Same::Unsure;
    for (size_t i = ax.size(); i-- > 0;) todo.emplace_back(ax[i].get(), ay[i].get());
  }
  return Same::Yes;
}

// A ground part is walked in one stretch of the loop below and holds no
// meta-variable: where it fails, the walk fails there, with nothing else
// found before; failing at its root gives the same answer.
// repeats: the pattern may hold a meta-variable more than once (then t holds
// no abstraction, starred symbol or postponed pair).
QuickMatch quickMatchIn(const Tm& p, const Tm& t, bool byShape, bool repeats = false) {
  QuickMatch out{QuickMatch::Kind::Fails, {}};
  SmallStack<std::pair<const Tm*, const Tm*>> todo{{&p, &t}};
  while (!todo.empty()) {
    auto [pp, tt] = todo.back();
    todo.pop_back();
    if (const auto* m = std::get_if<TmMeta>(&(*pp)->v)) {
      // Against an abstraction the matcher binds an eta-renamed copy.
      if (std::holds_alternative<TmAbs>((*tt)->v)) return {QuickMatch::Kind::Undecided, {}};
      if (repeats) {
        const auto bound = std::find_if(out.th.begin(), out.th.end(), [&](const auto& b) { return b.first == m->m; });
        if (bound != out.th.end()) {
          const Same same = sameFrozen(bound->second, *tt);
          if (same == Same::No) return {QuickMatch::Kind::Fails, {}};
          if (same == Same::Unsure) return {QuickMatch::Kind::Undecided, {}};
          continue;
        }
      }
      out.th.emplace_back(m->m, *tt);
      continue;
    }
    if (byShape && (*pp)->occurs == 0 && (*pp)->height >= kGroundPartHeight && (*pp)->shape != (*tt)->shape)
      return {QuickMatch::Kind::Fails, {}};
    const auto& f = std::get<TmFun>((*pp)->v);
    const auto* g = std::get_if<TmFun>(&(*tt)->v);
    if (!g || g->f != f.f) return {QuickMatch::Kind::Fails, {}};
    for (size_t i = std::min(f.args.size(), g->args.size()); i-- > 0;) todo.emplace_back(&f.args[i], &g->args[i]);
  }
  for (const auto& [m, v] : out.th)
    if (!roundTrips(v)) return {QuickMatch::Kind::Undecided, {}};
  out.kind = QuickMatch::Kind::Matches;
  return out;
}

}  // namespace

QuickMatch quickMatch(const Tm& p, const Tm& t) { return quickMatchIn(p, t, false); }
QuickMatch quickMatchByShape(const Tm& p, const Tm& t) { return quickMatchIn(p, t, true); }

QuickMatch quickMatchRepeating(const Tm& p, const Tm& t) {
  if (t->occurs & (TmNode::kAbs | TmNode::kStar | TmNode::kFlex)) return {QuickMatch::Kind::Undecided, {}};
  return quickMatchIn(p, t, false, true);
}

Depth depthOf(const Tm& t) {
  Depth deepest;
  SmallStack<std::pair<const TmNode*, Depth>> todo{{t.get(), Depth{1, 1}}};
  while (!todo.empty()) {
    auto [n, d] = todo.back();
    todo.pop_back();
    deepest.tm = std::max(deepest.tm, d.tm);
    deepest.lambda = std::max(deepest.lambda, d.lambda);
    const Tms* args = argsOf(*n);
    if (const auto* a = std::get_if<TmAbs>(&n->v)) todo.push_back({a->body.get(), {d.tm + 1, d.lambda + 1}});
    else if (const auto* x = std::get_if<TmFlex>(&n->v)) {
      todo.push_back({x->left.get(), {d.tm + 1, d.lambda + 1}});
      todo.push_back({x->right.get(), {d.tm + 1, d.lambda + 1}});
    }
    if (args)
      for (size_t i = 0; i < args->size(); ++i)
        todo.push_back({(*args)[i].get(), {d.tm + 1, d.lambda + static_cast<int>(args->size() - i)}});
  }
  return deepest;
}

bool quickDepth(Depth a, Depth b) {
  return a.tm + b.tm <= kQuickDepth.tm && a.lambda + b.lambda <= kQuickDepth.lambda;
}

// Silent attempts.
//
// On a pattern that suits, the general matcher draws only where it renames a
// binder: two binders met, the pattern's name free in the term's body or
// bound inside it (apart by the names' check); an abstraction of the term
// met by a pattern without one, its name already bound or free in the pattern
// side (a variable of the pattern, or a binder of the term above it of the
// same name: the term is clean); and in composition and in replacing a bound
// meta-variable, which a linear pattern against a frozen term never needs.
// It raises an error only where a pattern's abstraction is eta-expanded
// against a variable (the value, a variable applied, has no meta-term form)
// or where a term is nested too deeply (kQuickDepth). After a failure it
// goes on with the other arguments, so every pair is looked at.

TermFacts termFacts(const Tm& t) {
  TermFacts out;
  std::unordered_map<std::string_view, int> bound;  // binders on the path to the node
  SmallStack<std::pair<const TmNode*, bool>> todo{{t.get(), false}};  // (node, leaving its binder)
  constexpr unsigned char kNamed = TmNode::kVar | TmNode::kMeta | TmNode::kAbs | TmNode::kFlex;
  while (!todo.empty()) {
    auto [n, leaving] = todo.back();
    todo.pop_back();
    if (leaving) {
      --bound[std::get<TmAbs>(n->v).x];
      continue;
    }
    if (!(n->occurs & kNamed)) continue;
    std::visit(overloaded{
                   [&](const TmV& x) {
                     out.names.insert(x.name);
                     if (x.name == "FAIL") out.clean = false;
                   },
                   [&](const TmAbs& x) {
                     out.names.insert(x.x);
                     if (x.x == "FAIL" || bound[x.x]++ > 0) out.clean = false;
                     todo.emplace_back(n, true);
                     todo.emplace_back(x.body.get(), false);
                   },
                   [&](const TmMeta& x) {
                     if (x.m == "FAIL") out.clean = false;
                     for (const Tm& a : x.args) todo.emplace_back(a.get(), false);
                   },
                   [&](const TmFun& x) {
                     for (const Tm& a : x.args) todo.emplace_back(a.get(), false);
                   },
                   [&](const TmFlex&) { out.clean = false; },
               },
               n->v);
  }
  return out;
}

SilentPattern silentPattern(const Tm& p) {
  SilentPattern out;
  if (p->occurs & (TmNode::kFlex | TmNode::kStar)) return out;
  std::vector<std::string_view> metas;
  std::vector<std::string_view> path;  // the binders above the node
  // One walk: binders distinct, meta-variables once each over variables, the free variables in order.
  SmallStack<std::pair<const TmNode*, bool>> todo{{p.get(), false}};  // (node, leaving its binder)
  auto has = [](const auto& xs, std::string_view x) { return std::find(xs.begin(), xs.end(), x) != xs.end(); };
  while (!todo.empty()) {
    auto [n, leaving] = todo.back();
    todo.pop_back();
    if (leaving) {
      path.pop_back();
      continue;
    }
    if (const auto* x = std::get_if<TmV>(&n->v)) {
      if (!has(path, x->name) && !has(out.free, x->name)) out.free.push_back(x->name);
    } else if (const auto* a = std::get_if<TmAbs>(&n->v)) {
      if (a->x == "FAIL" || has(out.binders, a->x)) return out;
      out.binders.push_back(a->x);
      path.push_back(a->x);
      todo.emplace_back(n, true);
      todo.emplace_back(a->body.get(), false);
    } else if (const auto* m = std::get_if<TmMeta>(&n->v)) {
      if (m->m == "FAIL" || has(metas, m->m)) return out;
      metas.push_back(m->m);
      for (size_t i = m->args.size(); i-- > 0;) {
        if (!std::holds_alternative<TmV>(m->args[i]->v)) return out;
        todo.emplace_back(m->args[i].get(), false);
      }
    } else {
      const auto& f = std::get<TmFun>(n->v);
      for (size_t i = f.args.size(); i-- > 0;) todo.emplace_back(f.args[i].get(), false);
    }
  }
  for (const Name& x : out.free)
    if (x == "FAIL" || has(out.binders, x)) return out;
  out.ok = true;
  return out;
}

bool silentAttempt(const Tm& p, const SilentPattern& sp, const Tm& t) {
  SmallStack<std::pair<const TmNode*, const TmNode*>> todo{{p.get(), t.get()}};
  while (!todo.empty()) {
    auto [pp, tt] = todo.back();
    todo.pop_back();
    if (const auto* f = std::get_if<TmFun>(&pp->v)) {
      // Another head (a frozen meta-variable among them) or an abstraction: a failure there.
      const auto* g = std::get_if<TmFun>(&tt->v);
      if (!g || g->f != f->f) continue;
      for (size_t i = 0, n = std::min(f->args.size(), g->args.size()); i < n; ++i)
        todo.emplace_back(f->args[i].get(), g->args[i].get());
    } else if (const auto* a = std::get_if<TmAbs>(&pp->v)) {
      if (const auto* b = std::get_if<TmAbs>(&tt->v)) todo.emplace_back(a->body.get(), b->body.get());
      else if (!std::holds_alternative<TmFun>(tt->v) && !std::holds_alternative<TmMeta>(tt->v)) return false;
    } else if (const auto* m = std::get_if<TmMeta>(&pp->v)) {
      // The term's leading binders are opened one by one, then bound whole,
      // with one argument name per argument and binder (of which there is a bound).
      const TmNode* u = tt;
      size_t names = m->args.size();
      for (const TmAbs* b; (b = std::get_if<TmAbs>(&u->v)); u = b->body.get(), ++names)
        if (elem(b->x, sp.free)) return false;
      if (names > kMaxArgNames) return false;
    } else if (!std::holds_alternative<TmV>(pp->v) || std::holds_alternative<TmAbs>(tt->v)) {
      return false;  // a variable against an abstraction is eta-expanded: left to the matcher
    }
  }
  return true;
}

namespace {
// The matcher's answer on a silent attempt, made on the meta-terms. Two
// binders met become the pattern's name in the term's body; a meta-variable
// takes the term there, its leading binders opened as further arguments,
// with each argument's free occurrences named z1, z2, ... (primed while one
// of those is a name of the body or an argument; the first equal argument
// wins), failing where a variable bound by the pattern remains.
class SilentMatcher {
 public:
  QuickMatch run(const Tm& p, const Tm& t) {
    if (!go(p, t)) return {QuickMatch::Kind::Fails, {}};
    return {QuickMatch::Kind::Matches, std::move(th_)};
  }

 private:
  // The name of a term variable as the matcher sees it: the pattern's binder
  // where its own binder met one (a clean term rebinds no such name below).
  std::string_view seen(const Name& y) const {
    for (auto it = met_.rbegin(); it != met_.rend(); ++it)
      if (it->first == y) return *it->second;
    return y;
  }

  bool go(const Tm& p, const Tm& t) {
    return std::visit(overloaded{
                          [&](const TmFun& f) {
                            const auto* g = std::get_if<TmFun>(&t->v);
                            if (!g || g->f != f.f) return false;
                            for (size_t i = 0, n = std::min(f.args.size(), g->args.size()); i < n; ++i)
                              if (!go(f.args[i], g->args[i])) return false;
                            return true;
                          },
                          [&](const TmAbs& a) {
                            const auto* b = std::get_if<TmAbs>(&t->v);
                            if (!b) return false;
                            met_.emplace_back(b->x, &a.x);
                            const bool ok = go(a.body, b->body);
                            met_.pop_back();
                            return ok;
                          },
                          [&](const TmV& x) {
                            const auto* y = std::get_if<TmV>(&t->v);
                            return y && seen(y->name) == x.name;
                          },
                          [&](const TmMeta& m) { return bind(m, t); },
                          [](const TmFlex&) { return false; },
                      },
                      p->v);
  }

  bool bind(const TmMeta& m, const Tm& t) {
    args_.clear();
    for (const Tm& a : m.args) args_.push_back(std::get<TmV>(a->v).name);
    const Tm* u = &t;
    for (const TmAbs* b; (b = std::get_if<TmAbs>(&(*u)->v)); u = &b->body) args_.push_back(b->x);
    zs_ = mkvarsN(args_.size());
    taken_.clear();
    for (std::string_view a : args_) taken_.insert(a);
    namesOf(*u);
    while (std::any_of(zs_.begin(), zs_.end(), [&](const Name& z) { return taken_.count(z) != 0; }))
      for (Name& z : zs_) z += '\'';
    bound_.clear();
    failed_ = false;
    Tm v = value(*u);
    if (failed_) return false;
    for (size_t i = zs_.size(); i-- > 0;) v = mkAbs(zs_[i], v);
    th_.emplace_back(m.m, std::move(v));
    return true;
  }

  // The names of the body as the matcher sees them (those beginning with 'z'
  // are the only ones an argument name can be).
  void namesOf(const Tm& u) {
    anySubterm(u, [&](const Tm& n) {
      if (const auto* x = std::get_if<TmV>(&n->v)) {
        std::string_view y = seen(x->name);
        if (!y.empty() && y[0] == 'z') taken_.insert(y);
      } else if (const auto* a = std::get_if<TmAbs>(&n->v)) {
        if (!a->x.empty() && a->x[0] == 'z') taken_.insert(a->x);
      }
      return false;
    });
  }

  Tm value(const Tm& u) {
    if (failed_ || !(u->occurs & TmNode::kVar)) return u;
    if (const auto* x = std::get_if<TmV>(&u->v)) {
      if (std::find(bound_.begin(), bound_.end(), x->name) != bound_.end()) return u;
      const std::string_view y = seen(x->name);
      for (size_t i = 0; i < args_.size(); ++i)
        if (args_[i] == y) return mkV(zs_[i]);
      if (y != x->name) failed_ = true;  // a variable the pattern binds, not among the arguments
      return u;
    }
    if (const auto* a = std::get_if<TmAbs>(&u->v)) {
      bound_.push_back(a->x);
      Tm b = value(a->body);
      bound_.pop_back();
      return b.get() == a->body.get() ? u : mkAbs(a->x, std::move(b));
    }
    return mapChildren(u, [&](const Tm& c) { return value(c); });
  }

  std::vector<std::pair<std::string_view, const Name*>> met_;  // (term binder, pattern binder), outermost first
  std::vector<std::string_view> args_;
  Names zs_;
  std::unordered_set<std::string_view> taken_;
  std::vector<std::string_view> bound_;  // binders of the body above the node
  bool failed_ = false;
  MSubst th_;
};
}  // namespace

QuickMatch silentMatch(const Tm& p, const Tm& t) { return SilentMatcher().run(p, t); }

namespace {
// Meets every term without drawing: a meta-variable alone, or a symbol over such.
bool silentAnywhere(const Tm& a) {
  if (const auto* m = std::get_if<TmMeta>(&a->v)) return m->args.empty();
  const auto* f = std::get_if<TmFun>(&a->v);
  return f && std::all_of(f->args.begin(), f->args.end(), silentAnywhere);
}
}  // namespace

bool silentBesideFirst(const Tm& p) {
  const auto* f = std::get_if<TmFun>(&p->v);
  if (!f || f->args.empty() || !std::holds_alternative<TmFun>(f->args[0]->v)) return false;
  if (!std::all_of(f->args.begin() + 1, f->args.end(), silentAnywhere)) return false;
  return silentPattern(p).ok;
}

std::optional<MSubst> matchRedex(NameSupply& ns, const Tm& p, const Tm& t) {
  const bool linear = quickPattern(p);
  if ((linear || repeatingPattern(p)) && quickDepth(depthOf(p), depthOf(t))) {
    QuickMatch q = linear ? quickMatch(p, t) : quickMatchRepeating(p, t);
    if (q.kind == QuickMatch::Kind::Fails) return std::nullopt;
    if (q.kind == QuickMatch::Kind::Matches) return std::move(q.th);
  }
  MUnified m = matchT(ns, p, t);
  if (m.failed()) return std::nullopt;
  return std::move(m.subst);
}

std::optional<MSubst> matchRedexAgain(NameSupply& ns, const Tm& p, const Tm& t, const MSubst& th) {
  // Only the general matcher's work is worth saving; the names and the
  // cleanliness that matter are those of t alone.
  if (p->occurs & TmNode::kAbs) {
    const SilentPattern sp = silentPattern(p);
    if (sp.ok && quickDepth(depthOf(p), depthOf(t))) {
      const TermFacts f = termFacts(t);
      if (f.clean && std::none_of(sp.binders.begin(), sp.binders.end(), [&](const Name& x) { return f.names.count(x); }) &&
          silentAttempt(p, sp, t))
        return th;
    }
  }
  return matchRedex(ns, p, t);
}

}  // namespace drim
