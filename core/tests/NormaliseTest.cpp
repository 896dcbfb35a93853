// Bounded normalisation, verdicts, redundant rules, disch and isJoin's order.
#include <gtest/gtest.h>

#include <map>

#include "core/Normalise.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {

Tm a(int i) { return c(std::string("a").append(std::to_string(i))); }

// a0 => a1, ..., a(n-1) => an
NRules chain(int n) {
  NRules rs;
  for (int i = 0; i < n; ++i) rs.push_back(rule(std::to_string(i), a(i), a(i + 1)));
  return rs;
}

CP pairOf(const Tm& t1, const Tm& t2) {
  NRule r = rule("1", c("a"), c("b"));
  return CP{OVL{r, r, {}, {}, {}}, {"1", t1}, t1, {"1", t2}};
}
}  // namespace

TEST(NormaliseBound, NineStepsButNotTen) {
  NameSupply ns;
  EXPECT_EQ(normalise(ns, c("a9"), chain(9)), c("a9"));
  EXPECT_EQ(normalise(ns, c("a0"), chain(9)), c("a9"));
  EXPECT_EQ(normalise(ns, c("a0"), chain(10)), std::nullopt);
  EXPECT_EQ(normalise(ns, c("a1"), chain(10)), c("a10"));
  EXPECT_EQ(normalise_(ns, 1, c("a1"), chain(10)), std::nullopt);
  // A redex always remains: abandoned, though every step is alpha-equal.
  EXPECT_EQ(normalise(ns, c("a"), {rule("1", c("a"), c("a"))}), std::nullopt);
}

TEST(NormaliseBound, FirstRuleWithARedexFirst) {
  NameSupply ns;
  // Rule 1 has its redex inside rule 2's: rule 1 is contracted first.
  NRules rs{rule("1", c("a"), c("b")), rule("2", f("f", {c("a")}), c("c"))};
  EXPECT_EQ(normalise(ns, f("f", {c("a")}), rs), f("f", {c("b")}));
  NRules sr{rs[1], rs[0]};
  EXPECT_EQ(normalise(ns, f("f", {c("a")}), sr), c("c"));
}

TEST(NormaliseVerdict, PairOutcomes) {
  NameSupply ns;
  Tm xf = mkAbs("x", f("f", {mkV("x")}));
  Tm yf = mkAbs("y", f("f", {mkV("y")}));
  struct Case { Result a; Tm s, t; JoinOutcome want; };
  std::vector<Case> cases{
      {Result::YES, xf, yf, {true, Result::YES}},
      {Result::YES, c("a"), c("b"), {false, Result::NO}},
      {Result::MAYBE, c("a"), c("b"), {false, Result::NO}},
      {Result::MAYBE, c("a"), c("a"), {true, Result::MAYBE}},
      {Result::NO, c("a"), c("a"), {true, Result::MAYBE}},
      {Result::NO, c("a"), c("b"), {false, Result::MAYBE}},
  };
  for (const auto& k : cases) EXPECT_EQ(isJoinE(ns, k.a, k.s, k.t, {}, {}, {}), k.want);
  NRules loop{rule("1", c("l"), c("l"))};
  EXPECT_EQ(isJoinE(ns, Result::YES, c("l"), c("a"), loop, {}, {}), (JoinOutcome{false, Result::MAYBE}));
  EXPECT_EQ(isJoinE(ns, Result::YES, c("a"), c("l"), loop, {}, {}), (JoinOutcome{false, Result::MAYBE}));
}

TEST(NormaliseVerdict, JoinableCombines) {
  NameSupply ns;
  EXPECT_EQ(joinableE(ns, Result::MAYBE, {}, {}, {}), (JoinVerdict{Result::MAYBE, 0, 0}));
  NRules rs{rule("1", c("a"), c("b"))};
  std::vector<CP> cps{pairOf(c("a"), c("b")), pairOf(c("a"), c("c")), pairOf(c("l"), c("l"))};
  EXPECT_EQ(joinableE(ns, Result::YES, rs, {}, {cps[0]}), (JoinVerdict{Result::YES, 1, 0}));
  EXPECT_EQ(joinableE(ns, Result::YES, rs, {}, cps), (JoinVerdict{Result::NO, 3, 1}));
  NRules loop{rs[0], rule("2", c("l"), c("l"))};
  EXPECT_EQ(joinableE(ns, Result::YES, loop, {}, {cps[0], cps[2]}), (JoinVerdict{Result::MAYBE, 2, 1}));
}

