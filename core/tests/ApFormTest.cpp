// The "ap" vocabulary, raw spines, binder operations and predicates.
#include <gtest/gtest.h>

#include "core/ApForm.h"
#include "model/CtorText.h"
#include "model/Print.h"
#include "TestTerms.h"

using namespace drim;
using namespace drim::test;

TEST(ApForm, ApRuleIsTheFixedBetaRule) {
  EXPECT_EQ(apRule().label, "ap");
  EXPECT_EQ(apRule().rule.lhs, F("ap", {L("x", M("M", {V("x")})), M("N")}));
  EXPECT_EQ(apRule().rule.rhs, M("M", {M("N")}));
  EXPECT_EQ(&apRule(), &apRule());
  EXPECT_EQ(showNRule(apRule()), "(ap)  ap(x.M[x],N) => M[N]\n");
}

TEST(ApForm, HasAP) {
  EXPECT_TRUE(hasAP(F("f", {F("ap", {F("a"), F("b")})})));
  EXPECT_FALSE(hasAP(M("ap")));
  EXPECT_TRUE(hasAP(F("ap")));
  EXPECT_TRUE(hasAP(M("M", {L("x", F("ap", {V("x"), V("x")}))})));
  EXPECT_FALSE(hasAP(L("x", V("x"))));
  EXPECT_TRUE(hasAP(F("f", {F("ap"), mkFlex(V("x"), V("y"))})));  // stops at the first "ap"
  EXPECT_THROW(hasAP(F("f", {mkFlex(V("x"), V("y")), F("ap")})), Error);
  EXPECT_TRUE(isAP("ap"));
  EXPECT_FALSE(isAP("app"));
  EXPECT_EQ(AP_, "ap");
  EXPECT_EQ(SUB_, "sub");
}

TEST(ApForm, MkAPtm) {
  EXPECT_EQ(mkAPtm("M", {}), M("M"));
  EXPECT_EQ(mkAPtm("M", {F("a"), F("b")}), F("ap", {F("ap", {M("M"), F("a")}), F("b")}));
}

TEST(ApForm, MytraceReturnsItsValue) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(mytrace(LOG::OFF, "quiet", 3), 3);
  EXPECT_EQ(mytrace(LOG::ON, "loud", 4), 4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " loud\n");
  EXPECT_EQ(showLOG(LOG::ON), "ON");
  EXPECT_EQ(showLOG(LOG::OFF), "OFF");
}

TEST(ApForm, RawSpines) {
  RTm f = Id("f"), x = Id("x"), y = Id("y");
  EXPECT_TRUE(isAtomicR(f));
  EXPECT_TRUE(isAtomicR(mkRV("v")));
  EXPECT_FALSE(isAtomicR(mkREnd()));
  EXPECT_EQ(flatR(App(f, Seq({x}))), Seq({f, x}));
  EXPECT_EQ(flatR(App(f, x)), Seq({f, x}));
  EXPECT_EQ(flatR(App(App(f, x), y)), Seq({f, x, y}));
  EXPECT_EQ(flatR(App(App(f, Seq({x})), y)), Seq({f, x, y}));
  EXPECT_EQ(flatR(x), x);
  RTm lam = Lam({"z"}, Id("z"));
  EXPECT_EQ(flatR(App(lam, Seq({x, y}))), Seq({lam, Seq({x, y})}));  // a sequence stays one element
  EXPECT_EQ(sappendR(Seq({x}), Seq({y})), Seq({x, y}));
  EXPECT_EQ(sappendR(mkREnd(), x), x);
  EXPECT_EQ(sappendR(x, mkREnd()), Seq({x}));
  auto name = [](const RTm& r) { return ctorText(r); };
  EXPECT_TRUE(smapR(name, mkREnd()).empty());
  EXPECT_EQ(smapR(name, x), std::vector<std::string>{"RID \"x\""});
  EXPECT_EQ(smapR(name, Seq({x, y})), (std::vector<std::string>{"RID \"x\"", "RID \"y\""}));
}

