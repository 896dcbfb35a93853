#include "core/Criteria.h"

#include <gtest/gtest.h>

#include "model/Cells.h"
#include "tests/support/Build.h"

namespace drim {
namespace {

using namespace test;

TEST(Linear, MetaVariablesOnceAndNoFreeVariableTwice) {
  EXPECT_FALSE(linear(f("f", {m("M"), m("M")})));
  EXPECT_TRUE(linear(f("f", {m("M", {v("x")}), m("N")})));
  EXPECT_FALSE(linear(f("lam", {lam("x", f("g", {v("x"), v("x")}))})));
  EXPECT_TRUE(linear(f("lam", {lam("x", f("app", {v("x"), v("y")}))})));
  EXPECT_TRUE(left_linearRules({}));
  EXPECT_FALSE(linearRule(rule("1", f("f", {m("M")}), f("g", {m("M"), m("M")}))));
  EXPECT_TRUE(left_linearRule(rule("1", f("f", {m("M")}), f("g", {m("M"), m("M")}))));
  EXPECT_FALSE(linearRules({rule("1", c("a"), c("b")), rule("2", f("f", {m("M")}), f("g", {m("M"), m("M")}))}));
}

TEST(Non2nd, MetaApplicationToAnAbstractionOrTheSpecialTerm) {
  NameSupply ns;
  EXPECT_TRUE(non2ndTm(ns, f("g", {m("M", {lam("x", v("x"))})})));
  EXPECT_FALSE(non2ndTm(ns, f("g", {m("M", {v("x")})})));
  const auto special = [](const Name& x, const Tm& first, const Tm& second, const Tm& u) {
    return f("F", {lam(x, f("F", {first, second, v(x)})), u});
  };
  EXPECT_TRUE(non2ndTm(ns, special("x", m("Z"), m("U"), m("U"))));
  EXPECT_TRUE(non2ndTm(ns, special("y", m("Z"), m("U"), m("U"))));
  EXPECT_FALSE(non2ndTm(ns, special("x", m("U"), m("Z"), m("U"))));
  EXPECT_FALSE(non2ndTm(ns, special("x", m("Z"), m("U"), m("U", {c("a")}))));
  EXPECT_TRUE(non2nd(ns, {rule("1", c("a"), c("b")), rule("2", c("a"), m("M", {lam("x", c("b"))}))}));
  EXPECT_FALSE(non2nd(ns, {rule("1", c("a"), c("b"))}));
}

class ConfCondTest : public ::testing::Test {};

TEST_F(ConfCondTest, OrthogonalTrivialAndNotLeftLinear) {
  NameSupply ns;
  ConfCond none = confCond(ns, {});
  EXPECT_EQ(none.verdict, Result::YES);
  EXPECT_EQ(none.criterion, Criterion::Orthogonality);
  EXPECT_TRUE(none.pairs->all().empty());

  ConfCond nonLinear = confCond(ns, {rule("1", f("f", {m("X"), m("X")}), m("X"))});
  EXPECT_EQ(nonLinear.verdict, Result::NO);
  EXPECT_EQ(nonLinear.criterion, std::nullopt);

  ConfCond trivial = confCond(ns, {rule("1", f("f", {m("X")}), c("a")), rule("2", f("f", {c("b")}), c("a"))});
  EXPECT_EQ(trivial.verdict, Result::YES);
  EXPECT_EQ(trivial.criterion, Criterion::TrivialOverlapping);
  EXPECT_EQ(trivial.pairs->all().size(), 1u);
  EXPECT_TRUE(triv(ns, {}, trivial.pairs->all()));
}

TEST_F(ConfCondTest, DevelopmentClosedAndNothing) {
  NameSupply ns;
  // The pair b / f(c): one development of f(c) gives b.
  ConfCond closed = confCond(ns, {rule("1", f("f", {c("a")}), c("b")), rule("2", c("a"), c("c")),
                              rule("3", f("f", {c("c")}), c("b"))});
  EXPECT_EQ(closed.verdict, Result::YES);
  EXPECT_EQ(closed.criterion, Criterion::DevelopmentClosedness);

  ConfCond open = confCond(ns, {rule("1", f("f", {c("a")}), c("b")), rule("2", c("a"), c("c"))});
  EXPECT_EQ(open.verdict, Result::NO);
  EXPECT_EQ(open.criterion, std::nullopt);
  EXPECT_EQ(open.pairs->all().size(), 1u);
}

}  // namespace
}  // namespace drim

