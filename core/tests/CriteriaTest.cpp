/*
 * Tests for the confluence criteria: linearity, the non-second-order check, `confCond`'s choice of
 * verdict and criterion, the faults that keep rules out of checkable form, and the check that a
 * given substitution really unifies two terms. Each `confCond` case gives both the verdict and the
 * criterion that produced it, or no criterion when the verdict is NO. The fault cases put the rule
 * under test second, after a harmless one, so each fault's label must name the rule it is about.
 */
#include "core/Criteria.h"

#include <gtest/gtest.h>

#include "tests/support/Build.h"

namespace drim {
namespace {

using namespace test;

TEST(Linear, MetaVariablesOnceAndNoFreeVariableTwice) {
  EXPECT_FALSE(linear(f("f", {m("M"), m("M")})));
  EXPECT_TRUE(linear(f("f", {m("M", {v("x")}), m("N")})));
  // A bound variable used twice also breaks linearity, and so does a meta-variable repeated on the
  // left.
  EXPECT_FALSE(linear(f("lam", {lam("x", f("g", {v("x"), v("x")}))})));
  EXPECT_TRUE(linear(f("lam", {lam("x", f("app", {v("x"), v("y")}))})));
  EXPECT_TRUE(left_linearRules({}));
  EXPECT_FALSE(linearRule(rule("1", f("f", {m("M")}), f("g", {m("M"), m("M")}))));
  // Repeating `M` only on the right breaks full linearity but not left-linearity.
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
  // The shape `F(x.F(Z,U,x),U)` counts for any binder name. Swapping `Z` and `U`, or applying the
  // last `U` to `a`, does not.
  EXPECT_TRUE(non2ndTm(ns, special("x", m("Z"), m("U"), m("U"))));
  EXPECT_TRUE(non2ndTm(ns, special("y", m("Z"), m("U"), m("U"))));
  EXPECT_FALSE(non2ndTm(ns, special("x", m("U"), m("Z"), m("U"))));
  EXPECT_FALSE(non2ndTm(ns, special("x", m("Z"), m("U"), m("U", {c("a")}))));
  // One qualifying rule is enough for the rule set; with none, the answer is false.
  EXPECT_TRUE(non2nd(ns, {rule("1", c("a"), c("b")), rule("2", c("a"), m("M", {lam("x", c("b"))}))}));
  EXPECT_FALSE(non2nd(ns, {rule("1", c("a"), c("b"))}));
}

class ConfCondTest : public ::testing::Test {};

TEST_F(ConfCondTest, OrthogonalTrivialAndNotLeftLinear) {
  NameSupply ns;
  // No rules means no pairs, so the answer is YES by orthogonality.
  ConfCond none = confCond(ns, {});
  EXPECT_EQ(none.verdict, Result::YES);
  EXPECT_EQ(none.criterion, Criterion::Orthogonality);
  EXPECT_TRUE(none.pairs->all(ns).empty());

  // A left side that is not left-linear gives NO without naming a criterion.
  ConfCond nonLinear = confCond(ns, {rule("1", f("f", {m("X"), m("X")}), m("X"))});
  EXPECT_EQ(nonLinear.verdict, Result::NO);
  EXPECT_EQ(nonLinear.criterion, std::nullopt);

  // `f(X)` and `f(b)` overlap in one pair whose two sides are both a, which makes the overlap
  // trivial.
  ConfCond trivial = confCond(ns, {rule("1", f("f", {m("X")}), c("a")), rule("2", f("f", {c("b")}), c("a"))});
  EXPECT_EQ(trivial.verdict, Result::YES);
  EXPECT_EQ(trivial.criterion, Criterion::TrivialOverlapping);
  EXPECT_EQ(trivial.pairs->all(ns).size(), 1u);
  EXPECT_TRUE(triv(ns, {}, trivial.pairs->all(ns)));
}

TEST_F(ConfCondTest, DevelopmentClosedAndNothing) {
  NameSupply ns;
  // The pair b / f(c): one development of f(c) gives b.
  ConfCond closed = confCond(ns, {rule("1", f("f", {c("a")}), c("b")), rule("2", c("a"), c("c")),
                              rule("3", f("f", {c("c")}), c("b"))});
  EXPECT_EQ(closed.verdict, Result::YES);
  EXPECT_EQ(closed.criterion, Criterion::DevelopmentClosedness);

  // Without rule 3, `f(c)` is stuck and the pair b / `f(c)` stays open, giving NO.
  ConfCond open = confCond(ns, {rule("1", f("f", {c("a")}), c("b")), rule("2", c("a"), c("c"))});
  EXPECT_EQ(open.verdict, Result::NO);
  EXPECT_EQ(open.criterion, std::nullopt);
  EXPECT_EQ(open.pairs->all(ns).size(), 1u);
}

}  // namespace
}  // namespace drim

