// Meta-variable typing: look-up, collection, inference, head types.
#include <gtest/gtest.h>

#include "model/CtorText.h"
#include "model/Typing.h"

using namespace drim;

namespace {
Tm V(const Name& x) { return mkV(x); }
Tm F(const Name& f, Tms ts = {}) { return mkFun(f, std::move(ts)); }
Tm M(const Name& m, Tms ts = {}) { return mkMeta(m, std::move(ts)); }
Tm L(const Name& x, Tm b) { return mkAbs(x, std::move(b)); }
Ty B(const Name& b) { return mkB(b); }
Ty A(Tys as, Ty r) { return mkArrow(std::move(as), std::move(r)); }
NRule R(const Name& l, Tm a, Tm b) { return NRule{l, Rule{std::move(a), std::move(b)}}; }
std::string text(const Sig& s) { return ctorText(s); }
}  // namespace

TEST(Typing, LookupTakesTheFirstDeclaration) {
  Sig sig{{"f", B("a")}, {"f", B("b")}};
  EXPECT_EQ(lookupSig("f", sig), B("a"));
  EXPECT_EQ(typeOf("g", sig), mkUnknown());
}

TEST(Typing, ArityCountsArgumentTypes) {
  Sig sig{{"c", B("o")}, {"f", A({B("o"), B("o")}, B("o"))}};
  EXPECT_EQ(arity("c", sig), 0);
  EXPECT_EQ(arity("u", sig), 0);
  EXPECT_EQ(arity("f", sig), 2);
}

TEST(Typing, PickNRule) {
  NRules rs{R("1", F("a"), F("b")), R("2", F("c"), F("d")), R("2", F("e"), F("e"))};
  EXPECT_EQ(pickNRule("2", rs), rs[1]);
  EXPECT_THROW(pickNRule("3", rs), Error);
}

TEST(Typing, OccurAndWhichOccur) {
  EXPECT_TRUE(occur("M", L("x", F("f", {M("N", {M("M")})}))));
  EXPECT_FALSE(occur("M", F("f", {V("M")})));
  EXPECT_EQ(whichOccur("M", {F("f", {M("M")}), V("x"), M("M", {V("y")})}), (std::vector<int>{1, 3}));
}

TEST(Typing, OccurMvarSeesEtaExpandedForms) {
  EXPECT_TRUE(occurMvar("M", M("M")));
  EXPECT_TRUE(occurMvar("M", L("x", M("M", {V("x")}))));
  EXPECT_TRUE(occurMvar("M", L("x", L("y", M("M", {V("y")})))));
  EXPECT_FALSE(occurMvar("M", L("x", M("M", {V("y")}))));
  EXPECT_FALSE(occurMvar("M", M("M", {V("x")})));
  EXPECT_FALSE(occurMvar("M", M("N")));
  EXPECT_FALSE(occurMvar("M", F("f", {M("M")})));
}

TEST(Typing, CollectPassesTheContextThroughAbstractions) {
  Sig sig{{"f", A({B("a"), A({B("b")}, B("c"))}, B("d"))}};
  Sig got = collect(sig, std::nullopt, F("f", {M("M"), L("x", M("N", {V("x")}))}));
  EXPECT_EQ(got, (Sig{{"M", B("a")}, {"N", A({B("b")}, B("c"))}}));
  EXPECT_EQ(text(mvarSigTm(sig, M("M", {M("N")}))), "[\"M\" ::: Unknown,\"N\" ::: Unknown]");
}

TEST(Typing, MvarSigTmKeepsRepeatsAndMvarSigNRuleDropsThem) {
  Sig sig{{"g", A({B("o"), B("o")}, B("o"))}};
  Tm t = F("g", {M("X"), M("X")});
  EXPECT_EQ(mvarSigTm(sig, t).size(), 2u);
  NRules rs{R("1", t, M("X")), R("2", F("g", {M("Y"), M("X")}), M("Y"))};
  EXPECT_EQ(mvarSigNRule(sig, rs), (Sig{{"X", B("o")}, {"Y", B("o")}}));
}

TEST(Typing, CollectRefusesSurplusArguments) {
  Sig sig{{"f", A({B("o")}, B("o"))}};
  EXPECT_THROW(collect(sig, std::nullopt, F("f", {F("a"), M("M")})), Error);
  EXPECT_THROW(collect(sig, std::nullopt, F("g", {M("M")})), Error);
  EXPECT_THROW(collect(sig, std::nullopt, mkFlex(M("M"), V("x"))), Error);
}

TEST(Typing, InferMvarInFollowsFunctionApplicationsOnly) {
  Sig sig{{"f", A({B("a")}, B("o"))}, {"g", A({B("b")}, B("a"))}};
  EXPECT_EQ(inferMvarIn("M", sig, F("f", {F("g", {M("M")})})), B("b"));
  EXPECT_EQ(inferMvarIn("M", sig, F("f", {L("x", F("g", {M("M")}))})), mkUnknown());
  EXPECT_EQ(inferMvarIn("M", sig, M("N", {F("g", {M("M")})})), mkUnknown());
  EXPECT_EQ(inferMvarIn("M", sig, F("f", {L("x", M("M", {V("x")}))})), B("a"));
}

TEST(Typing, InferMvarPrefersLeftSidesAndEarlierRules) {
  Sig sig{{"f", A({B("a")}, B("o"))}, {"g", A({B("b")}, B("o"))}, {"h", A({B("c")}, B("o"))}};
  NRules rs{R("1", F("k"), F("f", {M("M")})), R("2", F("g", {M("M")}), F("h", {M("M")}))};
  EXPECT_EQ(inferMvar("M", rs, sig), B("a"));
  NRules rs2{R("1", F("h", {M("M")}), F("f", {M("M")}))};
  EXPECT_EQ(inferMvar("M", rs2, sig), B("c"));
  EXPECT_EQ(inferMvar("Z", rs, sig), mkUnknown());
}

TEST(Typing, TypeOfTmGivesTheHeadsResult) {
  Sig fsig{{"f", A({B("a")}, B("o"))}, {"c", B("k")}};
  Sig msig{{"M", A({B("a")}, B("m"))}};
  EXPECT_EQ(typeOfTm(F("f", {F("c")}), fsig, msig), B("o"));
  EXPECT_EQ(typeOfTm(F("c"), fsig, msig), B("k"));
  EXPECT_EQ(typeOfTm(F("u"), fsig, msig), mkUnknown());
  EXPECT_EQ(typeOfTm(M("M", {F("c")}), fsig, msig), B("m"));
  EXPECT_EQ(typeOfTm(L("x", V("x")), fsig, msig), mkUnknown());
  EXPECT_THROW(typeOfTm(V("x"), fsig, msig), Error);
}

TEST(Typing, IndexErrorSaysWhichArgumentAndWhy) {
  Sig sig{{"f", A({B("o")}, B("o"))}};
  auto message = [&](const Name& f, int i) {
    try {
      argTyAt(f, i, sig);
    } catch (const Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(argTyAt("f", 1, sig), B("o"));
  EXPECT_EQ(message("f", 2), "index error: argument 2 of f has no type, as f is declared with 1 argument type: (o -> o)");
  EXPECT_EQ(message("g", 1), "index error: argument 1 of g has no type, as g is not declared");
  EXPECT_EQ(argTyOf("h", 2, A({B("a"), B("b")}, B("c"))), B("b"));
}
