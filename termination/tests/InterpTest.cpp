/*
 * Checks two parts of the higher-order polynomial interpretation. The first is masks: which
 * argument positions of which symbols hold an abstraction or an applied metavariable. The second
 * is building interpretations from them: exponent vectors, coefficient names drawn from a
 * NameSupply counter, parametric polynomials per symbol, and polynomials for meta terms under a
 * chosen model. Masks feed mkPoly and filModel, which drop the masked positions; selModel then
 * supplies the model used by interp. The last test checks that both the mask walk and interp raise
 * Error past the term depth bound rather than recursing without limit.
 */
#include <gtest/gtest.h>

#include "model/Depth.h"
#include "termination/Interp.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {
const Ty o = b("o");  // the one base type of these systems
}  // namespace

// Masks are pairs of a symbol and a 1-based argument position. Without a given pair, a position is
// masked when it holds an abstraction or a metavariable with arguments. A bare metavariable gives
// no mask. With a pair given, an abstraction yields exactly that pair, and anything else yields
// nothing.
TEST(Masks, AbstractionsAndAppliedMetaVariables) {
  struct Case {
    Tm t;
    Masks want;
  };
  const Case cases[] = {
      {f("f", {mkAbs("x", m("F", {v("x")}))}), {{"f", 1}}},
      {f("g", {m("F")}), {}},
      {f("h", {m("F", {f("a")})}), {{"h", 1}}},
      {v("x"), {}},
      // the context of an application is dropped; arguments of M are looked into
      {f("f", {f("g", {mkAbs("x", m("F", {v("x")}))}), m("G", {f("k", {mkAbs("y", v("y"))})})}),
       {{"g", 1}, {"f", 2}, {"k", 1}}},
      // an abstraction below an abstraction masks once
      {f("f", {f("c"), mkAbs("x", mkAbs("y", v("x")))}), {{"f", 2}}},
  };
  for (const auto& c : cases) EXPECT_EQ(mask(std::nullopt, c.t), c.want);
  EXPECT_EQ(mask(std::make_pair(std::string("f"), 3), mkAbs("x", v("x"))), (Masks{{"f", 3}}));
  EXPECT_EQ(mask(std::make_pair(std::string("f"), 3), m("F")), Masks{});
  EXPECT_EQ(mask(std::make_pair(std::string("f"), 3), f("c")), Masks{});
}

// cm lists the left side's masks and then the right side's, keeping duplicates such as f at
// position 1 twice. computeMasks groups them by symbol without duplicates, across all rules.
// maskArgs looks at one term only.
TEST(Masks, RulesAndGrouping) {
  NRule r = rule("1", f("f", {mkAbs("x", m("F", {v("x")})), m("G", {f("a")})}),
                 f("g", {mkAbs("y", m("F", {v("y")})), f("f", {mkAbs("z", v("z")), f("a")})}));
  EXPECT_EQ(cm(r), (Masks{{"f", 1}, {"f", 2}, {"g", 1}, {"f", 1}}));
  EXPECT_EQ(computeMasks({r, r}), (GroupedMasks{{"f", {1, 2}}, {"g", {1}}}));
  EXPECT_EQ(maskArgs(r.rule.rhs), (GroupedMasks{{"g", {1}}, {"f", {1}}}));
  EXPECT_EQ(errorOf([] { mask(std::nullopt, f("f", {mkFlex(m("F"), m("G"))})); }),
            "mask: a postponed flex-flex pair has no masks");
}

