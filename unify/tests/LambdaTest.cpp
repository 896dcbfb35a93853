// The lambda-term toolkit: names, substitution, beta, composition, flex helpers.
#include <gtest/gtest.h>

#include "model/NameSupply.h"
#include "model/CtorText.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"
#include "unify/Lambda.h"

using namespace drim;
using namespace drim::test;

TEST(Lambda, FreshNamesDrawTheCounter) {
  NameSupply ns;
  ns.set(0);
  EXPECT_EQ(xxNewO(ns, "x"), "x1");
  EXPECT_EQ(xxNewW(ns, "H"), W("H2"));
  ns.set(99);
  EXPECT_EQ(xxNewO(ns, "y"), "y0");
}

TEST(Lambda, FailureAndTrace) {
  EXPECT_EQ(ctorText(xxFail("boom")), "[(\"FAIL\",O \"boom\")]");
  EXPECT_EQ(xxtrace("ignored", 5), 5);
  EXPECT_EQ(unO(O("x")), "x");
  EXPECT_EQ(errorOf([] { unO(A(C("f"), {O("x")})); }), "unO's exception |C \"f\" :@ O \"x\"|");
}

TEST(Lambda, FreezeAndThaw) {
  Term t = L("x", A(W("F"), {O("x"), C("a"), W("G")}));
  Term frozen = gr(t);
  EXPECT_EQ(frozen, L("x", A(C("*F"), {O("x"), C("a"), C("*G")})));
  EXPECT_EQ(rg(frozen), t);
  EXPECT_EQ(rg(C("*")), W(""));
  EXPECT_EQ(rg(C("a*")), C("a*"));
  Term pair = mkPair(W("F"), W("G"));
  EXPECT_EQ(gr(pair).get(), pair.get());  // postponed pairs are left alone
  Term ground = A(C("f"), {O("x")});
  EXPECT_EQ(gr(ground).get(), ground.get());
}

TEST(Lambda, Lists) {
  std::vector<std::pair<std::string, int>> ps{{"a", 1}, {"b", 2}, {"a", 3}};
  EXPECT_EQ(assoc(std::string("a"), ps), 1);
  EXPECT_EQ(assoc(std::string("c"), ps), std::nullopt);
  auto sub = [](std::pair<int, int> p) { return p.first - p.second; };
  EXPECT_EQ(foldlN(sub, std::pair<int, std::vector<int>>(10, {1, 2, 3})), 4);
  EXPECT_EQ(foldlN(sub, std::pair<int, std::vector<int>>(10, {})), 10);
  EXPECT_TRUE(subset(std::vector<int>{}, std::vector<int>{1}));
  EXPECT_TRUE(subset(std::vector<int>{2, 2}, std::vector<int>{1, 2}));
  EXPECT_FALSE(supset(std::vector<int>{2}, std::vector<int>{1, 2}));
  EXPECT_EQ(del(0, std::vector<int>{1, 2, 3}), (std::vector<int>{2, 3}));
  EXPECT_EQ(del(2, std::vector<int>{1, 2, 3}), (std::vector<int>{1, 2}));
  EXPECT_THROW(del(3, std::vector<int>{1, 2, 3}), Error);
}

TEST(Lambda, Variables) {
  Term t = A(L("x", A(O("x"), {O("y"), W("M")})), {O("x"), L("y", W("N")), O("z")});
  EXPECT_EQ(fv(t), (Names{"y", "x", "z"}));
  EXPECT_EQ(bdv(t), (Names{"x", "y"}));
  EXPECT_EQ(fmv(t), (Names{"M", "N"}));
  EXPECT_EQ(fv(A(O("x"), {O("x")})), (Names{"x", "x"}));
  EXPECT_THROW(fv(mkPair(O("x"), O("y"))), Error);
  EXPECT_THROW(bdv(mkEnd()), Error);
  EXPECT_THROW(fmv(mkEnd()), Error);
}