TEST(ApForm, ListOperations) {
  auto [init, last] = init_last(std::vector<int>{1, 2, 3});
  EXPECT_EQ(init, (std::vector<int>{1, 2}));
  EXPECT_EQ(last, 3);
  EXPECT_EQ(init_last(std::vector<int>{7}).first, std::vector<int>{});
  EXPECT_THROW(init_last(std::vector<int>{}), Error);
  EXPECT_EQ(space(3), "   ");
  EXPECT_EQ(space(0), "");
  EXPECT_EQ(last2(std::vector<int>{1, 2, 3}), (std::vector<int>{2, 3}));
  EXPECT_EQ(last2(std::vector<int>{1}), std::vector<int>{1});
  using P = std::vector<std::pair<std::string, int>>;
  EXPECT_TRUE(hasSame(P{{"a", 1}, {"b", 2}, {"a", 3}}));
  EXPECT_FALSE(hasSame(P{{"a", 1}, {"b", 1}}));
  EXPECT_FALSE(hasSame(P{}));
  EXPECT_TRUE(ckInj(42));
}

TEST(ApForm, Binders) {
  Tm t = L("x", L("y", L("z", V("t"))));
  EXPECT_EQ(binders(2, t), (std::vector<Name>{"x", "y"}));
  EXPECT_EQ(binders(3, L("x", V("t"))), std::vector<Name>{"x"});
  EXPECT_EQ(binders(0, t), std::vector<Name>{});
  EXPECT_EQ(stripBinders(2, L("x", V("t"))), V("t"));
  EXPECT_EQ(stripBinders(2, t), L("z", V("t")));
  EXPECT_EQ(stripBinders(0, t), t);
  EXPECT_EQ(stripBinders_(t), V("t"));
  EXPECT_TRUE(binderHeaded(t));
  EXPECT_FALSE(binderHeaded(V("t")));
}

TEST(ApForm, LinearOvar) {
  EXPECT_FALSE(linearOvar(F("f", {V("x"), F("g", {V("x")})})));
  EXPECT_TRUE(linearOvar(L("x", F("f", {V("x"), F("g", {V("x")})}))));
  EXPECT_TRUE(linearOvar(F("f", {V("x"), V("y")})));
}

TEST(ApForm, Subsetvars) {
  EXPECT_TRUE(subsetvars({M("M"), V("x")}, {"M", "x"}));
  EXPECT_FALSE(subsetvars({M("M", {V("x")})}, {"M"}));
  EXPECT_FALSE(subsetvars({F("M")}, {"M"}));
  EXPECT_FALSE(subsetvars({V("y")}, {"M"}));
  EXPECT_TRUE(subsetvars({}, {}));
}

TEST(ApForm, ValueRestriction) {
  EXPECT_FALSE(valueVar(""));
  EXPECT_TRUE(valueVar("Vx"));
  EXPECT_TRUE(nonvalueVar("P"));
  EXPECT_TRUE(usualVar("Q"));
  EXPECT_TRUE(usualVar(""));
  EXPECT_FALSE(usualVar("Vx"));
  EXPECT_TRUE(isA("Ab"));
  EXPECT_TRUE(isB("Bc"));
  EXPECT_FALSE(isA(""));
  EXPECT_TRUE(value(F("lam", {L("x", V("y"))})));
  EXPECT_TRUE(value(M("Vx", {F("a"), F("b")})));
  EXPECT_TRUE(value(V("x")));
  EXPECT_TRUE(value(L("x", L("y", V("z")))));
  EXPECT_FALSE(value(F("app", {V("x"), V("y")})));
  EXPECT_FALSE(value(M("Q")));
  EXPECT_FALSE(value(mkFlex(V("x"), V("y"))));
  EXPECT_TRUE(nonvalue(F("c")));
  EXPECT_TRUE(valueUnifier({}));
  EXPECT_TRUE(valueUnifier({{"V1", V("x")}, {"P1", F("c")}, {"Q", F("c")}}));
  EXPECT_FALSE(valueUnifier({{"V1", F("c")}}));
  EXPECT_FALSE(valueUnifier({{"P1", V("x")}}));
}

TEST(ApForm, ShapePredicates) {
  EXPECT_TRUE(isVar(M("M")));
  EXPECT_FALSE(isVar(M("M", {V("x")})));
  EXPECT_TRUE(isVar(V("x")));
  EXPECT_TRUE(isMetaApp(V("x")));
  EXPECT_TRUE(isMetaApp(M("M", {V("x")})));
  EXPECT_FALSE(isMetaApp(F("f")));
  EXPECT_TRUE(isMetaAppTruely(M("M")));
  EXPECT_FALSE(isMetaAppTruely(V("x")));
  EXPECT_TRUE(isAbs(L("x", V("x"))));
  Tm flex = mkFlex(V("x"), V("y"));
  EXPECT_FALSE(isVar(flex) || isMetaApp(flex) || isMetaAppTruely(flex) || isAbs(flex));
}
