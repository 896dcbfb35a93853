// Redex search order, contraction of selections and derivation texts.
#include <gtest/gtest.h>

#include "core/RedexSearch.h"
#include "core/Rewrite.h"
#include "core/Subst.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {

// Keeps only each reduct's label list, so the order of the rules used can be compared without
// writing out the terms.
std::vector<std::vector<Name>> labelsOf(const Reducts& rs) {
  std::vector<std::vector<Name>> out;
  for (const auto& r : rs) out.push_back(r.second);
  return out;
}
}  // namespace

TEST(RewriteSteps, NoRedexGivesTheTermItself) {
  NameSupply ns;
  Tm t = f("f", {c("a")});
  for (const NRules& rs : {NRules{}, NRules{rule("1", c("b"), c("c"))}}) {
    // When no rule matches, genRewrite gives a single reduct, the term itself with no labels.
    // onesteps gives just the term, rewriteN returns it unchanged, and allMatches finds nothing.
    EXPECT_EQ(genRewrite(ns, selectOnePoss, LOG::OFF, rs, t), (Reducts{{t, {}}}));
    EXPECT_EQ(onesteps(ns, rs, t), (Tms{t}));
    EXPECT_EQ(rewriteN(ns, t, rs), t);
    EXPECT_TRUE(allMatches(ns, t, rs).empty());
  }
  EXPECT_EQ(rewrite1(ns, t, rule("1", c("b"), c("c"))), t);
  // Matches elsewhere than the chosen position give no selection either.
  EXPECT_EQ(genRewrite(ns, selectOnly({}), LOG::OFF, {rule("1", c("a"), c("b"))}, t), (Reducts{{t, {}}}));
}

TEST(RewriteSteps, SearchOrderRulesThenPositions) {
  NameSupply ns;
  NRule ra = rule("1", c("a"), c("b"));
  NRule rf = rule("2", f("f", {m("X")}), f("h", {m("X")}));
  Tm t = f("f", {c("a")});
  // Rule order before position: the inner redex of rule 1 comes first.
  EXPECT_EQ(onesteps(ns, {ra, rf}, t), (Tms{f("f", {c("b")}), f("h", {c("a")})}));
  EXPECT_EQ(rewriteN(ns, t, {ra, rf}), f("f", {c("b")}));
  EXPECT_EQ(onesteps(ns, {rf, ra}, t), (Tms{f("h", {c("a")}), f("f", {c("b")})}));
  // Two rules at one position: the earlier rule's reduct first.
  NRule rg = rule("3", f("f", {m("Y")}), c("d"));
  EXPECT_EQ(labelsOf(genRewrite(ns, selectOnePoss, LOG::OFF, {rg, rf}, t)),
            (std::vector<std::vector<Name>>{{"3"}, {"2"}}));
  // A rule given twice gives every reduct twice.
  EXPECT_EQ(onesteps(ns, {ra, ra}, f("g", {c("a")})), (Tms{f("g", {c("b")}), f("g", {c("b")})}));
  // Preorder among the positions of one rule.
  Tm two = mkFun("g", {f("f", {c("a")}), c("a")});
  EXPECT_EQ(onesteps(ns, {ra}, two), (Tms{mkFun("g", {f("f", {c("b")}), c("a")}), mkFun("g", {f("f", {c("a")}), c("b")})}));
  // Selecting position {2} keeps only the match of rule 1 on the second argument, not the one
  // inside f.
  EXPECT_EQ(selectOnly({2}, allMatches(ns, two, {ra})).size(), 1u);
}

TEST(RewriteSteps, FreeObjectVariableMatchesBelowBinders) {
  NameSupply ns;
  NRule r = rule("1", f("f", {mkV("x")}), c("a"));
  EXPECT_EQ(onesteps(ns, {r}, f("f", {mkV("x")})), (Tms{c("a")}));
  // The same rule also rewrites f(y) under the binder y, because the free x is varied to the bound
  // name there. At the root, f(y) is not rewritten (next line).
  EXPECT_EQ(onesteps(ns, {r}, mkAbs("y", f("f", {mkV("y")}))), (Tms{mkAbs("y", c("a"))}));
  EXPECT_EQ(onesteps(ns, {r}, f("f", {mkV("y")})), (Tms{f("f", {mkV("y")})}));
  // Matching at position {1} below the binder y gives two left and right pairs to try.
  EXPECT_EQ(variation(ns, f("f", {mkV("x")}), c("a"), {1}, mkAbs("y", f("f", {mkV("y")}))).size(), 2u);
}