TEST(Lambda, SubstvarRenamesACapturingBinder) {
  NameSupply ns;
  ns.set(6);
  // y is free in the substituted term and x in the body: y becomes y7
  EXPECT_EQ(substvar(ns, L("y", A(O("x"), {O("y")})), "x", O("y")), L("y7", A(O("y"), {O("y7")})));
  EXPECT_EQ(ns.value(), 7);
  // x bound here: unchanged, and nothing drawn
  Term bound = L("x", O("x"));
  EXPECT_EQ(substvar(ns, bound, "x", O("y")).get(), bound.get());
  // y not free in s: no renaming
  EXPECT_EQ(substvar(ns, L("y", A(O("x"), {O("y")})), "x", C("a")), L("y", A(C("a"), {O("y")})));
  // y free in s but x not in the body: no renaming
  EXPECT_EQ(substvar(ns, L("y", O("y")), "x", O("y")), L("y", O("y")));
  EXPECT_EQ(ns.value(), 7);
  EXPECT_EQ(rename(ns, "u", "x", A(O("x"), {L("x", O("x"))})), A(O("u"), {L("x", O("x"))}));
  EXPECT_THROW(substvar(ns, mkPair(O("x"), O("y")), "x", C("a")), Error);
}

TEST(Lambda, FreshBinderNamesCaptureNothing) {
  NameSupply ns;
  // y1 is taken by the body and y2 by the substituted term: the binder becomes y3
  ns.set(0);
  EXPECT_EQ(substvar(ns, L("y", A(O("x"), {O("y1")})), "x", A(O("y"), {O("y2")})),
            L("y3", A(A(O("y"), {O("y2")}), {O("y1")})));
  EXPECT_EQ(ns.value(), 3);
  // the same for a meta-variable, and for a name bound inside the body
  ns.set(0);
  EXPECT_EQ(subst(ns, L("y", A(W("M"), {L("y1", O("y1"))})), "M", O("y")),
            L("y2", A(O("y"), {L("y1", O("y1"))})));
}

TEST(Lambda, SubstvarDrawsInTreeOrder) {
  NameSupply ns;
  // both occurrences of the shared binder are renamed, left one first
  Term shared = L("y", A(O("x"), {O("y")}));
  ns.set(0);
  Term r = substvar(ns, A(C("f"), {shared, shared}), "x", O("y"));
  EXPECT_EQ(r, A(C("f"), {L("y1", A(O("y"), {O("y1")})), L("y2", A(O("y"), {O("y2")}))}));
}

TEST(Lambda, Beta) {
  NameSupply ns;
  EXPECT_EQ(ap(ns, L("x", A(C("f"), {O("x")})), C("a")), A(C("f"), {C("a")}));
  EXPECT_EQ(ap(ns, C("g"), C("a")), A(C("g"), {C("a")}));
  // the redex created by the substitution stays
  EXPECT_EQ(betaNF(ns, A(L("x", A(O("x"), {C("a")})), {L("y", O("y"))})), A(L("y", O("y")), {C("a")}));
  EXPECT_EQ(betaNF(ns, L("z", A(L("x", O("x")), {O("z")}))), L("z", O("z")));
  EXPECT_EQ(red(ns, L("x", L("y", A(C("f"), {O("x")}))), {C("a"), C("b")}), A(C("f"), {C("a")}));
  EXPECT_EQ(red(ns, W("F"), {C("a"), C("b")}), A(W("F"), {C("a"), C("b")}));
  EXPECT_EQ(red(ns, L("x", O("x")), {}), L("x", O("x")));
  Term nf = A(C("f"), {L("x", O("x")), C("a")});
  EXPECT_EQ(betaNF(ns, nf).get(), nf.get());
}