namespace drim {
namespace {
using namespace test;

TEST(CheckableForm, PatternsWithOneArityEach) {
  const Sig sig{{"f", mkArrow({mkB("t")}, mkB("t"))}, {"lam", mkArrow({mkArrow({mkB("t")}, mkB("t"))}, mkB("t"))}};
  auto ok = [&](const Tm& l, const Tm& r) { return checkableForm({rule("1", l, r)}, sig); };
  const Tm pat = f("lam", {lam("x", m("F", {v("x")}))});
  EXPECT_TRUE(ok(pat, m("F", {c("a")})));
  EXPECT_TRUE(ok(pat, f("lam", {m("F")})));           // bare on the right: the whole abstraction
  EXPECT_FALSE(ok(pat, m("F", {c("a"), c("a")})));    // another number of arguments
  EXPECT_FALSE(ok(pat, m("G")));                      // not on the left
  EXPECT_FALSE(ok(f("f", {m("F", {c("a")})}), c("a")));  // an argument that is no bound variable
  EXPECT_FALSE(ok(f("lam", {lam("x", m("F", {v("x"), v("x")}))}), c("a")));  // twice the same
  EXPECT_FALSE(ok(f("f", {v("y")}), c("a")));         // a free object variable
  EXPECT_FALSE(ok(m("F", {}), c("a")));               // no function symbol at the head
  EXPECT_FALSE(ok(f("f", {}), c("a")));               // f declared with one argument
  EXPECT_FALSE(ok(f("g", {c("a")}), f("g", {c("a"), c("a")})));  // g used with two numbers
  // x' and xd would be one name once the rule is renamed apart
  EXPECT_FALSE(ok(f("lam", {lam("x'", f("lam", {lam("xd", m("F", {v("x'"), v("xd")}))}))}), c("a")));
}

TEST(VerifiedUnifier, RealUnifiersOnly) {
  NameSupply ns;
  const Tm s = f("w", {m("R"), m("S")});
  const Tm t = f("w", {m("K"), f("s", {m("K")})});
  EXPECT_TRUE(verifiedUnifier(ns, s, t, {{"K", m("R")}, {"S", f("s", {m("R")})}}, {}));
  // a value naming a bound meta-variable
  EXPECT_FALSE(verifiedUnifier(ns, s, t, {{"K", m("R")}, {"S", f("s", {m("K")})}}, {}));
  // not equal under it
  EXPECT_FALSE(verifiedUnifier(ns, s, t, {{"K", m("R")}, {"S", f("s", {c("a")})}}, {}));
  // a binding with another number of binders than its meta-variable has arguments
  const Tm u = f("lam", {lam("x", m("F", {v("x")}))});
  EXPECT_TRUE(verifiedUnifier(ns, u, f("lam", {lam("y", c("a"))}), {{"F", lam("z1", c("a"))}}, {}));
  EXPECT_FALSE(verifiedUnifier(ns, u, f("lam", {lam("y", c("a"))}), {{"F", lam("z1", lam("z2", c("a")))}}, {}));
  // a binding that is not closed, unless the name is a free variable of the rules
  EXPECT_FALSE(verifiedUnifier(ns, m("F"), v("u"), {{"F", v("u")}}, {}));
  EXPECT_TRUE(verifiedUnifier(ns, m("F"), v("u"), {{"F", v("u")}}, {"u"}));
  // failures and postponed pairs never verify
  EXPECT_FALSE(verifiedUnifier(ns, s, t, {{"FAIL", v("no")}}, {}));
  EXPECT_FALSE(verifiedUnifier(ns, s, t, {{"%FLEX1", mkFlex(m("R"), m("K"))}}, {}));
}

}  // namespace
}  // namespace drim
