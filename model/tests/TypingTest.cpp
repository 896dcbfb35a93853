// Meta-variable typing: look-up, collection, inference, head types.
#include <gtest/gtest.h>

#include "model/CtorText.h"
#include "model/Typing.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

// The first declaration of a name wins, and an absent name gives the unknown type. IndexedSig
// answers the same way.
TEST(Typing, LookupTakesTheFirstDeclaration) {
  Sig sig{{"f", b("a")}, {"f", b("b")}};
  EXPECT_EQ(lookupSig("f", sig), b("a"));
  EXPECT_EQ(lookupSig("g", sig), mkUnknown());
  const IndexedSig indexed(sig);
  EXPECT_EQ(lookupSig("f", indexed), b("a"));
  EXPECT_EQ(lookupSig("g", indexed), mkUnknown());
}

// Arity is the number of argument types, so a base-typed name and an undeclared name both give 0.
TEST(Typing, ArityCountsArgumentTypes) {
  Sig sig{{"c", b("o")}, {"f", arr({b("o"), b("o")}, b("o"))}};
  EXPECT_EQ(arity("c", sig), 0);
  EXPECT_EQ(arity("u", sig), 0);
  EXPECT_EQ(arity("f", sig), 2);
}

// pickNRule returns the first rule with the label and throws Error when no rule has it.
TEST(Typing, PickNRule) {
  NRules rs{rule("1", f("a"), f("b")), rule("2", f("c"), f("d")), rule("2", f("e"), f("e"))};
  EXPECT_EQ(pickNRule("2", rs), rs[1]);
  EXPECT_THROW(pickNRule("3", rs), Error);
}

// occur looks for meta-variable names only, through abstractions and meta-variable arguments, so
// the object variable M does not count. whichOccur gives the positions from 1.
TEST(Typing, OccurAndWhichOccur) {
  EXPECT_TRUE(occur("M", lam("x", f("f", {m("N", {m("M")})}))));
  EXPECT_FALSE(occur("M", f("f", {v("M")})));
  EXPECT_EQ(whichOccur("M", {f("f", {m("M")}), v("x"), m("M", {v("y")})}), (std::vector<int>{1, 3}));
}

// M counts bare, or under abstractions when it is applied to the innermost bound variable, as
// λx.M(x) and λx.λy.M(y) show. M applied to a variable no abstraction binds, inside a function, or
// a different meta-variable, does not count.
TEST(Typing, OccurMvarSeesEtaExpandedForms) {
  EXPECT_TRUE(occurMvar("M", m("M")));
  EXPECT_TRUE(occurMvar("M", lam("x", m("M", {v("x")}))));
  EXPECT_TRUE(occurMvar("M", lam("x", lam("y", m("M", {v("y")})))));
  EXPECT_FALSE(occurMvar("M", lam("x", m("M", {v("y")}))));
  EXPECT_FALSE(occurMvar("M", m("M", {v("x")})));
  EXPECT_FALSE(occurMvar("M", m("N")));
  EXPECT_FALSE(occurMvar("M", f("f", {m("M")})));
}

// Each meta-variable gets the argument type of its place in f. N sits under the binder x, so it
// gets the whole arrow b -> c. A meta-variable nested in another one gets Unknown, as ctorText
// shows, and mvarSigTm over an IndexedSig gives what collect gives with no context.
TEST(Typing, CollectPassesTheContextThroughAbstractions) {
  Sig sig{{"f", arr({b("a"), arr({b("b")}, b("c"))}, b("d"))}};
  Sig got = collect(sig, std::nullopt, f("f", {m("M"), lam("x", m("N", {v("x")}))}));
  EXPECT_EQ(got, (Sig{{"M", b("a")}, {"N", arr({b("b")}, b("c"))}}));
  EXPECT_EQ(ctorText(mvarSigTm(sig, m("M", {m("N")}))), "[\"M\" ::: Unknown,\"N\" ::: Unknown]");
  EXPECT_EQ(mvarSigTm(IndexedSig(sig), f("f", {m("M"), lam("x", m("N", {v("x")}))})), got);
}

// mvarSigTm keeps one entry per occurrence, so X appears twice. mvarSigNRule keeps one entry per
// name across all rules, in the order first met.
TEST(Typing, MvarSigTmKeepsRepeatsAndMvarSigNRuleDropsThem) {
  Sig sig{{"g", arr({b("o"), b("o")}, b("o"))}};
  Tm t = f("g", {m("X"), m("X")});
  EXPECT_EQ(mvarSigTm(sig, t).size(), 2u);
  NRules rs{rule("1", t, m("X")), rule("2", f("g", {m("Y"), m("X")}), m("Y"))};
  EXPECT_EQ(mvarSigNRule(sig, rs), (Sig{{"X", b("o")}, {"Y", b("o")}}));
}