TEST(Lambda, SubstOfAMetaVariable) {
  NameSupply ns;
  Term t = L("y", A(W("M"), {O("y")}));
  ns.set(40);
  // y is free in s and M occurs in the body: y becomes y41, and no beta happens
  EXPECT_EQ(subst(ns, t, "M", L("z", O("y"))), L("y41", A(L("z", O("y")), {O("y41")})));
  EXPECT_EQ(subst(ns, t, "M", C("c")), L("y", A(C("c"), {O("y")})));
  EXPECT_EQ(subst(ns, t, "N", O("y")).get(), t.get());
  // the untouched argument is the same node in the result
  Term big = A(C("g"), {C("a"), L("u", O("u"))});
  Term r = subst(ns, A(C("f"), {big, W("M")}), "M", C("c"));
  EXPECT_EQ(std::get<TermApp>(std::get<TermApp>(r->v).fun->v).arg.get(), big.get());
  LSubst composed = composeAll(ns, {{"M", C("c")}, {"F", A(C("f"), {big, W("M")})}});
  EXPECT_EQ(std::get<TermApp>(std::get<TermApp>(composed[0].second->v).fun->v).arg.get(), big.get());
  EXPECT_EQ(ns.value(), 41);
  EXPECT_THROW(subst(ns, mkEnd(), "M", C("c")), Error);
}

TEST(Lambda, ComposeAll) {
  NameSupply ns;
  LSubst th{{"G", O("z")}, {"F", A(W("G"), {C("a")})}};
  EXPECT_EQ(ctorText(composeAll(ns, th)), ctorText(LSubst{{"F", A(O("z"), {C("a")})}, {"G", O("z")}}));
  // the failure pair is ordinary, postponed pairs come last
  Term flex = mkPair(W("F"), W("G"));
  LSubst failed{{"%FLEX3", flex}, {"FAIL", O("msg")}};
  EXPECT_EQ(ctorText(composeAll(ns, failed)), ctorText(LSubst{{"FAIL", O("msg")}, {"%FLEX3", flex}}));
  // a name bound twice keeps its older value
  LSubst twice{{"F", C("new")}, {"F", C("old")}};
  EXPECT_EQ(ctorText(composeAll(ns, twice)), ctorText(LSubst{{"F", C("old")}, {"F", C("old")}}));
  // each binding is followed by one beta pass
  LSubst beta{{"G", L("x", A(C("g"), {O("x")}))}, {"F", L("u", A(W("G"), {O("u")}))}};
  EXPECT_EQ(ctorText(composeAll(ns, beta)),
            ctorText(LSubst{{"F", L("u", A(C("g"), {O("u")}))}, {"G", L("x", A(C("g"), {O("x")}))}}));
  EXPECT_TRUE(composeAll(ns, {}).empty());
}

TEST(Lambda, CoAppliesBindingsInOrder) {
  NameSupply ns;
  LSubst acc{{"A", A(W("F"), {W("G")})}};
  LSubst th{{"F", W("G")}, {"G", C("c")}};
  EXPECT_EQ(ctorText(co(ns, th, acc)), ctorText(LSubst{{"A", A(C("c"), {C("c")})}}));
  LSubst rev{{"G", C("c")}, {"F", W("G")}};
  EXPECT_EQ(ctorText(co(ns, rev, acc)), ctorText(LSubst{{"A", A(W("G"), {C("c")})}}));
  EXPECT_EQ(ctorText(co(ns, {}, acc)), ctorText(acc));
}

TEST(Lambda, DevarAndOccurs) {
  NameSupply ns;
  LSubst th{{"F", L("x", A(W("G"), {O("x")}))}, {"G", L("y", A(C("g"), {O("y")}))}, {"F", C("shadowed")}};
  EXPECT_EQ(devar(ns, th, A(W("F"), {C("a")})), A(C("g"), {C("a")}));
  // only the head is dereferenced
  EXPECT_EQ(devar(ns, th, A(C("h"), {W("F")})), A(C("h"), {W("F")}));
  EXPECT_EQ(devar(ns, th, W("K")), W("K"));
  EXPECT_TRUE(occ("G", th, A(C("h"), {W("F")})));
  EXPECT_FALSE(occ("K", th, A(C("h"), {W("F")})));
  EXPECT_TRUE(occ("K", th, L("x", W("K"))));
  EXPECT_FALSE(occ("K", th, mkPair(W("K"), W("K"))));
}

TEST(Lambda, ArgumentNames) {
  EXPECT_EQ(mkvars(std::vector<int>(12)),
            (Names{"z1", "z2", "z3", "z4", "z5", "z6", "z7", "z8", "z9", "z:", "z;", "z<"}));
  EXPECT_TRUE(mkvars(Terms{}).empty());
  EXPECT_THROW(mkvarsN(300), Error);
}