namespace drim {
namespace {
using namespace test;

TEST(CheckableForm, PatternsWithOneArityEach) {
  const Sig sig{{"f", mkArrow({mkB("t")}, mkB("t"))}, {"lam", mkArrow({mkArrow({mkB("t")}, mkB("t"))}, mkB("t"))}};
  using K = FormFault::Kind;
  struct Case {
    Tm lhs, rhs;
    std::optional<K> fault;
    Name name;  // the name the fault is about
  };
  const Tm pat = f("lam", {lam("x", m("F", {v("x")}))});
  const std::vector<Case> cases = {
      {pat, m("F", {c("a")}), std::nullopt, ""},
      {pat, f("lam", {m("F")}), std::nullopt, ""},  // bare on the right: the whole abstraction
      {pat, m("F", {c("a"), c("a")}), K::MetaArity, "F"},
      {pat, m("G"), K::RightOnly, "G"},
      {f("f", {m("F", {c("a")})}), c("a"), K::MetaArgument, "F"},
      {f("lam", {lam("x", m("F", {v("x"), v("x")}))}), c("a"), K::MetaArgumentTwice, "F"},
      {f("f", {v("y")}), c("a"), K::FreeVariable, "y"},
      {m("F", {}), c("a"), K::NotHeaded, ""},
      {f("f", {}), c("a"), K::SymbolArity, "f"},                        // declared with one argument
      {f("g", {c("a")}), f("g", {c("a"), c("a")}), K::SymbolArity, "g"},  // used with two numbers
      // x' and xd would be one name once the rule is renamed apart
      {f("lam", {lam("x'", f("lam", {lam("xd", m("F", {v("x'"), v("xd")}))}))}), c("a"), K::PrimesMerge, "x'"},
      // a rewrite step would remove the final %; inside a name it stays
      {f("f", {m("X%")}), c("a"), K::MarkedMeta, "X%"},
      {f("lam", {lam("x", m("G%", {v("x")}))}), m("G%", {c("a")}), K::MarkedMeta, "G%"},
      {f("f", {m("X%Y")}), m("X%Y"), std::nullopt, ""},
  };
  for (const Case& k : cases) {
    // The tested rule is placed after a harmless rule 7, so a fault labelled "8" proves it was
    // found in the right rule.
    const NRules rs{rule("7", c("b"), c("b")), rule("8", k.lhs, k.rhs)};
    const std::optional<FormFault> fault = formFault(rs, sig);
    // `checkableForm` must agree with the absence of a fault in every case.
    EXPECT_EQ(checkableForm(rs, sig), !k.fault);
    ASSERT_EQ(fault.has_value(), k.fault.has_value());
    if (!fault) continue;
    EXPECT_EQ(fault->kind, *k.fault);
    EXPECT_EQ(fault->label, "8");
    EXPECT_EQ(fault->name, k.name);
  }
  const FormFault arity = *formFault({rule("1", f("f", {}), c("a"))}, sig);
  // `f` is declared with one argument but used with none: have 0, want 1, declared.
  EXPECT_EQ(std::tuple(arity.have, arity.want, arity.declared), std::tuple(0u, 1u, true));
}

TEST(Non2ndFault, TheRuleAndTheAbstraction) {
  NameSupply ns;
  const Tm abs = lam("x", v("x"));
  const NRules rs{rule("1", c("a"), c("b")), rule("2", f("g", {m("M")}), f("g", {m("M", {abs})}))};
  const std::optional<FormFault> fault = non2ndFault(ns, rs);
  ASSERT_TRUE(fault);
  // The fault names rule 2, the meta-variable `M`, and the abstraction it is applied to; without
  // rule 2 there is no fault.
  EXPECT_EQ(std::tuple(fault->kind, fault->label, fault->name), std::tuple(FormFault::Kind::MetaOnAbstraction, Name("2"), Name("M")));
  EXPECT_EQ(fault->term, abs);
  EXPECT_FALSE(non2ndFault(ns, {rs[0]}));
}

TEST(VerifiedUnifier, RealUnifiersOnly) {
  NameSupply ns;
  const Tm s = f("w", {m("R"), m("S")});
  const Tm t = f("w", {m("K"), f("s", {m("K")})});
  // Under `K := R` and `S := s(R)`, both terms become `w(R, s(R))`.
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
  // A free variable in a binding is accepted only when it is listed as a free variable of the
  // rules.
  EXPECT_TRUE(verifiedUnifier(ns, m("F"), v("u"), {{"F", v("u")}}, {"u"}));
  // failures and postponed pairs never verify
  EXPECT_FALSE(verifiedUnifier(ns, s, t, {{"FAIL", v("no")}}, {}));
  EXPECT_FALSE(verifiedUnifier(ns, s, t, {{"%FLEX1", mkFlex(m("R"), m("K"))}}, {}));
}

}  // namespace
}  // namespace drim
