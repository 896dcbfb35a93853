// Renaming apart, positions in terms and the conjunction of answers.
#include <gtest/gtest.h>

#include "core/Variants.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

// resAnd takes a starting answer and a list of labelled answers. The label type may differ, int or
// string. An empty list leaves the starting answer, so YES stays YES.
TEST(Variants, Conjunction) {
  using R = Result;
  EXPECT_EQ(resAnd(R::YES, std::vector<std::pair<int, R>>{}), R::YES);
  EXPECT_EQ(resAnd(R::YES, std::vector<std::pair<int, R>>{{1, R::MAYBE}, {2, R::NO}}), R::NO);
  EXPECT_EQ(resAnd(R::MAYBE, std::vector<std::pair<std::string, R>>{{"a", R::YES}}), R::MAYBE);
  EXPECT_EQ(resAnd(R::NO, std::vector<std::pair<int, R>>{{1, R::YES}}), R::NO);
  const R all[] = {R::YES, R::NO, R::MAYBE};
  for (R a : all)
    for (R b : all) {
      // NO outranks MAYBE, and MAYBE outranks YES: for example, a = MAYBE and b = YES must give
      // MAYBE, and any NO gives NO.
      R want = (a == R::NO || b == R::NO) ? R::NO : (a == R::MAYBE || b == R::MAYBE) ? R::MAYBE : R::YES;
      EXPECT_EQ(resAnd(a, b), want);
    }
}

TEST(Variants, ValueLabels) {
  // These cases fix which labels valueNvRule accepts: "r-v" and "-p" are accepted, while "v",
  // "r-x" and "" are refused.
  EXPECT_TRUE(valueNvRule("r-v"));
  EXPECT_TRUE(valueNvRule("-p"));
  EXPECT_FALSE(valueNvRule("v"));
  EXPECT_FALSE(valueNvRule("r-x"));
  EXPECT_FALSE(valueNvRule(""));
  // A FAIL binding is invalid even with no labels. Under a "-v" label, Vx bound to f is invalid
  // but Vx bound to lam is not.
  EXPECT_TRUE(invalid({{"FAIL", c("msg")}}, {}));
  EXPECT_FALSE(invalid({{"M", c("a")}}, {"1"}));
  EXPECT_TRUE(invalid({{"Vx", mkFun("f", {})}}, {"1-v"}));
  EXPECT_FALSE(invalid({{"Vx", mkFun("lam", {})}}, {"1-v"}));
  EXPECT_TRUE(valid({{"M", c("a")}}, {"1-v"}));
}

TEST(Variants, Consistent) {
  // A name bound twice to different terms breaks consistency. The same binding repeated does not.
  EXPECT_TRUE(consistent({}));
  EXPECT_TRUE(consistent({{"M", c("a")}, {"N", c("a")}}));
  EXPECT_FALSE(consistent({{"M", c("a")}, {"M", c("b")}}));
  EXPECT_TRUE(consistent({{"M", c("a")}, {"N", c("b")}, {"M", c("a")}}));
}

TEST(Variants, Renaming) {
  // ren turns each prime into d, so N'' becomes Ndd.
  EXPECT_EQ(ren("N''"), "Ndd");
  // As inner rule: lam(x. M[x]) gets lam(x'. M'[x']).
  Tm l = mkFun("lam", {mkAbs("x", mkMeta("M", {mkV("x")}))});
  EXPECT_EQ(vari({}, l, "'", "'"), mkFun("lam", {mkAbs("x'", mkMeta("M'", {mkV("x'")}))}));
  // A primed meta-variable N' of the input: Nd' as inner rule, Nd as outer one.
  Tm n = mkMeta("N'", {});
  // A meta-variable is passed through ren and then gets the suffix: N' becomes Nd', or Nd with the
  // empty suffix.
  EXPECT_EQ(vari({}, n, "'", "'"), mkMeta("Nd'", {}));
  EXPECT_EQ(vari({}, n, "", ""), mkMeta("Nd", {}));
  // Free object variables only lose their primes; symbols stay.
  Tm f = mkFun("f'", {mkV("y'"), mkAbs("z", mkV("z"))});
  // Binders get the fourth argument as suffix, so z becomes z%3. The free y' is only renamed by
  // ren to yd. Symbol names such as f' are untouched.
  EXPECT_EQ(vari({"y'"}, f, "%", "%3"), mkFun("f'", {mkV("yd"), mkAbs("z%3", mkV("z%3"))}));
  // Nothing to rename: the same node comes back.
  Tm same = mkFun("g", {mkV("y"), mkMeta("M", {})});
  // Comparing raw pointers checks that an unchanged term is returned as the same shared node, not
  // rebuilt.
  EXPECT_EQ(vari({"y"}, same, "", "").get(), same.get());
  EXPECT_THROW(vari({}, mkFlex(c("a"), c("b")), "", ""), Error);
}

