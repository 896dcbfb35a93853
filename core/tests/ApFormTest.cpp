// The "ap" vocabulary, raw spines, binder operations and predicates.
#include <gtest/gtest.h>

#include "core/ApForm.h"
#include "model/CtorText.h"
#include "model/Print.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

TEST(ApForm, ApRuleIsTheFixedBetaRule) {
  EXPECT_EQ(apRule().label, "ap");
  EXPECT_EQ(apRule().rule.lhs, f("ap", {lam("x", m("M", {v("x")})), m("N")}));
  EXPECT_EQ(apRule().rule.rhs, m("M", {m("N")}));
  // Both calls return the same object, so callers may keep the reference or compare rules by
  // address.
  EXPECT_EQ(&apRule(), &apRule());
  EXPECT_EQ(showNRule(LogMode::Plain, apRule()), "(ap)  ap(x.M[x],N) => M[N]\n");
}

TEST(ApForm, HasAP) {
  EXPECT_TRUE(hasAP(f("f", {f("ap", {f("a"), f("b")})})));
  // Only a symbol named `ap` counts; a meta-variable with that name does not.
  EXPECT_FALSE(hasAP(m("ap")));
  EXPECT_TRUE(hasAP(f("ap")));
  EXPECT_TRUE(hasAP(m("M", {lam("x", f("ap", {v("x"), v("x")}))})));
  EXPECT_FALSE(hasAP(lam("x", v("x"))));
  // The search goes left to right and stops at the first `ap`, so a flex pair after it is never
  // reached; met before any `ap`, as on the next line, it throws `Error`.
  EXPECT_TRUE(hasAP(f("f", {f("ap"), mkFlex(v("x"), v("y"))})));  // stops at the first "ap"
  EXPECT_THROW(hasAP(f("f", {mkFlex(v("x"), v("y")), f("ap")})), Error);
  EXPECT_TRUE(isAP("ap"));
  EXPECT_FALSE(isAP("app"));
  EXPECT_EQ(AP_, "ap");
  EXPECT_EQ(SUB_, "sub");
}

TEST(ApForm, MkAPtm) {
  EXPECT_EQ(mkAPtm("M", {}), m("M"));
  // Arguments fold from the left: `M` with a, b becomes `ap(ap(M,a),b)`, and with no arguments the
  // bare `M` is returned.
  EXPECT_EQ(mkAPtm("M", {f("a"), f("b")}), f("ap", {f("ap", {m("M"), f("a")}), f("b")}));
}

TEST(ApForm, MytraceReturnsItsValue) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(mytrace(LOG::OFF, "quiet", 3), 3);
  EXPECT_EQ(mytrace(LOG::ON, "loud", 4), 4);
  // The value comes back at every level, but only `ON` writes, as the message after one space and
  // ending in a newline.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " loud\n");
  EXPECT_EQ(showLOG(LOG::ON), "ON");
  EXPECT_EQ(showLOG(LOG::OFF), "OFF");
}

TEST(ApForm, RawSpines) {
  RTm f = rid("f"), x = rid("x"), y = rid("y");
  EXPECT_TRUE(isAtomicR(f));
  EXPECT_TRUE(isAtomicR(mkRV("v")));
  EXPECT_FALSE(isAtomicR(mkREnd()));
  // `flatR` unrolls nested applications into one flat sequence, and an argument sequence is
  // spliced in, so all four forms below give f, x, y.
  EXPECT_EQ(flatR(rapp(f, rargs({x}))), rargs({f, x}));
  EXPECT_EQ(flatR(rapp(f, x)), rargs({f, x}));
  EXPECT_EQ(flatR(rapp(rapp(f, x), y)), rargs({f, x, y}));
  EXPECT_EQ(flatR(rapp(rapp(f, rargs({x})), y)), rargs({f, x, y}));
  EXPECT_EQ(flatR(x), x);
  RTm lam = rlam({"z"}, rid("z"));
  // Only an atomic head is spliced; an abstraction head keeps its argument sequence as a single
  // element.
  EXPECT_EQ(flatR(rapp(lam, rargs({x, y}))), rargs({lam, rargs({x, y})}));  // a sequence stays one element
  EXPECT_EQ(sappendR(rargs({x}), rargs({y})), rargs({x, y}));
  EXPECT_EQ(sappendR(mkREnd(), x), x);
  // End on the right turns a lone term into a one-element sequence, while end on the left returns
  // the other side unchanged.
  EXPECT_EQ(sappendR(x, mkREnd()), rargs({x}));
  auto name = [](const RTm& r) { return ctorText(r); };
  EXPECT_TRUE(smapR(name, mkREnd()).empty());
  EXPECT_EQ(smapR(name, x), std::vector<std::string>{"RID \"x\""});
  EXPECT_EQ(smapR(name, rargs({x, y})), (std::vector<std::string>{"RID \"x\"", "RID \"y\""}));
}