// mkVars_(n, masked) gives one unit vector per unmasked 1-based position, followed by the zero
// vector. With n = 3 and masks 3 and 1, only position 2 remains. correct(n, ps) maps position p to
// n + 1 - p, so 1 goes to 3. A position outside 1 to n raises an error through trustLookup.
TEST(Interp, ExponentVectors) {
  EXPECT_EQ(mkVars_(3, {}), (std::vector<Exps>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}));
  EXPECT_EQ(mkVars_(3, {2}), (std::vector<Exps>{{1, 0, 0}, {0, 0, 1}, {0, 0, 0}}));
  EXPECT_EQ(mkVars_(3, {3, 1}), (std::vector<Exps>{{0, 1, 0}, {0, 0, 0}}));
  EXPECT_EQ(mkVars_(0, {}), (std::vector<Exps>{{}}));
  EXPECT_EQ(correct(3, {1, 2, 3}), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(errorOf([] { correct(2, {3}); }), "trustLookup: no 3 in correct");
  EXPECT_EQ(errorOf([] { correct(2, {-1}); }), "trustLookup: no -1 in correct");
  std::vector<std::pair<std::string, int>> al{{"a", 1}, {"b", 2}, {"a", 3}};
  // trustLookup returns the first match for a repeated key. Its error message quotes a string key
  // with escapes.
  EXPECT_EQ(trustLookup(std::string("a"), al, "here"), 1);
  EXPECT_EQ(errorOf([&] { trustLookup(std::string("q\""), al, "here"); }),
            "trustLookup: no \"q\\\"\" in here");
}

// A name is the prefix followed by the counter, and the counter then advances. From 98, the next
// value yields "-1" and counting resumes at 0.
TEST(Interp, CoefficientNamesFromTheCounter) {
  NameSupply ns;
  ns.set(0);
  EXPECT_EQ(xxNewCoff(ns, "a"), "a0");
  EXPECT_EQ(xxNewCoff(ns, "a"), "a1");
  ns.set(98);
  EXPECT_EQ(xxNewCoff(ns, "a"), "a98");
  EXPECT_EQ(xxNewCoff(ns, "a"), "a-1");  // the hundredth name after a reset
  EXPECT_EQ(xxNewCoff(ns, "a"), "a0");
}

// mkPoly always draws arity + 1 names. With position 1 masked, the monomial for the first variable
// is gone, and the remaining names shift as the existing comment shows.
TEST(Interp, ParametricPolynomials) {
  NameSupply ns;
  ns.set(0);
  auto [p, names] = mkPoly(ns, "f", 2, {});
  EXPECT_EQ(showpoly(p), "a0x+a1y+a2");
  EXPECT_EQ(names, (Names{"a0", "a1", "a2"}));
  auto [q, qnames] = mkPoly(ns, "f", 2, {1});
  // position 1 masked: a3 stands at the second variable, a5 is drawn but unused
  EXPECT_EQ(showpoly(q), "a3y+a4");
  EXPECT_EQ(qnames, (Names{"a3", "a4", "a5"}));
  EXPECT_EQ(q, (Poly{{mkEV("a3"), {0, 1}}, {mkEV("a4"), {0, 0}}}));
  EXPECT_EQ(errorOf([&] { mkPoly(ns, "f", 1, {2}); }), "trustLookup: no 2 in correct");
}

// Names are drawn in signature order. f takes a0 to a2 and c takes a3. g takes a4 and a5, but its
// only position is masked, so g(x) shows just a4.
TEST(Interp, ModelOfASignature) {
  NameSupply ns;
  Sig sig{{"f", mkArrow({o, o}, o)}, {"c", o}, {"g", mkArrow({mkArrow({o}, o)}, o)}};
  ns.set(0);
  // masks of undeclared symbols are ignored
  Model model = filModel(ns, sig, {{"g", {1}}, {"zz", {1}}});
  EXPECT_EQ(coffs(model), (Names{"a0", "a1", "a2", "a3", "a4", "a5"}));
  SelModel sel = selModel(model);
  ASSERT_EQ(sel.size(), 3u);
  EXPECT_EQ(sel[1].first, "c");
  EXPECT_EQ(showModel(sig, sel), "f(x,y)=a0x+a1y+a2, c=a3, g(x)=a4");
  EXPECT_EQ(showModel(sig, {}), "");
  // the arity comes from the signature; a symbol missing there has none
  EXPECT_EQ(showModel({}, {sel[0]}), "f=a0x+a1y+a2");
  // A symbol with 19 arguments outruns the 18 formal variable names, so the 19th is printed as _0.
  // Its coefficient a18 and the constant a19 end the text.
  Sig wide{{"k", mkArrow(std::vector<Ty>(19, o), o)}};
  ns.set(0);
  std::string text = showModel(wide, selModel(filModel(ns, wide, {})));
  EXPECT_EQ(text.substr(0, 40), "k(x,y,z,u,v,w,i,j,p,q,r,s,t,e,d,a,b,c)=a");
  EXPECT_EQ(text.substr(text.size() - 19), "a16b+a17c+a18_0+a19");
}

