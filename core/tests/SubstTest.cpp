// Positions, renaming, substitution, alpha-equivalence and matching.
#include <gtest/gtest.h>

#include "core/Subst.h"
#include "model/Cells.h"
#include "model/Print.h"
#include "TestTerms.h"

using namespace drim;
using namespace drim::test;

namespace {
using Ps = std::vector<Position>;
// f(x.g(V x, M[h(V x)]), V y)
Tm sample() { return F("f", {L("x", F("g", {V("x"), M("M", {F("h", {V("x")})})})), V("y")}); }
}  // namespace

TEST(Subst, Positions) {
  EXPECT_EQ(pos(sample()), (Ps{{}, {1}, {1, 1}, {1, 1, 1}, {1, 1, 2}, {1, 1, 2, 1}, {1, 1, 2, 1, 1}, {2}}));
  EXPECT_EQ(nonVar_pos(sample()), (Ps{{}, {1}, {1, 1}, {1, 1, 2, 1}}));
  EXPECT_EQ(nonVar_nonBinder_pos(sample()), (Ps{{}, {1, 1}, {1, 1, 2, 1}}));
  EXPECT_EQ(pos(V("x")), (Ps{{}}));
  EXPECT_EQ(nonVar_pos(M("M")), Ps{});
  EXPECT_THROW(pos(F("f", {mkFlex(V("x"), V("y"))})), Error);
  EXPECT_THROW(nonVar_pos(mkFlex(V("x"), V("y"))), Error);
}

TEST(Subst, Incl) {
  EXPECT_EQ(incl({1}, {1, 2}), PosOrder::LT);
  EXPECT_EQ(incl({1, 2}, {1}), PosOrder::GT);
  EXPECT_EQ(incl({1}, {1}), PosOrder::GT);
  EXPECT_EQ(incl({1}, {2}), PosOrder::EQ);
  EXPECT_EQ(incl({}, {}), PosOrder::GT);
  EXPECT_EQ(incl({}, {3}), PosOrder::LT);
  EXPECT_EQ(incl({2, 1}, {2, 3}), PosOrder::EQ);
}

TEST(Subst, DomainCodomainFlexpairs) {
  MSubst th{{"%FLEX1", mkFlex(M("A"), M("B"))}, {"FAIL", V("msg")}, {"M", F("a")}, {"%odd", F("c")}};
  EXPECT_EQ(domain(th), (std::vector<Name>{"FAIL", "M"}));
  EXPECT_EQ(codomain(th), (Tms{V("msg"), F("a")}));
  EXPECT_EQ(getFlexpairs(th), (TmPairs{{M("A"), M("B")}}));
}

TEST(Subst, MsubstvarRenamesACapturingBinder) {
  xxSetCounter(6);
  EXPECT_EQ(msubstvar(L("x", F("f", {V("x"), V("y")})), {{"y", V("x")}}), L("x7", F("f", {V("x7"), V("x")})));
  EXPECT_EQ(xxGetCounter(), 7);
  // No draw when the binder is not free in the values, or no key is free below it.
  EXPECT_EQ(msubstvar(L("x", V("y")), {{"y", V("z")}}), L("x", V("z")));
  EXPECT_EQ(msubstvar(L("x", V("x")), {{"y", V("x")}}), L("x", V("x")));
  EXPECT_EQ(xxGetCounter(), 7);
}

TEST(Subst, MsubstvarKeepsShadowedKeysOnly) {
  // The binder x shadows its own key; y is still replaced below it.
  EXPECT_EQ(msubstvar(L("x", F("f", {V("x"), V("y")})), {{"x", V("z")}, {"y", V("w")}}),
            L("x", F("f", {V("x"), V("w")})));
  Tm t = L("x", F("f", {V("x")}));
  EXPECT_EQ(msubstvar(t, {{"x", V("z")}}).get(), t.get());  // unchanged terms are shared
  xxSetCounter(0);
  EXPECT_EQ(msubstvar(L("x", V("y")), {{"x", V("a")}, {"y", V("x")}}), L("x1", V("x")));
}

TEST(Subst, MsubstvarLooksUpEveryPairAndRefusesFlex) {
  EXPECT_EQ(msubstvar(F("f", {V("%a"), M("M", {V("y")})}), {{"%a", F("c")}, {"y", F("d")}}),
            F("f", {F("c"), M("M", {F("d")})}));
  EXPECT_THROW(msubstvar(mkFlex(V("x"), V("y")), {{"x", V("z")}}), Error);
  // a drawn name that the body or a value holds is passed over: x1 and x2 are taken
  xxSetCounter(0);
  EXPECT_EQ(msubstvar(L("x", F("f", {V("y"), V("x1")})), {{"y", F("g", {V("x"), V("x2")})}}),
            L("x3", F("f", {F("g", {V("x"), V("x2")}), V("x1")})));
}