TEST(Variants, RenamingKeepsBindersWhenANameIsAlsoFree) {
  // x occurs free and, under its own binder, bound in the same side.
  Tm t = mkFun("f", {mkV("x"), mkAbs("x", mkV("x"))});
  // x is listed as free, so its free occurrence stays. The binder of the same name and its bound
  // use are still renamed to x'.
  EXPECT_EQ(vari({"x"}, t, "'", "'"), mkFun("f", {mkV("x"), mkAbs("x'", mkV("x'"))}));
}

TEST(Variants, Unvari) {
  Tm t = mkFun("f", {mkMeta("M'", {mkV("x'")}), mkAbs("y'", mkMeta("N", {}))});
  // unvari strips the trailing character from meta-variable names only. x' and the binder y' keep
  // their primes.
  EXPECT_EQ(unvari(t, '\''), mkFun("f", {mkMeta("M", {mkV("x'")}), mkAbs("y'", mkMeta("N", {}))}));
  // cut drops the last character only when it is the given one.
  EXPECT_EQ(cut("ab", 'b'), "a");
  EXPECT_EQ(cut("ab", 'a'), "ab");
  NRule r{"1", Rule{mkMeta("X%", {}), c("a")}};
  EXPECT_EQ(unvariantR({r}, '%'), (NRules{NRule{"1", Rule{mkMeta("X", {}), c("a")}}}));
  EXPECT_THROW(unvari(mkFlex(c("a"), c("b")), '\''), Error);
}

TEST(Variants, Positions) {
  // Positions are 1-based argument paths. An abstraction's body is its child 1, so {1,1,2} goes
  // through f, then x, then the second argument of M, reaching a.
  Tm t = mkFun("f", {mkAbs("x", mkMeta("M", {mkV("x"), c("a")})), c("b")});
  EXPECT_EQ(sel(t, {}), t);
  EXPECT_EQ(sel(t, {1, 1, 2}), c("a"));
  EXPECT_EQ(sel(t, {2}), c("b"));
  // bvsUpto collects the binders crossed on the path; the path {1,1,1} crosses x.
  EXPECT_EQ(bvsUpto({1, 1, 1}, t), (std::vector<Name>{"x"}));
  EXPECT_EQ(bvsUpto({}, t), (std::vector<Name>{}));
  EXPECT_EQ(replace(t, {1, 1, 2}, c("c")),
            mkFun("f", {mkAbs("x", mkMeta("M", {mkV("x"), c("c")})), c("b")}));
  EXPECT_EQ(replace(t, {}, c("c")), c("c"));
  EXPECT_EQ(replace(t, {2}, c("c")), mkFun("f", {mkAbs("x", mkMeta("M", {mkV("x"), c("a")})), c("c")}));
}

TEST(Variants, MissingPositions) {
  // The error text shows the term in its constructor notation.
  EXPECT_EQ(errorOf([] { sel(c("f"), {1}); }), "<sel> no position [1] in \"f\" :< []");
  EXPECT_EQ(errorOf([] { sel(mkV("x"), {1}); }), "<sel> no position [1] in V \"x\"");
  EXPECT_EQ(errorOf([] { sel(mkAbs("x", mkV("x")), {2}); }), "<sel> no position [2] in \"x\" :. V \"x\"");
  // f has one argument, so position 2 lies past its end.
  EXPECT_NE(errorOf([] { sel(mkFun("f", {c("a")}), {2}); }), kNoError);
  EXPECT_EQ(errorOf([] { bvsUpto({1, 2}, mkAbs("x", mkV("x"))); }),
            "<bvsUpto> no position [2] in V \"x\"");
  EXPECT_NE(errorOf([] { bvsUpto({1}, c("f")); }), kNoError);
  EXPECT_NE(errorOf([] { replace(mkV("x"), {1}, c("a")); }), kNoError);
}

TEST(Variants, RulesRenamedApart) {
  // Each side with its own free variables; the label stays.
  NRule r{"3", Rule{mkFun("lam", {mkAbs("x", mkMeta("M", {mkV("x")}))}), mkMeta("M", {mkV("y'")})}};
  // Both sides are renamed with the same suffixes, so M stays one meta-variable across the rule as
  // M'. The free y' on the right becomes yd.
  NRule inner = variant(r, "'", "'");
  EXPECT_EQ(inner, (NRule{"3", Rule{mkFun("lam", {mkAbs("x'", mkMeta("M'", {mkV("x'")}))}),
                                      mkMeta("M'", {mkV("yd")})}}));
  // With empty suffixes and nothing primed, the left side comes back as the very same node.
  EXPECT_EQ(variantR({r}, "", "").front().rule.lhs.get(), r.rule.lhs.get());
  // Undoing the variant restores M only. The binder x' and the renamed yd stay as variant made
  // them.
  EXPECT_EQ(unvariant(inner, '\''), (NRule{"3", Rule{mkFun("lam", {mkAbs("x'", mkMeta("M", {mkV("x'")}))}),
                                                        mkMeta("M", {mkV("yd")})}}));
}
