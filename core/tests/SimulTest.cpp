// Compatible redex sets, positions and the optional subterm.
#include <gtest/gtest.h>

#include <random>

#include "core/Simul.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {

MatchedRule at(const Position& p, const Tm& lhs) {
  return MatchedRule{NRule{"r", Rule{lhs, c("z")}}, p, {}};
}

// Subsequence order by definition: every subset, filtered by simuPoss.
Selections naiveSelect(const MatchedRules& ms) {
  Selections out;
  for (unsigned long mask = 1; mask < (1ul << ms.size()); ++mask) {
    Selection s;
    for (size_t i = 0; i < ms.size(); ++i)
      if (mask & (1ul << i)) s.push_back(ms[i]);
    if (simuPoss(s)) out.push_back(s);
  }
  return out;
}

std::vector<Position> positionsOf(const Selection& s) {
  std::vector<Position> out;
  for (const auto& m : s) out.push_back(m.pos);
  return out;
}
}  // namespace

TEST(SimulSel, OptionalSubterm) {
  Tm t = mkFun("f", {mkAbs("x", mkFun("g", {mkV("x")})), m("N", {c("a")})});
  EXPECT_EQ(sel_(t, {}), t);
  EXPECT_EQ(sel_(t, {1, 1, 1}), mkV("x"));
  EXPECT_EQ(sel_(t, {2, 1}), c("a"));
  EXPECT_EQ(sel_(t, {3}), std::nullopt);
  EXPECT_EQ(sel_(t, {1, 2}), std::nullopt);
  EXPECT_EQ(sel_(t, {1, 1, 1, 1}), std::nullopt);
  EXPECT_EQ(sel_(mkFlex(c("a"), c("b")), {1}), std::nullopt);
}

// ap(x.M[x],N) as an outer left side at the root of ap(x.f(g(a)),b).
TEST(SimulPos, InnerRedexesUnderTheApRule) {
  Tm l = mkFun("ap", {mkAbs("x", m("M", {mkV("x")})), m("N")});
  EXPECT_TRUE(simuPos(l, {}, {1, 1}));         // reaches M[x]
  EXPECT_FALSE(simuPos(l, {}, {1, 1, 1}));     // reaches the bound x
  EXPECT_TRUE(simuPos(l, {}, {1, 1, 1, 1}));   // leaves the left side
  EXPECT_TRUE(simuPos(l, {}, {2}));            // N
  EXPECT_FALSE(simuPos(l, {}, {1}));           // the abstraction itself
  EXPECT_TRUE(simuPos(l, {1}, {2}));           // parallel
  EXPECT_FALSE(simuPos(l, {2}, {2, 1, 1, 1}));     // relative to the outer position
  EXPECT_TRUE(simuPos(l, {2}, {2, 1, 1, 1, 1}));
  EXPECT_THROW(simuPos(l, {1}, {1}), Error);
  EXPECT_THROW(simuPos(l, {1, 2}, {1}), Error);
}

TEST(SimulPos, CompatibleSets) {
  Tm fg = mkFun("f", {mkFun("g", {m("X")})});  // f(g(X)) at the root
  Tm ga = mkFun("g", {c("a")});
  // The inner redex lies on the path through g: never together.
  MatchedRules ms{at({}, fg), at({1}, ga)};
  EXPECT_FALSE(simuPoss(ms));
  auto sets = selectSimuPoss(ms);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(positionsOf(sets[0]), (std::vector<Position>{{}}));
  EXPECT_EQ(positionsOf(sets[1]), (std::vector<Position>{{1}}));
  // Below X the two may go together; two matches at one position never.
  MatchedRules ok{at({}, fg), at({1, 1}, c("a"))};
  EXPECT_TRUE(simuPoss(ok));
  MatchedRules twice{at({}, fg), at({1, 1}, c("a")), at({1, 1}, c("a"))};
  EXPECT_FALSE(simuPoss(twice));
  std::vector<std::vector<Position>> want{{{}}, {{1, 1}}, {{}, {1, 1}}, {{1, 1}}, {{}, {1, 1}}};
  std::vector<std::vector<Position>> got;
  for (const auto& s : selectSimuPoss(twice)) got.push_back(positionsOf(s));
  EXPECT_EQ(got, want);
  EXPECT_TRUE(selectSimuPoss({}).empty());
}

TEST(SimulPos, SubsequenceOrderOfThree) {
  MatchedRules ms{at({1}, c("a")), at({2}, c("a")), at({3}, c("a"))};
  std::vector<std::vector<Position>> want{{{1}}, {{2}}, {{1}, {2}}, {{3}}, {{1}, {3}}, {{2}, {3}},
                                          {{1}, {2}, {3}}};
  std::vector<std::vector<Position>> got;
  for (const auto& s : selectSimuPoss(ms)) got.push_back(positionsOf(s));
  EXPECT_EQ(got, want);
}

// The lazy enumeration gives the filtered subsequence order, whatever clashes.
TEST(SimulPos, LazySetsEqualTheFilteredSubsets) {
  std::mt19937 rng(7);
  // Left sides whose relative positions 1 and 1,1 are a function symbol or a meta-variable.
  std::vector<Tm> lhss{mkFun("f", {m("X")}), mkFun("f", {mkFun("g", {m("X")})}), c("a"),
                       mkFun("f", {mkFun("g", {c("a")})})};
  for (int round = 0; round < 300; ++round) {
    size_t n = rng() % 11;
    MatchedRules ms;
    for (size_t i = 0; i < n; ++i) {
      Position p;
      for (size_t d = rng() % 4; d > 0; --d) p.push_back(1 + static_cast<int>(rng() % 2));
      ms.push_back(at(p, lhss[rng() % lhss.size()]));
    }
    ASSERT_EQ(selectSimuPoss(ms), naiveSelect(ms)) << "round " << round;
  }
}

TEST(SimulPos, LazySetsPastOneWord) {
  // Seventy nested redexes of a deep left side clash pairwise; one redex
  // beside them joins each of them.
  Tm deep = c("a");
  for (int i = 0; i < 80; ++i) deep = mkFun("f", {deep});
  MatchedRules ms;
  Position p;
  for (int i = 0; i < 70; ++i, p.push_back(1)) ms.push_back(at(p, deep));
  ms.push_back(at({2}, c("a")));
  std::vector<std::vector<Position>> want;
  for (int i = 0; i < 71; ++i) want.push_back({ms[i].pos});
  for (int i = 0; i < 70; ++i) want.push_back({ms[i].pos, {2}});
  std::vector<std::vector<Position>> got;
  auto next = simuPossStream(std::make_shared<const MatchedRules>(ms));
  while (auto s = next()) got.push_back(positionsOf(*s));
  EXPECT_EQ(got, want);
}

TEST(SimulPos, PositionRelations) {
  EXPECT_TRUE(lePos({}, {1, 2}));
  EXPECT_TRUE(lePos({1}, {1}));
  EXPECT_FALSE(lePos({1, 2}, {1}));
  EXPECT_TRUE(paraPos({1}, {2}));
  EXPECT_FALSE(paraPos({1}, {1, 2}));
  EXPECT_TRUE(parallel({{1}, {2}}));
  EXPECT_FALSE(parallel({{1}, {1, 2}}));
  EXPECT_FALSE(parallel({{1}, {1}}));
  EXPECT_TRUE(parallel({}));
}