TEST(Lambda, Eqsel) {
  Names zs{"z1", "z2", "z3"};
  Term a = C("a"), b = C("b"), c = C("c"), d = C("d");
  EXPECT_EQ(eqsel(zs, {a, b, c}, {c, a}), (Terms{O("z3"), O("z1")}));
  // d is missing: the walk stops although a is common
  EXPECT_EQ(eqsel(zs, {a, b, c}, {d, a}), Terms{});
  // the longer list is searched whichever side it is on
  EXPECT_EQ(eqsel(zs, {c, a}, {a, b, c}), (Terms{O("z3"), O("z1")}));
  // equal lengths: as is the long list
  EXPECT_EQ(eqsel({"z1", "z2"}, {a, b}, {b, a}), (Terms{O("z2"), O("z1")}));
  // repeats are used up one by one
  EXPECT_EQ(eqsel(zs, {a, a, b}, {a, a}), (Terms{O("z1"), O("z2")}));
}

TEST(Lambda, EqselBeyondTheNames) {
  // names run parallel to the short list here; a stands in long at index 2, beyond
  // the names, so each element is named by its own position in the short list
  EXPECT_EQ(eqsel({"z1", "z2"}, {C("a"), C("b")}, {C("b"), C("d"), C("a")}), (Terms{O("z1"), O("z2")}));
  EXPECT_EQ(eqsel({"z1", "z2"}, {C("a"), C("e")}, {C("b"), C("d"), C("a")}), (Terms{O("z1")}));
  // names shorter than both lists: the walk stops at the end of the names
  EXPECT_EQ(eqsel({"z1"}, {C("a"), C("b")}, {C("b"), C("d"), C("a")}), (Terms{O("z1")}));
  EXPECT_EQ(eqsel({}, {C("a")}, {C("b"), C("a")}), Terms{});
}

TEST(Lambda, Discharge) {
  Term ab = A(C("a"), {C("b")});
  EXPECT_EQ(discharge({{ab, "z1"}, {C("a"), "z2"}}, A(C("g"), {ab})), A(C("g"), {O("z1")}));
  EXPECT_EQ(discharge({{C("a"), "z1"}, {C("a"), "z2"}}, L("x", A(C("g"), {C("a"), C("b")}))),
            L("x", A(C("g"), {O("z1"), C("b")})));
  Term untouched = A(C("g"), {C("b")});
  EXPECT_EQ(discharge({{C("a"), "z1"}}, untouched).get(), untouched.get());
  // below a binder of its name, x is another variable and stays; y is still the argument
  EXPECT_EQ(discharge({{O("x"), "z1"}, {O("y"), "z2"}}, A(C("g"), {O("x"), L("x", A(C("g"), {O("x"), O("y")}))})),
            A(C("g"), {O("z1"), L("x", A(C("g"), {O("x"), O("z2")}))}));
}

TEST(Lambda, HnfAbstAndExt) {
  EXPECT_EQ(hnf({"z1", "z2"}, W("H"), {O("z2")}), L("z1", L("z2", A(W("H"), {O("z2")}))));
  EXPECT_EQ(abst({}, C("a")), C("a"));
  EXPECT_EQ(abst({"u", "v"}, C("a")), L("u", L("v", C("a"))));
  EXPECT_EQ(ext({"u", "v"}, A(C("f"), {A(W("M"), {O("x")})})),
            A(C("f"), {A(W("M"), {O("u"), O("v"), O("x")})}));
  EXPECT_EQ(ext({"u"}, A(L("x", W("M")), {W("N")})), A(L("x", A(W("M"), {O("u")})), {A(W("N"), {O("u")})}));
  EXPECT_EQ(ext({"u"}, mkPair(W("M"), C("a"))), mkPair(A(W("M"), {O("u")}), C("a")));
  Term t = A(C("f"), {W("M")});
  EXPECT_EQ(ext({}, t).get(), t.get());
}

