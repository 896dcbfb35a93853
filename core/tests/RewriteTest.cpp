// Redex search order, contraction of selections and derivation texts.
#include <gtest/gtest.h>

#include "core/RedexSearch.h"
#include "core/Rewrite.h"
#include "core/Subst.h"
#include "model/Cells.h"
#include "tests/support/Build.h"
#include "tests/support/CellsGuard.h"

using namespace drim;
using namespace drim::test;

namespace {

std::vector<std::vector<Name>> labelsOf(const Reducts& rs) {
  std::vector<std::vector<Name>> out;
  for (const auto& r : rs) out.push_back(r.second);
  return out;
}
}  // namespace

TEST(RewriteSteps, NoRedexGivesTheTermItself) {
  Tm t = f("f", {c("a")});
  for (const NRules& rs : {NRules{}, NRules{rule("1", c("b"), c("c"))}}) {
    EXPECT_EQ(genRewrite(selectOnePoss, LOG::OFF, rs, t), (Reducts{{t, {}}}));
    EXPECT_EQ(onesteps(rs, t), (Tms{t}));
    EXPECT_EQ(rewriteN(t, rs), t);
    EXPECT_TRUE(allMatches(t, rs).empty());
  }
  EXPECT_EQ(rewrite1(t, rule("1", c("b"), c("c"))), t);
  // Matches elsewhere than the chosen position give no selection either.
  EXPECT_EQ(genRewrite(selectOnly({}), LOG::OFF, {rule("1", c("a"), c("b"))}, t), (Reducts{{t, {}}}));
}

TEST(RewriteSteps, SearchOrderRulesThenPositions) {
  NRule ra = rule("1", c("a"), c("b"));
  NRule rf = rule("2", f("f", {m("X")}), f("h", {m("X")}));
  Tm t = f("f", {c("a")});
  // Rule order before position: the inner redex of rule 1 comes first.
  EXPECT_EQ(onesteps({ra, rf}, t), (Tms{f("f", {c("b")}), f("h", {c("a")})}));
  EXPECT_EQ(rewriteN(t, {ra, rf}), f("f", {c("b")}));
  EXPECT_EQ(onesteps({rf, ra}, t), (Tms{f("h", {c("a")}), f("f", {c("b")})}));
  // Two rules at one position: the earlier rule's reduct first.
  NRule rg = rule("3", f("f", {m("Y")}), c("d"));
  EXPECT_EQ(labelsOf(genRewrite(selectOnePoss, LOG::OFF, {rg, rf}, t)),
            (std::vector<std::vector<Name>>{{"3"}, {"2"}}));
  // A rule given twice gives every reduct twice.
  EXPECT_EQ(onesteps({ra, ra}, f("g", {c("a")})), (Tms{f("g", {c("b")}), f("g", {c("b")})}));
  // Preorder among the positions of one rule.
  Tm two = mkFun("g", {f("f", {c("a")}), c("a")});
  EXPECT_EQ(onesteps({ra}, two), (Tms{mkFun("g", {f("f", {c("b")}), c("a")}), mkFun("g", {f("f", {c("a")}), c("b")})}));
  EXPECT_EQ(selectOnly({2}, allMatches(two, {ra})).size(), 1u);
}

TEST(RewriteSteps, FreeObjectVariableMatchesBelowBinders) {
  NRule r = rule("1", f("f", {mkV("x")}), c("a"));
  EXPECT_EQ(onesteps({r}, f("f", {mkV("x")})), (Tms{c("a")}));
  EXPECT_EQ(onesteps({r}, mkAbs("y", f("f", {mkV("y")}))), (Tms{mkAbs("y", c("a"))}));
  EXPECT_EQ(onesteps({r}, f("f", {mkV("y")})), (Tms{f("f", {mkV("y")})}));
  EXPECT_EQ(variation(f("f", {mkV("x")}), c("a"), {1}, mkAbs("y", f("f", {mkV("y")}))).size(), 2u);
}

TEST(RewriteSteps, SuffixCutFromMetaVariables) {
  NRule r = rule("1", c("a"), c("b"));
  Tm t = mkFun("g", {c("a"), mkMeta("X%", {}), mkMeta("Y", {})});
  EXPECT_EQ(onesteps({r}, t), (Tms{mkFun("g", {c("b"), mkMeta("X", {}), mkMeta("Y", {})})}));
}

TEST(RewriteSteps, OneDrawPerSearchOverRulesWithBinders) {
  CellsGuard cells;
  NRule plain = rule("1", f("f", {m("X")}), m("X"));
  NRule bind = rule("2", f("f", {m("X")}), mkAbs("z", m("X")));
  Tm t = f("f", {c("a")});
  xxSetCounter(40);
  allMatches(t, {plain});
  EXPECT_EQ(xxGetCounter(), 40);
  allMatches(t, {plain, bind});
  EXPECT_EQ(xxGetCounter(), 41);
  allMatches(c("a"), {bind});  // drawn even when nothing matches
  EXPECT_EQ(xxGetCounter(), 42);
  EXPECT_EQ(onesteps({bind}, t), (Tms{mkAbs("z43", c("a"))}));
}

TEST(RewriteSteps, DeepFirstOrder) {
  auto m = [](Position p) { return MatchedRule{rule("1", c("a"), c("b")), std::move(p), {}}; };
  EXPECT_EQ(deep_first(m({1, 1}), m({2})), std::strong_ordering::less);
  EXPECT_EQ(deep_first(m({2}), m({1, 1})), std::strong_ordering::greater);
  EXPECT_EQ(deep_first(m({2}), m({1})), std::strong_ordering::greater);
  EXPECT_EQ(deep_first(m({1}), m({2})), std::strong_ordering::less);
  EXPECT_EQ(deep_first(m({1}), m({1})), std::strong_ordering::less);
}

TEST(RewriteSteps, SelectionContractedDeepestFirst) {
  NRule ra = rule("1", c("a"), c("b"));
  NRule rf = rule("2", f("f", {m("X")}), f("h", {m("X")}));
  Tm t = f("f", {c("a")});
  MatchedRules ms = allMatches(t, {rf, ra});
  ASSERT_EQ(ms.size(), 2u);
  // The outer match, listed first, is matched again after the inner one.
  EXPECT_EQ(rewritePoss(t, ms), (Reduct{f("h", {c("b")}), {"2", "1"}}));
  EXPECT_EQ(rewritePoss_({"0"}, t, {ms[1]}), (Reduct{f("f", {c("b")}), {"1", "0"}}));
}

TEST(RewriteText, DerivationText) {
  Tm t = f("f", {c("a")});
  EXPECT_EQ(showLabs({}), "");
  EXPECT_EQ(showLabs({"2", "1"}), "(2,1)");
  EXPECT_EQ(rewriteInfo(t, {{c("b"), {"1"}}}), "f(a)-(1)-> b");
  EXPECT_EQ(rewriteInfo(t, {{c("b"), {"1"}}, {c("c"), {"2"}}}), "f(a)-(1)-> b\n     -(2)-> c");
  EXPECT_THROW(rewriteInfo(t, {}), Error);
}

TEST(RewriteText, TraceOnlyUnderOn) {
  NRule ra = rule("1", c("a"), c("b"));
  testing::internal::CaptureStderr();
  genRewrite(selectOnePoss, LOG::OFF, {ra}, c("a"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  genRewrite(selectOnePoss, LOG::ON, {ra}, c("a"));
  genRewrite(selectOnePoss, LOG::ON, {ra}, c("b"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " a-(1)-> b\n *no further matched\n");
}
