// Bounded normalisation, joinability verdicts, redundant rules and disch.
#include "core/Normalise.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "core/RedexSearch.h"
#include "core/RuleSet.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/Depth.h"
#include "model/TmWalk.h"
#include "model/Utils.h"
#include "unify/Lambda.h"

namespace drim {

// ---------------------------------------------------------------------------
// Normalisation

std::optional<Tm> normalise_(NameSupply& ns, int n, const Tm& t, const NRules& rules) {
  return normalise_(ns, n, t, RuleSet(rules));
}

namespace {

// Nodes of the term as a tree that a normalisation still searches. A
// duplicating rule can grow a small shared term into a tree of millions of
// nodes within nine steps; such a term is abandoned as a tenth step is.
constexpr long kMaxSearchedNodes = 250000;

// The nodes of t as a tree, counted up to one past most.
long treeNodesUpTo(const Tm& t, long most) {
  long seen = 0;
  anySubterm(t, [&](const Tm&) { return ++seen > most; });
  return seen;
}

bool tooLarge(const Tm& t) {
  long seen = 0;
  return anySubterm(t, [&](const Tm&) { return ++seen > kMaxSearchedNodes; });
}

}  // namespace

std::optional<Tm> normalise_(NameSupply& ns, int n, const Tm& t, const RuleSet& rules) {
  return normaliseCounted(ns, n, t, rules).nf;
}

namespace {
// Normalisations of terms nested this deep are remembered, at most so many
// per memo: many critical pairs share a large side.
constexpr int kRememberedHeight = 32;
constexpr size_t kRememberedMax = 4096;

Normalised normaliseAfresh(NameSupply& ns, int n, const Tm& t, const RuleSet& rules,
                           RedexSearch::Buffers* stepRoom = nullptr, RedexSearch::Buffers* testRoom = nullptr);
}  // namespace

Normalised normaliseCounted(NameSupply& ns, int n, const Tm& t, const RuleSet& rules) {
  return normaliseAfresh(ns, n, t, rules);
}

// A normalisation that did not depend on the counter gives the same normal
// form and draws the same suffixes when run again on an equal term under the
// same rules: those suffixes are drawn, the rest is remembered.
Normalised normaliseCounted(NameSupply& ns, int n, const Tm& t, const RuleSet& rules, RememberedForms& memo) {
  if (t->height < kRememberedHeight) return normaliseAfresh(ns, n, t, rules, &memo.stepRoom, &memo.testRoom);
  const std::uint64_t key = t->shape + static_cast<std::uint64_t>(n);
  for (auto [it, end] = memo.entries.equal_range(key); it != end; ++it) {
    const RememberedForms::Entry& r = it->second;
    if (r.n != n || !(*r.t == *t)) continue;
    rules.drawSuffixes(ns, r.suffixes);
    return Normalised{r.nf, true, r.suffixes};
  }
  Normalised out = normaliseAfresh(ns, n, t, rules, &memo.stepRoom, &memo.testRoom);
  if (out.counterFree && memo.entries.size() < kRememberedMax) {
    // The terms held count against the bound; a term too large for what is
    // left is not remembered.
    const long room = RememberedForms::kMaxNodes - memo.nodes;
    const long held = treeNodesUpTo(t, room) + (out.nf ? treeNodesUpTo(*out.nf, room) : 0);
    if (held <= room) {
      memo.entries.emplace(key, RememberedForms::Entry{n, t, out.nf, out.suffixes});
      memo.nodes += held;
    }
  }
  return out;
}

namespace {
Normalised normaliseAfresh(NameSupply& ns, int n, const Tm& t, const RuleSet& rules, RedexSearch::Buffers* stepRoom,
                           RedexSearch::Buffers* testRoom) {
  const long start = ns.drawn();
  long suffixes = 0;      // the searches' suffixes
  long suffixDraws = 0;  // the counter values they took
  bool free = true;
  auto done = [&](std::optional<Tm> nf) {
    return Normalised{std::move(nf), free && ns.drawn() - start == suffixDraws, suffixes};
  };
  auto drew = [&](const RedexSearch& s) {
    if (rules.drawsSuffix()) ++suffixes;
    suffixDraws += s.suffixDraws();
  };
  // A further search whose only use is whether it finds something.
  auto finds = [&](const Tm& u) {
    RedexSearch again(ns, u, rules, testRoom);
    drew(again);
    const bool found = again.next(ns).has_value();
    free = free && again.suffixFree();
    return found;
  };
  Tm cur = t;
  for (;; ++n) {
    if (n == 10 || tooLarge(cur)) return done(std::nullopt);
    RedexSearch search(ns, cur, rules, stepRoom);
    drew(search);
    std::optional<MatchedRule> m = search.next(ns);
    free = free && search.suffixFree();
    if (!m) {
      // The normal-form test searches again; where that search provably
      // finds nothing, only its suffix draw remains to be made.
      if (search.repeatsEmpty()) {
        if (rules.drawsSuffix()) {
          const long before = ns.drawn();
          rules.drawSuffix(ns);
          suffixDraws += ns.drawn() - before;
          ++suffixes;
        }
        return done(cur);
      }
      if (!finds(cur)) return done(cur);
      continue;
    }
    Tm next = rewriteFound(ns, cur, *m).first;
    // The second search runs only when the step changed nothing visible: a
    // rule that maps a term to itself must not pass for a normal form.
    if (alphaEq(ns, next, cur) && !finds(cur)) return done(cur);
    cur = next;
  }
}
}  // namespace

std::optional<Tm> normalise(NameSupply& ns, const Tm& t, const NRules& rules) { return normalise_(ns, 0, t, rules); }
std::optional<Tm> normalise(NameSupply& ns, const Tm& t, const RuleSet& rules) { return normalise_(ns, 0, t, rules); }

// ---------------------------------------------------------------------------
// Verdicts

bool decideEq(NameSupply& ns, const Tm& s, const Tm& t, const NRules& eqs, const TmPairs&) {
  if (alphaEq(ns, s, t)) return true;
  NRules both = eqs;
  for (const auto& e : eqs) both.push_back(swap(e));
  for (const auto& e : both) {
    Tm s1 = rewrite1(ns, s, e);
    if (alphaEq(ns, s1, t)) return true;
    Tm t1 = rewrite1(ns, t, e);
    if (alphaEq(ns, t1, s) || alphaEq(ns, s1, t1)) return true;
  }
  return false;
}

JoinOutcome isJoinE(NameSupply& ns, Result a, const Tm& s, const Tm& t, const NRules& rules, const NRules& eqs,
                    const TmPairs& flex) {
  return isJoinEUnder(ns, a, s, t, RuleSet(rules), eqs, flex);
}

JoinOutcome isJoinEUnder(NameSupply& ns, Result a, const Tm& s, const Tm& t, const RuleSet& rules, const NRules& eqs,
                    const TmPairs& flex) {
  RememberedForms memo;
  return isJoinEForms(ns, a, s, t, rules, memo, eqs, flex).first;
}

std::pair<JoinOutcome, PairForms> isJoinEForms(NameSupply& ns, Result a, const Tm& s, const Tm& t, const RuleSet& rules,
                                               RememberedForms& memo, const NRules& eqs, const TmPairs& flex) {
  PairForms forms;
  auto& [nf1, nf2] = forms.nfs;
  Normalised n1 = normaliseCounted(ns, 0, s, rules, memo);
  nf1 = std::move(n1.nf);
  forms.reusable = n1.counterFree;
  forms.suffixes = n1.suffixes;
  if (nf1) {
    Normalised n2 = normaliseCounted(ns, 0, t, rules, memo);
    nf2 = std::move(n2.nf);
    forms.reusable = forms.reusable && n2.counterFree;
    forms.suffixes += n2.suffixes;
  }
  if (!nf1 || !nf2) return {{false, Result::MAYBE}, std::move(forms)};
  bool eq = decideEq(ns, *nf1, *nf2, eqs, flex);
  Result v = Result::MAYBE;
  if (a == Result::YES) v = eq ? Result::YES : Result::NO;
  else if (a == Result::MAYBE && !eq) v = Result::NO;
  return {{eq, v}, std::move(forms)};
}

JoinVerdict joinableE(NameSupply& ns, Result a, const NRules& rules, const NRules& eqs, const std::vector<CP>& cps) {
  return joinableEUnder(ns, a, RuleSet(rules), eqs, cps);
}

JoinVerdict joinableEUnder(NameSupply& ns, Result a, const RuleSet& rules, const NRules& eqs, const std::vector<CP>& cps) {
  JoinVerdict out{a, static_cast<int>(cps.size()), 0};
  // Many pairs share a large side.
  RememberedForms memo;
  for (const auto& cp : cps) {
    auto [eq, v] = isJoinEForms(ns, a, cp.outerReduct.second, cp.innerReduct.second, rules, memo, eqs, cp.ovl.flex).first;
    out.verdict = resAnd(out.verdict, v);
    if (!eq) ++out.notEqual;
  }
  return out;
}

namespace {
// The right side as its instances are: a meta-variable left bare there
// stands for its eta-long form, which is what a match binds it to.
Tm longRhs(const Rule& r) {
  // Where no meta-variable takes arguments every arity is 0: the side is long.
  auto applied = [](const Tm& u) {
    if (std::holds_alternative<TmFlex>(u->v)) return true;
    const auto* m = std::get_if<TmMeta>(&u->v);
    return m && !m->args.empty();
  };
  constexpr unsigned char kLook = TmNode::kMeta | TmNode::kFlex;
  if (!anySubterm(r.lhs, applied, kLook) && !anySubterm(r.rhs, applied, kLook)) return r.rhs;
  return etaMetas(r.rhs, metaArities({&r.lhs, &r.rhs}));
}
}  // namespace

Result redun(NameSupply& ns, const NRule& r, const NRules& rules) {
  NRules others = rules;
  auto it = std::find(others.begin(), others.end(), r);
  if (it != others.end()) others.erase(it);
  return isJoinE(ns, Result::YES, r.rule.lhs, longRhs(r.rule), others, {}, {}).second;
}

// A rule may go only when its sides join under the rules that stay, so each
// redundant rule is taken out before the next is judged: of two copies of a
// rule one stays. The judged rule is masked in the one compiled list: the
// first staying copy equal to it, as redun takes out.
NRules redundant(NameSupply& ns, const NRules& rules) {
  RuleSet staying(rules);
  return redundant(ns, staying);
}

NRules redundant(NameSupply& ns, RuleSet& staying) {
  // Equal rules share their label.
  std::unordered_map<std::string_view, std::vector<size_t>> byLabel;
  for (size_t i = 0; i < staying.size(); ++i) byLabel[staying.rules()[i].label].push_back(i);
  auto firstActive = [&](const NRule& r) {
    for (size_t i : byLabel[r.label])
      if (staying.active(i) && staying.rules()[i] == r) return i;
    return staying.size();
  };
  NRules out;
  for (const auto& r : staying.rules()) {
    const size_t k = firstActive(r);
    if (k < staying.size()) staying.setActive(k, false);
    if (isJoinEUnder(ns, Result::YES, r.rule.lhs, longRhs(r.rule), staying, {}, {}).second == Result::YES)
      out.push_back(r);
    else if (k < staying.size())
      staying.setActive(k, true);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Meeting under reduct functions
//
// The reducts are compared as a lazy "some x of xs, some y of ys" would
// compare them, with ys computed once: the first x is produced, then the ys
// one by one until one is alpha-equal to it, then the further x against all
// ys. The fresh names drawn on the way are exactly those of that order.

namespace {
// Some term of g(a) alpha-equal to some term of f(b): g streamed, f held.
bool meetStreamFirst(NameSupply& ns, const Tm& a, const ReductFn& g, const ReductFn& f, const Tm& b) {
  TmStream xs = g(ns, a);
  std::optional<Tm> x = xs();
  if (!x) return false;
  TmStream ys = f(ns, b);
  Tms held;
  while (auto y = ys()) {
    if (alphaEq(ns, *x, *y)) return true;
    held.push_back(std::move(*y));
  }
  while ((x = xs()))
    for (const auto& y : held)
      if (alphaEq(ns, *x, y)) return true;
  return false;
}

// Some term of f(a) alpha-equal to some term of g(b): the f side is produced
// first, and the g side, too large to hold, is produced again for the later
// f terms from the supply it started with.
bool meetHeldFirst(NameSupply& ns, const Tm& a, const ReductFn& f, const ReductFn& g, const Tm& b) {
  TmStream xs = f(ns, a);
  std::optional<Tm> x = xs();
  if (!x) return false;
  const NameSupply start = ns;
  {
    TmStream ys = g(ns, b);
    while (auto y = ys())
      if (alphaEq(ns, *x, *y)) return true;
  }
  return meetLater(ns, xs, start, [&](const Tms& rest, NameSupply& replay) {
    return firstMetAgain(replay, rest, g(replay, b));
  });
}
}  // namespace

bool meetLater(NameSupply& ns, TmStream& xs, const NameSupply& start, const LaterMeet& firstMet) {
  Tms rest;
  std::vector<int> after;  // the counter once each further x is made
  while (auto x = xs()) {
    rest.push_back(std::move(*x));
    after.push_back(ns.value());
  }
  if (rest.empty()) return false;
  NameSupply replay = start;
  const size_t best = firstMet(rest, replay);
  if (best >= rest.size()) return false;
  ns.set(after[best]);
  return true;
}

size_t firstMetAgain(NameSupply& replay, const Tms& rest, TmStream ys) {
  size_t best = rest.size();
  while (best > 0) {
    auto y = ys();
    if (!y) break;
    for (size_t k = 0; k < best; ++k)
      if (alphaEq(replay, rest[k], *y)) {
        best = k;
        break;
      }
  }
  return best;
}

bool isJoin(NameSupply& ns, const Tm& t1, const ReductFn& g, const ReductFn& f, const Tm& t2, bool sym) {
  if (meetStreamFirst(ns, t1, g, f, t2)) return true;
  return sym && meetHeldFirst(ns, t1, f, g, t2);
}

ReductFn singletonReducts() {
  return [](NameSupply&, const Tm& t) -> TmStream {
    return [t, done = false]() mutable -> std::optional<Tm> {
      if (done) return std::nullopt;
      done = true;
      return t;
    };
  };
}

bool joinable(NameSupply& ns, const NRules& rules, const std::vector<CP>& cps) {
  ReductFn one = onestepReducts(rules);
  return std::all_of(cps.begin(), cps.end(), [&](const CP& cp) {
    return isJoin(ns, cp.outerReduct.second, one, one, cp.innerReduct.second, true);
  });
}

// ---------------------------------------------------------------------------
// disch

namespace {
bool freeInValues(const Name& x, const TmPairs& al) {
  for (const auto& [k, v] : al)
    if (elem(x, freevars(v))) return true;
  return false;
}
}  // namespace

namespace {
Tm dischAt(NameSupply& ns, const TmPairs& al, const Tm& t, int depth);

// A binder that some value holds free is renamed apart first. Out of line, so
// that the walk keeps small frames.
[[gnu::noinline]] Tm dischApart(NameSupply& ns, const TmPairs& al, const TmAbs& n, int depth) {
  Name z = freshName(ns, n.x, [&](const Name& y) {
    if (nameIn(y, n.body)) return true;
    for (const auto& [k, v] : al)
      if (nameIn(y, k) || nameIn(y, v)) return true;
    return false;
  });
  return mkAbs(z, dischAt(ns, al, mrename(ns, z, n.x, n.body), depth + 1));
}

Tm dischAt(NameSupply& ns, const TmPairs& al, const Tm& t, int depth) {
  checkDepth(depth);
  for (const auto& [k, v] : al)
    if (k == t) return v;
  if (std::holds_alternative<TmFlex>(t->v)) throw Error("disch: no case for a postponed flex-flex pair");
  if (const auto* a = std::get_if<TmAbs>(&t->v); a && freeInValues(a->x, al)) return dischApart(ns, al, *a, depth);
  return mapChildren(t, [&](const Tm& u) { return dischAt(ns, al, u, depth + 1); });
}
}  // namespace

Tm disch(NameSupply& ns, const TmPairs& al, const Tm& t) { return dischAt(ns, al, t, 0); }

}  // namespace drim