TEST(Lambda, Subterms) {
  Term fx = A(C("f"), {O("x")});
  EXPECT_EQ(subterms(fx), (Terms{fx, C("f"), O("x")}));
  EXPECT_EQ(strict_subterms(L("y", fx)), (Terms{fx, C("f"), O("x")}));
  EXPECT_EQ(subterms(mkPair(O("a"), mkEnd())), (Terms{mkPair(O("a"), mkEnd()), O("a"), mkEnd()}));
  EXPECT_TRUE(isStrictSubterm(O("x"), fx));
  EXPECT_FALSE(isStrictSubterm(fx, fx));
  EXPECT_FALSE(global_restriction("F", {fx}, "G", {O("x")}));
  EXPECT_FALSE(global_restriction("F", {O("x")}, "G", {fx}));
  EXPECT_TRUE(global_restriction("F", {fx}, "G", {fx, O("y")}));
  EXPECT_TRUE(global_restriction("F", {}, "G", {fx}));
  EXPECT_TRUE(local_restriction(W("F"), {}));
  EXPECT_FALSE(local_restriction(W("F"), {O("x")}));
}

TEST(Lambda, SidesAndFlexNames) {
  EXPECT_EQ(whichSide(Side::FR), 'L');
  EXPECT_EQ(whichSide(Side::RF), 'R');
  EXPECT_EQ(sideOf("RF"), Side::RF);
  EXPECT_EQ(whichSide("FR"), 'L');
  EXPECT_EQ(whichSide("RF"), 'R');
  EXPECT_THROW(whichSide("FF"), Error);
  EXPECT_TRUE(flexSymbol("%FLEX3"));
  EXPECT_FALSE(flexSymbol(""));
  EXPECT_FALSE(flexSymbol("F%"));
}

TEST(Lambda, SharedValuesStayPolynomial) {
  NameSupply ns;
  // F1 = g(F2, F2), F2 = g(F3, F3), ...: the composed tree doubles with each name
  const int n = 100;
  auto name = [](int i) {
    std::string s = std::to_string(i);
    s.insert(s.begin(), 'F');
    return s;
  };
  LSubst th;
  for (int i = n - 1; i >= 1; --i) {
    Term next = W(name(i + 1));
    th.emplace_back(name(i), A(C("g"), {next, next}));
  }
  th.emplace_back(name(n), L("x", A(O("x"), {C("c")})));
  LSubst out = composeAll(ns, th);
  ASSERT_EQ(out.size(), static_cast<size_t>(n));
  EXPECT_EQ(out[0].first, name(n));
  EXPECT_EQ(out[1].first, "F1");
  Term g = out[1].second;
  int depth = 0;
  while (auto a = std::get_if<TermApp>(&g->v)) {
    auto f = std::get_if<TermApp>(&a->fun->v);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->arg.get(), a->arg.get());  // both arguments share one node
    g = a->arg;
    ++depth;
  }
  EXPECT_EQ(depth, n - 1);
  EXPECT_TRUE(occ(name(n), th, W("F1")));
  EXPECT_FALSE(occ("K", th, W("F1")));
}

TEST(Lambda, DeepTermsEndTheRunWithAMessage) {
  NameSupply ns;
  Term t = C("a");
  for (int i = 0; i < 100000; ++i) t = A(C("f"), {t});
  EXPECT_THROW(betaNF(ns, t), Error);
  EXPECT_THROW(subst(ns, t, "M", C("b")), Error);
  EXPECT_THROW(fv(t), Error);
  // tear the chain down iteratively: the default destructor would recurse as deep
  while (auto a = std::get_if<TermApp>(&t->v)) {
    Term next = a->arg;
    t = next;
  }
}

TEST(Lambda, ToMetaSubstitution) {
  LSubst th{{"F", L("z1", A(C("f"), {O("z1"), A(W("G"), {C("a")})}))}, {"FAIL", O("msg")}};
  MSubst expected{{"F", mkAbs("z1", mkFun("f", {mkV("z1"), mkMeta("G", {mkFun("a", {})})}))}, {"FAIL", mkV("msg")}};
  EXPECT_EQ(ctorText(ltermsubTOmetasub(th)), ctorText(expected));
}
