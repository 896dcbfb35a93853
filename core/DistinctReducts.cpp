// Compatible sets cut down to distinct multi-step reducts.
//
// Why the cut keeps every reduct and its first appearance: a set with a
// later copy of a rule at some position gives the reduct of the set with the
// first copy there (same sides, same contraction), which comes earlier in
// subsequence order; a set with a redex whose contraction gives the redex
// back gives the reduct of the set without it, again earlier, or t when
// nothing else is left, which the first such redex alone gives. Without a
// fresh name drawn, neither the contractions nor the comparisons of equal
// reducts can tell the difference.
#include "core/DistinctReducts.h"

#include "core/QuickMatch.h"
#include "core/Variants.h"

namespace drim {

namespace {
bool endsWith(const Name& n, const char* tail) {
  const std::string_view t(tail);
  return n.size() >= t.size() && std::string_view(n).substr(n.size() - t.size()) == t;
}

// No binder, no meta-variable with arguments, no meta-variable name ending in tail.
bool plain(const Tm& t, const char* tail) {
  std::vector<const TmNode*> todo{t.get()};
  while (!todo.empty()) {
    const TmNode* n = todo.back();
    todo.pop_back();
    if (const auto* f = std::get_if<TmFun>(&n->v)) {
      for (const Tm& a : f->args) todo.push_back(a.get());
    } else if (const auto* m = std::get_if<TmMeta>(&n->v)) {
      if (!m->args.empty() || endsWith(m->m, tail)) return false;
    } else if (!std::holds_alternative<TmV>(n->v)) {
      return false;
    }
  }
  return true;
}

// The term has no binder and no meta-variable name ending in '%' (unvari would cut it).
bool plainTerm(const Tm& t) {
  std::vector<const TmNode*> todo{t.get()};
  while (!todo.empty()) {
    const TmNode* n = todo.back();
    todo.pop_back();
    const Tms* args = nullptr;
    if (const auto* f = std::get_if<TmFun>(&n->v)) args = &f->args;
    else if (const auto* m = std::get_if<TmMeta>(&n->v)) {
      if (endsWith(m->m, "%")) return false;
      args = &m->args;
    } else if (!std::holds_alternative<TmV>(n->v)) {
      return false;
    }
    if (args)
      for (const Tm& a : *args) todo.push_back(a.get());
  }
  return true;
}

// A rule as matched (names with the search's suffix) whose contraction draws
// no fresh name and leaves no name that the removal of '%' would cut again.
bool plainRule(const Rule& r) {
  return quickPattern(r.lhs) && plain(r.lhs, "%%") && plain(r.rhs, "%%");
}

// The instance of l at the redex is the redex itself: every function symbol
// of l stands against one with as many arguments (matching pairs arguments
// only up to the shorter list).
bool sameArities(const Tm& l, const Tm& u) {
  std::vector<std::pair<const TmNode*, const TmNode*>> todo{{l.get(), u.get()}};
  while (!todo.empty()) {
    auto [p, s] = todo.back();
    todo.pop_back();
    const auto* f = std::get_if<TmFun>(&p->v);
    if (!f) continue;
    const auto* g = std::get_if<TmFun>(&s->v);
    if (!g || g->args.size() != f->args.size()) return false;
    for (size_t i = 0; i < f->args.size(); ++i) todo.emplace_back(f->args[i].get(), g->args[i].get());
  }
  return true;
}
}  // namespace

std::optional<DistinctMatches> distinctMatches(const Tm& t, const MatchedRules& ms) {
  if (!plainTerm(t)) return std::nullopt;
  for (const MatchedRule& m : ms)
    if (!plainRule(m.nrule.rule)) return std::nullopt;
  DistinctMatches out;
  for (size_t i = 0; i < ms.size(); ++i) {
    const MatchedRule& m = ms[i];
    bool copy = false;
    for (size_t j = 0; j < i && !copy; ++j)
      copy = ms[j].pos == m.pos && ms[j].nrule.rule == m.nrule.rule;
    if (copy) continue;
    const Rule& r = m.nrule.rule;
    if (r.lhs == r.rhs && sameArities(r.lhs, sel(t, m.pos))) {
      if (out.loner) continue;
      out.loner = out.matches.size();
    }
    out.matches.push_back(m);
  }
  return out;
}

}  // namespace drim