TEST(Subst, Mrename) {
  EXPECT_EQ(mrename("z", "x", F("f", {V("x"), L("x", V("x"))})), F("f", {V("z"), L("x", V("x"))}));
  xxSetCounter(11);
  EXPECT_EQ(mrename("y", "x", L("y", F("g", {V("x"), V("y")}))), L("y12", F("g", {V("y"), V("y12")})));
}

TEST(Subst, MsubstInstantiatesAndReduces) {
  Tm a = F("a"), b = F("b");
  EXPECT_EQ(msubst(M("M", {a, b}), {{"M", L("x", L("y", F("f", {V("y"), V("x")})))}}), F("f", {b, a}));
  EXPECT_EQ(msubst(M("M", {a, b}), {{"M", L("x", F("f", {V("x")}))}}), F("f", {a}));
  EXPECT_EQ(msubst(M("M", {a, b}), {{"M", F("f", {F("c")})}}), F("f", {F("c")}));
  EXPECT_EQ(msubst(M("M"), {{"M", L("x", F("u"))}}), L("x", F("u")));
  // Of two binders with one name, the inner one takes its argument.
  EXPECT_EQ(msubst(M("M", {a, b}), {{"M", L("x", L("x", F("f", {V("x")})))}}), F("f", {b}));
  EXPECT_EQ(msubst(M("N", {M("M")}), {{"M", F("c")}}), M("N", {F("c")}));
  // The arguments are substituted before they are plugged in; the value is not substituted again.
  EXPECT_EQ(msubst(M("M", {M("N")}), {{"M", L("x", F("g", {V("x"), M("N")}))}, {"N", F("n")}}),
            F("g", {F("n"), M("N")}));
  EXPECT_THROW(msubst(mkFlex(V("x"), V("y")), {{"M", F("c")}}), Error);
}

TEST(Subst, MsubstRenamesBindersAboveSubstitutedMetaVariables) {
  xxSetCounter(20);
  EXPECT_EQ(msubst(L("x", F("f", {V("x"), M("M")})), {{"M", V("x")}}), L("x21", F("f", {V("x21"), V("x")})));
  // No meta-variable of the domain below: no draw.
  EXPECT_EQ(msubst(L("x", M("N")), {{"M", V("x")}}), L("x", M("N")));
  EXPECT_EQ(xxGetCounter(), 21);
  Tm t = L("x", F("f", {M("N")}));
  EXPECT_EQ(msubst(t, {{"M", F("c")}}).get(), t.get());
}

TEST(Subst, AlphaEquivalence) {
  EXPECT_TRUE(alphaEq(L("x", F("f", {V("x")})), L("y", F("f", {V("y")}))));
  EXPECT_FALSE(alphaEq(M("M", {F("a")}), M("N", {F("a")})));
  EXPECT_FALSE(alphaEq(L("x", V("x")), V("x")));
  EXPECT_FALSE(alphaEq(mkFlex(V("x"), V("y")), mkFlex(V("x"), V("y"))));
  EXPECT_TRUE(alpha(L("x", L("y", F("f", {V("x"), V("y")}))), L("y", L("x", F("f", {V("y"), V("x")})))));
  EXPECT_FALSE(alpha(L("x", L("y", F("f", {V("x"), V("y")}))), L("y", L("x", F("f", {V("x"), V("y")})))));
}

TEST(Subst, AlphaEquivalenceIsSound) {
  // A free y on the left is not the bound y on the right.
  EXPECT_FALSE(alphaEq(L("x", F("f", {V("x"), V("y")})), L("y", F("f", {V("y"), V("y")}))));
  // Argument lists of different lengths differ.
  EXPECT_FALSE(alphaEq(F("f", {F("a")}), F("f", {F("a"), F("b")})));
  EXPECT_FALSE(alphaEq(M("M", {F("a")}), M("M", {})));
}

TEST(Subst, AlphaWith) {
  EXPECT_TRUE(alphaWith({"f", "g"}, F("f", {F("a")}), F("g", {F("a")})));
  EXPECT_FALSE(alphaEq(F("f", {F("a")}), F("g", {F("a")})));
  EXPECT_FALSE(alphaWith({"f"}, F("f", {F("a")}), F("g", {F("a")})));
  EXPECT_TRUE(alphaWith({"a", "b"}, L("x", F("h", {F("a")})), L("y", F("h", {F("b")}))));
}

TEST(Subst, MatchingWrappers) {
  EXPECT_EQ(matchTm(M("F"), F("g", {F("a")})), (MSubst{{"F", F("g", {F("a")})}}));
  EXPECT_EQ(match(M("F"), F("g", {F("a")})), "F|-> g(a)");
  MSubst failed = matchTm(F("f", {M("X")}), F("g", {F("a")}));
  ASSERT_FALSE(failed.empty());
  EXPECT_EQ(failed.front().first, "FAIL");
}