TEST(NormaliseVerdict, EqualityModuloOneEquation) {
  NameSupply ns;
  NRules eqs{rule("e", f("f", {m("X")}), f("g", {m("X")}))};
  EXPECT_TRUE(decideEq(ns, f("f", {c("a")}), f("g", {c("a")}), eqs, {}));
  EXPECT_TRUE(decideEq(ns, f("g", {c("a")}), f("f", {c("a")}), eqs, {}));
  EXPECT_FALSE(decideEq(ns, f("f", {c("a")}), f("f", {c("b")}), eqs, {}));
  EXPECT_TRUE(decideEq(ns, f("f", {c("a")}), f("f", {c("a")}), {}, {}));
  EXPECT_FALSE(decideEq(ns, f("f", {c("a")}), f("g", {c("a")}), {}, {}));
  // Both sides by one step of the same equation.
  EXPECT_TRUE(decideEq(ns, f("f", {f("g", {c("a")})}), f("g", {f("f", {c("a")})}), eqs, {}));
  // Never by two different equations: f(a) and h(a) do not meet in g(a).
  NRules two{eqs[0], rule("e2", f("h", {m("X")}), f("g", {m("X")}))};
  EXPECT_FALSE(decideEq(ns, f("f", {c("a")}), f("h", {c("a")}), two, {}));
}

TEST(NormaliseRedundant, SameSidesUnderTwoLabels) {
  NameSupply ns;
  NRule r1 = rule("1", f("f", {c("a")}), c("b"));
  NRule r2 = rule("2", f("f", {c("a")}), c("b"));
  NRule r3 = rule("3", c("c"), c("d"));
  // The first goes through the second, which then has no copy left to go through.
  EXPECT_EQ(redundant(ns, {r1, r2, r3}), (NRules{r1}));
  EXPECT_EQ(redun(ns, r3, {r1, r2, r3}), Result::NO);
  // Of two identical copies one stays.
  EXPECT_EQ(redundant(ns, {r1, r1}), (NRules{r1}));
  // a -> b twice next to a -> c: the second copy would go through a -> c only if
  // b and c joined; they do not.
  NRule ab1 = rule("1", c("a"), c("b")), ab2 = rule("2", c("a"), c("b")), ac = rule("3", c("a"), c("c"));
  EXPECT_EQ(redundant(ns, {ab1, ab2, ac}), (NRules{ab1}));
  // An abandoned side is not redundant either.
  NRule loop = rule("4", c("l"), c("l"));
  EXPECT_EQ(redun(ns, rule("5", c("l"), c("m")), {loop, rule("5", c("l"), c("m"))}), Result::MAYBE);
}

TEST(NormaliseRedundant, ABareMetaVariableIsItsEtaLongForm) {
  NameSupply ns;
  // k(x.G[x]) -> f(h(G)) goes through k(x.G[x]) -> f(h(y.G[y])): the bare G of
  // its right side is the abstraction that every match binds G to
  const Tm lhs = f("k", {lam("x", m("G", {v("x")}))});
  NRule bare = rule("1", lhs, f("f", {f("h", {m("G")})}));
  NRule longer = rule("2", lhs, f("f", {f("h", {lam("y", m("G", {v("y")}))})}));
  EXPECT_EQ(redundant(ns, {bare, longer}), (NRules{bare}));
  EXPECT_EQ(redun(ns, bare, {bare, longer}), Result::YES);
}