// collect throws for more arguments than declared, for an undeclared head and for a flex pair.
TEST(Typing, CollectRefusesSurplusArguments) {
  Sig sig{{"f", arr({b("o")}, b("o"))}};
  EXPECT_THROW(collect(sig, std::nullopt, f("f", {f("a"), m("M")})), Error);
  EXPECT_THROW(collect(sig, std::nullopt, f("g", {m("M")})), Error);
  EXPECT_THROW(collect(sig, std::nullopt, mkFlex(m("M"), v("x"))), Error);
}

// The type comes from the argument place of g inside f. Under an abstraction, or inside a
// meta-variable's argument, it is unknown, unless M stands eta-expanded directly in f's argument
// place, which gives a.
TEST(Typing, InferMvarInFollowsFunctionApplicationsOnly) {
  Sig sig{{"f", arr({b("a")}, b("o"))}, {"g", arr({b("b")}, b("a"))}};
  EXPECT_EQ(inferMvarIn("M", sig, f("f", {f("g", {m("M")})})), b("b"));
  EXPECT_EQ(inferMvarIn("M", sig, f("f", {lam("x", f("g", {m("M")}))})), mkUnknown());
  EXPECT_EQ(inferMvarIn("M", sig, m("N", {f("g", {m("M")})})), mkUnknown());
  EXPECT_EQ(inferMvarIn("M", sig, f("f", {lam("x", m("M", {v("x")}))})), b("a"));
}

// Rule 1's left side has no M, so its right side f(M) gives a before rule 2 is reached. In rs2 the
// left side h(M) gives c before the right side f(M), and a name that occurs nowhere gives Unknown.
TEST(Typing, InferMvarPrefersLeftSidesAndEarlierRules) {
  Sig sig{{"f", arr({b("a")}, b("o"))}, {"g", arr({b("b")}, b("o"))}, {"h", arr({b("c")}, b("o"))}};
  NRules rs{rule("1", f("k"), f("f", {m("M")})), rule("2", f("g", {m("M")}), f("h", {m("M")}))};
  EXPECT_EQ(inferMvar("M", rs, sig), b("a"));
  NRules rs2{rule("1", f("h", {m("M")}), f("f", {m("M")}))};
  EXPECT_EQ(inferMvar("M", rs2, sig), b("c"));
  EXPECT_EQ(inferMvar("Z", rs, sig), mkUnknown());
}

// typeOfTm gives the target type of the head, reading a meta-variable head from msig. An
// undeclared head or an abstraction gives Unknown, and a bare variable throws.
TEST(Typing, TypeOfTmGivesTheHeadsResult) {
  Sig fsig{{"f", arr({b("a")}, b("o"))}, {"c", b("k")}};
  Sig msig{{"M", arr({b("a")}, b("m"))}};
  EXPECT_EQ(typeOfTm(f("f", {f("c")}), fsig, msig), b("o"));
  EXPECT_EQ(typeOfTm(f("c"), fsig, msig), b("k"));
  EXPECT_EQ(typeOfTm(f("u"), fsig, msig), mkUnknown());
  EXPECT_EQ(typeOfTm(m("M", {f("c")}), fsig, msig), b("m"));
  EXPECT_EQ(typeOfTm(lam("x", v("x")), fsig, msig), mkUnknown());
  EXPECT_THROW(typeOfTm(v("x"), fsig, msig), Error);
  const IndexedSig indexed(fsig);
  EXPECT_EQ(typeOfTm(f("f", {f("c")}), indexed, msig), b("o"));
  EXPECT_EQ(typeOfTm(f("u"), indexed, msig), mkUnknown());
  EXPECT_EQ(typeOfTm(m("M", {f("c")}), indexed, msig), b("m"));
}

// Argument indices count from 1. The messages say how many argument types the symbol has, or that
// it is undeclared, and argTyOf reads the index from a type given directly.
TEST(Typing, IndexErrorSaysWhichArgumentAndWhy) {
  Sig sig{{"f", arr({b("o")}, b("o"))}};
  EXPECT_EQ(argTyAt("f", 1, sig), b("o"));
  EXPECT_EQ(errorOf([&] { argTyAt("f", 2, sig); }),
            "index error: argument 2 of f has no type, as f is declared with 1 argument type: (o -> o)");
  EXPECT_EQ(errorOf([&] { argTyAt("g", 1, sig); }),
            "index error: argument 1 of g has no type, as g is not declared");
  EXPECT_EQ(argTyOf("h", 2, arr({b("a"), b("b")}, b("c"))), b("b"));
}