// Metavariables are numbered by their position in the first argument. The abstraction's bound x
// stands for F, giving a0x + a1. An unknown symbol such as zz, or an unknown variable such as y,
// contributes nothing, so f of it leaves only the constant a1.
TEST(Interp, MetaTerms) {
  SelModel model{{"f", {{mkEV("a0"), {1}}, {mkEV("a1"), {}}}},
                 {"c", {{mkEV("a2"), {}}}}};
  // f(x.F[x]) under f |-> a0 x1 + a1
  Poly p = interp({"F"}, model, f("f", {mkAbs("x", m("F", {v("x")}))}));
  EXPECT_EQ(showpoly(p), "a0x+a1");
  EXPECT_EQ(p, (Poly{{mkEV("a1"), {}}, {mkEV("a0"), {1}}}));
  // nested symbols, a second variable, an unknown symbol and an unknown variable
  Poly q = interp({"X", "Y"}, model, f("f", {f("f", {m("Y")})}));
  EXPECT_EQ(showpoly(q), "(a0*a0)y+((a0*a1)+a1)");
  EXPECT_EQ(showpoly(interp({"X"}, model, f("f", {f("zz", {m("X")})}))), "a1");
  EXPECT_EQ(showpoly(interp({"X"}, model, f("f", {v("y")}))), "a1");
  EXPECT_EQ(showpoly(interp({"X"}, model, v("X"))), "1x");
  EXPECT_EQ(showpoly(interp({"X"}, model, f("c"))), "a2");
  // a repeated symbol: the last entry counts
  SelModel twice = model;
  twice.push_back({"c", {{mkEC(7), {}}}});
  EXPECT_EQ(showpoly(interp({}, twice, f("c"))), "7");
  // interpPoly gives the polynomial before normalisation, together with the index assigned to each
  // metavariable name.
  auto [raw, idx] = interpPoly({"X", "Y"}, {}, m("Y"));
  EXPECT_EQ(raw, (Poly{{mkEC(1), {0, 1}}}));
  EXPECT_EQ(idx, (std::map<Name, int>{{"X", 0}, {"Y", 1}}));
  auto both = interp_({"X"}, model, f("f", {m("X")}));
  EXPECT_EQ(both.first, normalizePoly(both.second.first));
  // The message is plain, for standard error.
  EXPECT_EQ(errorOf([&] { interp({"X"}, model, f("f", {mkFlex(m("X"), m("Y"))})); }),
            "'inte' cannot interpret X<->Y");
}

// 20000 nested applications exceed the bound, so both interp and mask throw Error. Exactly
// kMaxTermDepth nestings are still accepted.
TEST(Interp, DeepTermsEndTheRunWithAnError) {
  Tm t = m("X");
  for (int i = 0; i < 20000; ++i) t = f("f", {t});
  SelModel model{{"f", {{mkEV("a0"), {1}}, {mkEV("a1"), {}}}}};
  EXPECT_THROW(interp({"X"}, model, t), Error);
  EXPECT_THROW(mask(std::nullopt, t), Error);
  // just within the bound is fine
  Tm u = m("X");
  for (int i = 0; i < kMaxTermDepth; ++i) u = f("f", {u});
  EXPECT_EQ(interp({"X"}, model, u).size(), 2u);
  EXPECT_TRUE(mask(std::nullopt, u).empty());
}