TEST(ApForm, ListOperations) {
  auto [init, last] = init_last(std::vector<int>{1, 2, 3});
  EXPECT_EQ(init, (std::vector<int>{1, 2}));
  EXPECT_EQ(last, 3);
  EXPECT_EQ(init_last(std::vector<int>{7}).first, std::vector<int>{});
  // An empty list has no last element, so `init_last` throws `Error` instead of returning.
  EXPECT_THROW(init_last(std::vector<int>{}), Error);
  EXPECT_EQ(space(3), "   ");
  EXPECT_EQ(space(0), "");
  EXPECT_EQ(last2(std::vector<int>{1, 2, 3}), (std::vector<int>{2, 3}));
  // `last2` keeps the final two elements, or all of them when there are fewer.
  EXPECT_EQ(last2(std::vector<int>{1}), std::vector<int>{1});
  using P = std::vector<std::pair<std::string, int>>;
  EXPECT_TRUE(hasSame(P{{"a", 1}, {"b", 2}, {"a", 3}}));
  // Only the first components are compared; repeated second components do not count.
  EXPECT_FALSE(hasSame(P{{"a", 1}, {"b", 1}}));
  EXPECT_FALSE(hasSame(P{}));
  EXPECT_TRUE(ckInj(42));
}

TEST(ApForm, Binders) {
  Tm t = lam("x", lam("y", lam("z", v("t"))));
  EXPECT_EQ(binders(2, t), (std::vector<Name>{"x", "y"}));
  // Asking for more binders than the term has yields just the ones present; `stripBinders`
  // likewise stops at the first non-binder.
  EXPECT_EQ(binders(3, lam("x", v("t"))), std::vector<Name>{"x"});
  EXPECT_EQ(binders(0, t), std::vector<Name>{});
  EXPECT_EQ(stripBinders(2, lam("x", v("t"))), v("t"));
  EXPECT_EQ(stripBinders(2, t), lam("z", v("t")));
  EXPECT_EQ(stripBinders(0, t), t);
  EXPECT_EQ(stripBinders_(t), v("t"));
  EXPECT_TRUE(binderHeaded(t));
  EXPECT_FALSE(binderHeaded(v("t")));
}

TEST(ApForm, LinearOvar) {
  EXPECT_FALSE(linearOvar(f("f", {v("x"), f("g", {v("x")})})));
  // Under the binder `x` is bound, so using it twice is accepted; the first case fails because
  // there `x` is free and occurs twice.
  EXPECT_TRUE(linearOvar(lam("x", f("f", {v("x"), f("g", {v("x")})}))));
  EXPECT_TRUE(linearOvar(f("f", {v("x"), v("y")})));
}

TEST(ApForm, Subsetvars) {
  EXPECT_TRUE(subsetvars({m("M"), v("x")}, {"M", "x"}));
  // Each term must be a bare meta-variable or variable named in the list; a meta-application with
  // arguments, or a symbol sharing the name, fails.
  EXPECT_FALSE(subsetvars({m("M", {v("x")})}, {"M"}));
  EXPECT_FALSE(subsetvars({f("M")}, {"M"}));
  EXPECT_FALSE(subsetvars({v("y")}, {"M"}));
  EXPECT_TRUE(subsetvars({}, {}));
}

TEST(ApForm, ValueRestriction) {
  EXPECT_FALSE(valueVar(""));
  EXPECT_TRUE(valueVar("Vx"));
  EXPECT_TRUE(nonvalueVar("P"));
  EXPECT_TRUE(usualVar("Q"));
  // The empty name is not a value variable, yet it is usual, so the classes come from the name's
  // first letter as these cases show.
  EXPECT_TRUE(usualVar(""));
  EXPECT_FALSE(usualVar("Vx"));
  EXPECT_TRUE(isA("Ab"));
  EXPECT_TRUE(isB("Bc"));
  EXPECT_FALSE(isA(""));
  EXPECT_TRUE(value(f("lam", {lam("x", v("y"))})));
  EXPECT_TRUE(value(m("Vx", {f("a"), f("b")})));
  EXPECT_TRUE(value(v("x")));
  EXPECT_TRUE(value(lam("x", lam("y", v("z")))));
  EXPECT_FALSE(value(f("app", {v("x"), v("y")})));
  EXPECT_FALSE(value(m("Q")));
  EXPECT_FALSE(value(mkFlex(v("x"), v("y"))));
  EXPECT_TRUE(nonvalue(f("c")));
  EXPECT_TRUE(valueUnifier({}));
  // `V` bindings must be values and `P` bindings non-values; `Q` is unconstrained, so the `V1 :=
  // c` and `P1 := x` cases fail.
  EXPECT_TRUE(valueUnifier({{"V1", v("x")}, {"P1", f("c")}, {"Q", f("c")}}));
  EXPECT_FALSE(valueUnifier({{"V1", f("c")}}));
  EXPECT_FALSE(valueUnifier({{"P1", v("x")}}));
}

TEST(ApForm, ShapePredicates) {
  EXPECT_TRUE(isVar(m("M")));
  EXPECT_FALSE(isVar(m("M", {v("x")})));
  EXPECT_TRUE(isVar(v("x")));
  EXPECT_TRUE(isMetaApp(v("x")));
  EXPECT_TRUE(isMetaApp(m("M", {v("x")})));
  EXPECT_FALSE(isMetaApp(f("f")));
  EXPECT_TRUE(isMetaAppTruely(m("M")));
  EXPECT_FALSE(isMetaAppTruely(v("x")));
  EXPECT_TRUE(isAbs(lam("x", v("x"))));
  Tm flex = mkFlex(v("x"), v("y"));
  // A flex pair satisfies none of the shape predicates.
  EXPECT_FALSE(isVar(flex) || isMetaApp(flex) || isMetaAppTruely(flex) || isAbs(flex));
}