TEST(NormaliseDisch, RenamesACapturingBinder) {
  NameSupply ns;
  ns.set(20);
  Tm t = mkAbs("x", f("f", {c("a")}));
  EXPECT_EQ(disch(ns, {{c("a"), mkV("x")}}, t), mkAbs("x21", f("f", {mkV("x")})));
  EXPECT_EQ(disch(ns, {{c("a"), mkV("y")}}, t), mkAbs("x", f("f", {mkV("y")})));
  // A matched subterm is replaced whole; the first pair wins.
  Tm fa = f("f", {c("a")});
  EXPECT_EQ(disch(ns, {{fa, c("b")}, {fa, c("c")}, {c("a"), c("d")}}, mkFun("g", {fa, c("a")})),
            mkFun("g", {c("b"), c("d")}));
  Tm same = mkFun("g", {c("e")});
  EXPECT_EQ(disch(ns, {{c("a"), c("b")}}, same).get(), same.get());
  EXPECT_THROW(disch(ns, {}, mkFlex(c("a"), c("b"))), Error);
}

// ---------------------------------------------------------------------------
// isJoin compares in the order of a lazy double search with the second list
// computed once; the reduct functions here draw from the counter as they go.

namespace {
// The reducts of term named k: names, each made after drawing `cost` values.
struct FakeReducts {
  std::map<std::string, std::vector<std::pair<std::string, int>>> table;
  ReductFn fn() const {
    return [this](NameSupply& ns, const Tm& t) -> TmStream {
      const auto& rs = table.at(std::get<TmFun>(t->v).f);
      ns.draw();  // the search
      return [&ns, &rs, i = size_t{0}]() mutable -> std::optional<Tm> {
        if (i >= rs.size()) return std::nullopt;
        for (int k = 0; k < rs[i].second; ++k) ns.draw();
        return c(rs[i++].first);
      };
    };
  }
};

// The lazy reference: every list element made once, when first needed.
bool lazyAny(NameSupply& ns, const Tm& a, const ReductFn& outer, const ReductFn& inner, const Tm& b) {
  TmStream xs = outer(ns, a);
  std::optional<TmStream> ys;
  Tms made;
  bool done = false;
  while (auto x = xs()) {
    if (!ys) ys = inner(ns, b);
    for (size_t i = 0;; ++i) {
      if (i == made.size()) {
        if (done) break;
        auto y = (*ys)();
        if (!y) { done = true; break; }
        made.push_back(*y);
      }
      if (std::get<TmFun>((*x)->v).f == std::get<TmFun>(made[i]->v).f) return true;
    }
  }
  return false;
}
}  // namespace

TEST(NormaliseIsJoin, DrawsAsTheLazyOrder) {
  std::vector<std::string> names{"p", "q", "r", "s"};
  for (unsigned seed = 0; seed < 400; ++seed) {
    unsigned v = seed * 2654435761u;
    auto rnd = [&v](unsigned n) { v = v * 1103515245u + 12345u; return (v >> 16) % n; };
    FakeReducts g, f;
    for (auto* fr : {&g, &f})
      for (const char* t : {"t1", "t2"})
        for (unsigned k = rnd(4); k > 0; --k) fr->table[t].push_back({names[rnd(4)], static_cast<int>(rnd(3))});
    for (const char* t : {"t1", "t2"}) {
      g.table[t];
      f.table[t];
    }
    bool sym = rnd(2);
    NameSupply lazy;
    bool want = lazyAny(lazy, c("t1"), g.fn(), f.fn(), c("t2")) ||
                (sym && lazyAny(lazy, c("t1"), f.fn(), g.fn(), c("t2")));
    NameSupply ns;
    EXPECT_EQ(isJoin(ns, c("t1"), g.fn(), f.fn(), c("t2"), sym), want) << "seed " << seed;
    EXPECT_EQ(ns.value(), lazy.value()) << "seed " << seed;
  }
}

TEST(NormaliseIsJoin, OneStepJoinability) {
  NameSupply ns;
  NRules rs{rule("1", c("a"), c("b")), rule("2", c("c"), c("b"))};
  EXPECT_TRUE(joinable(ns, rs, {pairOf(c("a"), c("c"))}));
  EXPECT_TRUE(joinable(ns, rs, {pairOf(c("a"), c("b"))}));
  EXPECT_FALSE(joinable(ns, rs, {pairOf(c("a"), c("d"))}));
  EXPECT_TRUE(joinable(ns, rs, {}));
}