TEST(RewriteSteps, SuffixCutFromMetaVariables) {
  NameSupply ns;
  NRule r = rule("1", c("a"), c("b"));
  Tm t = mkFun("g", {c("a"), mkMeta("X%", {}), mkMeta("Y", {})});
  // The term's X% comes back as X, while Y stays as it is.
  EXPECT_EQ(onesteps(ns, {r}, t), (Tms{mkFun("g", {c("b"), mkMeta("X", {}), mkMeta("Y", {})})}));
}

TEST(RewriteSteps, OneDrawPerSearchOverRulesWithBinders) {
  NameSupply ns;
  NRule plain = rule("1", f("f", {m("X")}), m("X"));
  NRule bind = rule("2", f("f", {m("X")}), mkAbs("z", m("X")));
  Tm t = f("f", {c("a")});
  // Counter at 40: a search over rules without binders draws nothing. Adding a binder rule draws
  // once per search, even when nothing matches. The later onesteps then draws 43 and names the
  // copied binder z43.
  ns.set(40);
  allMatches(ns, t, {plain});
  EXPECT_EQ(ns.value(), 40);
  allMatches(ns, t, {plain, bind});
  EXPECT_EQ(ns.value(), 41);
  allMatches(ns, c("a"), {bind});  // drawn even when nothing matches
  EXPECT_EQ(ns.value(), 42);
  EXPECT_EQ(onesteps(ns, {bind}, t), (Tms{mkAbs("z43", c("a"))}));
}

TEST(RewriteSteps, DeepFirstOrder) {
  auto m = [](Position p) { return MatchedRule{rule("1", c("a"), c("b")), std::move(p), {}}; };
  // Deeper or earlier positions come first. Equal positions also give less, never equal.
  EXPECT_EQ(deep_first(m({1, 1}), m({2})), std::strong_ordering::less);
  EXPECT_EQ(deep_first(m({2}), m({1, 1})), std::strong_ordering::greater);
  EXPECT_EQ(deep_first(m({2}), m({1})), std::strong_ordering::greater);
  EXPECT_EQ(deep_first(m({1}), m({2})), std::strong_ordering::less);
  EXPECT_EQ(deep_first(m({1}), m({1})), std::strong_ordering::less);
}

TEST(RewriteSteps, SelectionContractedDeepestFirst) {
  NameSupply ns;
  NRule ra = rule("1", c("a"), c("b"));
  NRule rf = rule("2", f("f", {m("X")}), f("h", {m("X")}));
  Tm t = f("f", {c("a")});
  MatchedRules ms = allMatches(ns, t, {rf, ra});
  ASSERT_EQ(ms.size(), 2u);
  // The outer match, listed first, is matched again after the inner one.
  EXPECT_EQ(rewritePoss(ns, t, ms), (Reduct{f("h", {c("b")}), {"2", "1"}}));
  // With the labels {"0"} given, the inner contraction gives {"1","0"}: the new label goes in
  // front of the given ones.
  EXPECT_EQ(rewritePoss_(ns, {"0"}, t, {ms[1]}), (Reduct{f("f", {c("b")}), {"1", "0"}}));
}

TEST(RewriteText, DerivationText) {
  Tm t = f("f", {c("a")});
  EXPECT_EQ(showLabs({}), "");
  EXPECT_EQ(showLabs({"2", "1"}), "(2,1)");
  // A derivation prints the term and then each step as -(label)-> reduct. Later steps go on new
  // lines indented by five spaces, and an empty list of reducts throws Error.
  EXPECT_EQ(rewriteInfo(LogMode::Plain, t, {{c("b"), {"1"}}}), "f(a)-(1)-> b");
  EXPECT_EQ(rewriteInfo(LogMode::Plain, t, {{c("b"), {"1"}}, {c("c"), {"2"}}}), "f(a)-(1)-> b\n     -(2)-> c");
  EXPECT_THROW(rewriteInfo(LogMode::Plain, t, {}), Error);
}

TEST(RewriteText, TraceOnlyUnderOn) {
  NameSupply ns;
  NRule ra = rule("1", c("a"), c("b"));
  testing::internal::CaptureStderr();
  genRewrite(ns, selectOnePoss, LOG::OFF, {ra}, c("a"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  genRewrite(ns, selectOnePoss, LOG::ON, {ra}, c("a"));
  genRewrite(ns, selectOnePoss, LOG::ON, {ra}, c("b"));
  // Only LOG::ON writes to stderr. A matched step prints as " a-(1)-> b", and a term with no match
  // prints "*no further matched".
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " a-(1)-> b\n *no further matched\n");
}
