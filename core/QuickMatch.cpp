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
#include <unordered_set>

#include "core/Subst.h"
#include "model/TmWalk.h"

namespace drim {

namespace {
bool starName(const Name& f) { return !f.empty() && f[0] == '*'; }

// A value that freezing and thawing give back unchanged: no function symbol
// that thawing would read as a meta-variable, no postponed pair.
bool roundTrips(const Tm& t) { return !(t->occurs & (TmNode::kStar | TmNode::kFlex)); }
}  // namespace

bool quickPattern(const Tm& p) {
  std::unordered_set<Name> metas;
  return !anySubterm(p, [&](const Tm& u) {
    if (const auto* f = std::get_if<TmFun>(&u->v)) return starName(f->f);
    const auto* m = std::get_if<TmMeta>(&u->v);
    return !m || !m->args.empty() || !metas.insert(m->m).second;
  });
}

namespace {
// A ground part is walked in one stretch of the loop below and holds no
// meta-variable: where it fails, the walk fails there, with nothing else
// found before; failing at its root gives the same answer.
QuickMatch quickMatchIn(const Tm& p, const Tm& t, bool byShape) {
  QuickMatch out{QuickMatch::Kind::Fails, {}};
  std::vector<std::pair<const Tm*, const Tm*>> todo{{&p, &t}};
  while (!todo.empty()) {
    auto [pp, tt] = todo.back();
    todo.pop_back();
    if (const auto* m = std::get_if<TmMeta>(&(*pp)->v)) {
      // Against an abstraction the matcher binds an eta-renamed copy.
      if (std::holds_alternative<TmAbs>((*tt)->v)) return {QuickMatch::Kind::Undecided, {}};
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

Depth depthOf(const Tm& t) {
  Depth deepest;
  std::vector<std::pair<const TmNode*, Depth>> todo{{t.get(), Depth{1, 1}}};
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

std::optional<MSubst> matchRedex(NameSupply& ns, const Tm& p, const Tm& t) {
  if (quickPattern(p) && quickDepth(depthOf(p), depthOf(t))) {
    QuickMatch q = quickMatch(p, t);
    if (q.kind == QuickMatch::Kind::Fails) return std::nullopt;
    if (q.kind == QuickMatch::Kind::Matches) return std::move(q.th);
  }
  MUnified m = matchT(ns, p, t);
  if (m.failed()) return std::nullopt;
  return std::move(m.subst);
}

}  // namespace drim
