// Positions, renaming, substitution, alpha-equivalence and matching.
#include <gtest/gtest.h>

#include "core/Subst.h"
#include "model/CtorText.h"
#include "model/Print.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {
using Ps = std::vector<Position>;
// f(x.g(V x, M[h(V x)]), V y)
Tm sample() { return f("f", {lam("x", f("g", {v("x"), m("M", {f("h", {v("x")})})})), v("y")}); }
}  // namespace

TEST(Subst, Positions) {
  EXPECT_EQ(pos(sample()), (Ps{{}, {1}, {1, 1}, {1, 1, 1}, {1, 1, 2}, {1, 1, 2, 1}, {1, 1, 2, 1, 1}, {2}}));
  EXPECT_EQ(nonVar_pos(sample()), (Ps{{}, {1}, {1, 1}, {1, 1, 2, 1}}));
  EXPECT_EQ(nonVar_nonBinder_pos(sample()), (Ps{{}, {1, 1}, {1, 1, 2, 1}}));
  EXPECT_EQ(pos(v("x")), (Ps{{}}));
  EXPECT_EQ(nonVar_pos(m("M")), Ps{});
  EXPECT_THROW(pos(f("f", {mkFlex(v("x"), v("y"))})), Error);
  EXPECT_THROW(nonVar_pos(mkFlex(v("x"), v("y"))), Error);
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
  MSubst th{{"%FLEX1", mkFlex(m("A"), m("B"))}, {"FAIL", v("msg")}, {"M", f("a")}, {"%odd", f("c")}};
  EXPECT_EQ(domain(th), (std::vector<Name>{"FAIL", "M"}));
  EXPECT_EQ(codomain(th), (Tms{v("msg"), f("a")}));
  EXPECT_EQ(getFlexpairs(th), (TmPairs{{m("A"), m("B")}}));
}

TEST(Subst, MsubstvarRenamesACapturingBinder) {
  NameSupply ns;
  ns.set(6);
  EXPECT_EQ(msubstvar(ns, lam("x", f("f", {v("x"), v("y")})), {{"y", v("x")}}), lam("x7", f("f", {v("x7"), v("x")})));
  EXPECT_EQ(ns.value(), 7);
  // No draw when the binder is not free in the values, or no key is free below it.
  EXPECT_EQ(msubstvar(ns, lam("x", v("y")), {{"y", v("z")}}), lam("x", v("z")));
  EXPECT_EQ(msubstvar(ns, lam("x", v("x")), {{"y", v("x")}}), lam("x", v("x")));
  EXPECT_EQ(ns.value(), 7);
}

TEST(Subst, MsubstvarKeepsShadowedKeysOnly) {
  NameSupply ns;
  // The binder x shadows its own key; y is still replaced below it.
  EXPECT_EQ(msubstvar(ns, lam("x", f("f", {v("x"), v("y")})), {{"x", v("z")}, {"y", v("w")}}),
            lam("x", f("f", {v("x"), v("w")})));
  Tm t = lam("x", f("f", {v("x")}));
  EXPECT_EQ(msubstvar(ns, t, {{"x", v("z")}}).get(), t.get());  // unchanged terms are shared
  ns.set(0);
  EXPECT_EQ(msubstvar(ns, lam("x", v("y")), {{"x", v("a")}, {"y", v("x")}}), lam("x1", v("x")));
}

TEST(Subst, MsubstvarLooksUpEveryPairAndRefusesFlex) {
  NameSupply ns;
  EXPECT_EQ(msubstvar(ns, f("f", {v("%a"), m("M", {v("y")})}), {{"%a", f("c")}, {"y", f("d")}}),
            f("f", {f("c"), m("M", {f("d")})}));
  EXPECT_THROW(msubstvar(ns, mkFlex(v("x"), v("y")), {{"x", v("z")}}), Error);
  // a drawn name that the body or a value holds is passed over: x1 and x2 are taken
  ns.set(0);
  EXPECT_EQ(msubstvar(ns, lam("x", f("f", {v("y"), v("x1")})), {{"y", f("g", {v("x"), v("x2")})}}),
            lam("x3", f("f", {f("g", {v("x"), v("x2")}), v("x1")})));
}

TEST(Subst, Mrename) {
  NameSupply ns;
  EXPECT_EQ(mrename(ns, "z", "x", f("f", {v("x"), lam("x", v("x"))})), f("f", {v("z"), lam("x", v("x"))}));
  ns.set(11);
  EXPECT_EQ(mrename(ns, "y", "x", lam("y", f("g", {v("x"), v("y")}))), lam("y12", f("g", {v("y"), v("y12")})));
}

TEST(Subst, MsubstInstantiatesAndReduces) {
  NameSupply ns;
  Tm a = f("a"), b = f("b");
  EXPECT_EQ(msubst(ns, m("M", {a, b}), {{"M", lam("x", lam("y", f("f", {v("y"), v("x")})))}}), f("f", {b, a}));
  EXPECT_EQ(msubst(ns, m("M", {a, b}), {{"M", lam("x", f("f", {v("x")}))}}), f("f", {a}));
  EXPECT_EQ(msubst(ns, m("M", {a, b}), {{"M", f("f", {f("c")})}}), f("f", {f("c")}));
  EXPECT_EQ(msubst(ns, m("M"), {{"M", lam("x", f("u"))}}), lam("x", f("u")));
  // Of two binders with one name, the inner one takes its argument.
  EXPECT_EQ(msubst(ns, m("M", {a, b}), {{"M", lam("x", lam("x", f("f", {v("x")})))}}), f("f", {b}));
  EXPECT_EQ(msubst(ns, m("N", {m("M")}), {{"M", f("c")}}), m("N", {f("c")}));
  // The arguments are substituted before they are plugged in; the value is not substituted again.
  EXPECT_EQ(msubst(ns, m("M", {m("N")}), {{"M", lam("x", f("g", {v("x"), m("N")}))}, {"N", f("n")}}),
            f("g", {f("n"), m("N")}));
  EXPECT_THROW(msubst(ns, mkFlex(v("x"), v("y")), {{"M", f("c")}}), Error);
}

TEST(Subst, MsubstRenamesBindersAboveSubstitutedMetaVariables) {
  NameSupply ns;
  ns.set(20);
  EXPECT_EQ(msubst(ns, lam("x", f("f", {v("x"), m("M")})), {{"M", v("x")}}), lam("x21", f("f", {v("x21"), v("x")})));
  // No meta-variable of the domain below: no draw.
  EXPECT_EQ(msubst(ns, lam("x", m("N")), {{"M", v("x")}}), lam("x", m("N")));
  EXPECT_EQ(ns.value(), 21);
  Tm t = lam("x", f("f", {m("N")}));
  EXPECT_EQ(msubst(ns, t, {{"M", f("c")}}).get(), t.get());
}

TEST(Subst, AlphaEquivalence) {
  NameSupply ns;
  EXPECT_TRUE(alphaEq(ns, lam("x", f("f", {v("x")})), lam("y", f("f", {v("y")}))));
  EXPECT_FALSE(alphaEq(ns, m("M", {f("a")}), m("N", {f("a")})));
  EXPECT_FALSE(alphaEq(ns, lam("x", v("x")), v("x")));
  EXPECT_FALSE(alphaEq(ns, mkFlex(v("x"), v("y")), mkFlex(v("x"), v("y"))));
  EXPECT_TRUE(alphaEq(ns, lam("x", lam("y", f("f", {v("x"), v("y")}))), lam("y", lam("x", f("f", {v("y"), v("x")})))));
  EXPECT_FALSE(alphaEq(ns, lam("x", lam("y", f("f", {v("x"), v("y")}))), lam("y", lam("x", f("f", {v("x"), v("y")})))));
}

// Chains of abstractions under one symbol: compared with every renaming in
// one pass where none can capture, and as before where one can.
TEST(Subst, AlphaEquivalenceAlongChains) {
  const auto lam1 = [](const Name& x, Tm body) { return f("lam", {lam(x, std::move(body))}); };
  struct Case {
    Tm s, t;
    bool equal;
    long draws;
  };
  const std::vector<Case> cases{
      {lam1("a", lam1("b", f("g", {v("a"), v("b")}))), lam1("c", lam1("d", f("g", {v("c"), v("d")}))), true, 0},
      {lam1("a", lam1("b", f("g", {v("a"), v("b")}))), lam1("c", lam1("d", f("g", {v("d"), v("c")}))), false, 0},
      // A binder of one name on both sides hides the renaming above it.
      {lam1("a", lam1("a", f("g", {v("a")}))), lam1("c", lam1("a", f("g", {v("a")}))), true, 0},
      {lam1("a", lam1("a", f("g", {v("a")}))), lam1("c", lam1("a", f("g", {v("c")}))), false, 0},
      {lam1("a", lam1("b", lam1("b", f("g", {v("a"), v("b")})))), lam1("c", lam1("d", lam1("b", f("g", {v("c"), v("b")})))),
       true, 0},
      // A right binder free on the left.
      {lam1("a", lam1("b", f("g", {v("a"), v("d")}))), lam1("d", lam1("e", f("g", {v("d"), v("d")}))), false, 0},
      // A right binder that a left binder below would capture: renamed apart, drawing.
      {lam1("a", lam1("b", lam1("c", f("g", {v("a"), v("c")})))), lam1("c", lam1("b", lam1("e", f("g", {v("c"), v("e")})))),
       true, 1},
  };
  for (const Case& k : cases) {
    NameSupply ns;
    EXPECT_EQ(alphaEq(ns, k.s, k.t), k.equal) << ctorText(k.s) << " / " << ctorText(k.t);
    EXPECT_EQ(alphaEquiv(k.s, k.t), k.equal) << ctorText(k.s) << " / " << ctorText(k.t);
    EXPECT_EQ(ns.drawn(), k.draws) << ctorText(k.s) << " / " << ctorText(k.t);
  }
}

TEST(Subst, AlphaEquivalenceIsSound) {
  NameSupply ns;
  // A free y on the left is not the bound y on the right.
  EXPECT_FALSE(alphaEq(ns, lam("x", f("f", {v("x"), v("y")})), lam("y", f("f", {v("y"), v("y")}))));
  // Argument lists of different lengths differ.
  EXPECT_FALSE(alphaEq(ns, f("f", {f("a")}), f("f", {f("a"), f("b")})));
  EXPECT_FALSE(alphaEq(ns, m("M", {f("a")}), m("M", {})));
}

// It takes no name supply: nothing is renamed.
TEST(Subst, AlphaEquivalenceWithoutFreshNames) {
  const Tm s = lam("x", lam("y", f("f", {v("x"), lam("z", v("y"))})));
  EXPECT_TRUE(alphaEquiv(s, lam("y", lam("x", f("f", {v("y"), lam("y", v("x"))})))));
  // The innermost binder of a name binds it.
  EXPECT_FALSE(alphaEquiv(s, lam("y", lam("x", f("f", {v("y"), lam("x", v("x"))})))));
  // Free names must agree; a free y is not a bound one.
  EXPECT_FALSE(alphaEquiv(lam("x", f("f", {v("x"), v("y")})), lam("y", f("f", {v("y"), v("y")}))));
  EXPECT_TRUE(alphaEquiv(f("f", {v("y")}), f("f", {v("y")})));
  EXPECT_FALSE(alphaEquiv(f("f", {f("a")}), f("f", {f("a"), f("b")})));
  // Shared below binders, compared as a graph.
  Tm wx = v("x"), wy = v("y");
  for (int i = 0; i < 40; ++i) wx = f("p", {wx, wx}), wy = f("p", {wy, wy});
  EXPECT_TRUE(alphaEquiv(lam("x", lam("z", wx)), lam("y", lam("z", wy))));
  EXPECT_FALSE(alphaEquiv(lam("x", lam("x", wx)), lam("y", lam("z", wy))));
}

// Terms small as graphs and huge as trees: no binder below the renamed one,
// so they are compared as graphs.
TEST(Subst, AlphaEquivalenceOfSharedTerms) {
  NameSupply ns;
  auto wide = [](const Tm& leaf, const Tm& last) {
    Tm t = leaf;
    for (int i = 0; i < 40; ++i) t = f("p", {t, t});  // 2^41 - 1 nodes as a tree
    return f("q", {t, last});
  };
  EXPECT_TRUE(alphaEq(ns, lam("x", wide(v("x"), c("a"))), lam("y", wide(v("y"), c("a")))));
  EXPECT_FALSE(alphaEq(ns, lam("x", wide(v("x"), c("a"))), lam("y", wide(v("y"), c("b")))));
  // A free y on the left is caught.
  EXPECT_FALSE(alphaEq(ns, lam("x", wide(v("x"), v("y"))), lam("y", wide(v("y"), v("y")))));
}

// A term with binders, small as a graph and huge as a tree, is substituted
// as a graph. A shared subterm whose substitution renames a binder is
// substituted at each occurrence, drawing a name each time.
TEST(Subst, SubstitutionKeepsSharing) {
  NameSupply ns;
  auto doubled = [](const Tm& leaf) {
    Tm t = leaf;
    for (int i = 0; i < 40; ++i) t = f("k", {lam("y", t), t});  // a tree of 2^41 - 1 nodes and more
    return t;
  };
  const Tm t = doubled(f("g", {v("x"), m("M", {v("y")})}));
  const Tm renamed = msubstvar(ns, t, {{"x", v("z")}});
  const Tm expected = doubled(f("g", {v("z"), m("M", {v("y")})}));
  EXPECT_EQ(renamed->shape, expected->shape);
  EXPECT_EQ(renamed->height, expected->height);
  const Tm instantiated = msubst(ns, t, {{"M", lam("u", f("h", {v("u")}))}});
  EXPECT_EQ(instantiated->shape, doubled(f("g", {v("x"), f("h", {v("y")})}))->shape);
  EXPECT_EQ(ns.value(), 0);
  const Tm shared = lam("y", f("g", {v("x"), v("y")}));
  ns.set(10);
  EXPECT_EQ(msubstvar(ns, f("k", {shared, shared}), {{"x", v("y")}}),
            f("k", {lam("y11", f("g", {v("y"), v("y11")})), lam("y12", f("g", {v("y"), v("y12")}))}));
}

TEST(Subst, AlphaWith) {
  NameSupply ns;
  EXPECT_TRUE(alphaWith(ns, {"f", "g"}, f("f", {f("a")}), f("g", {f("a")})));
  EXPECT_FALSE(alphaEq(ns, f("f", {f("a")}), f("g", {f("a")})));
  EXPECT_FALSE(alphaWith(ns, {"f"}, f("f", {f("a")}), f("g", {f("a")})));
  EXPECT_TRUE(alphaWith(ns, {"a", "b"}, lam("x", f("h", {f("a")})), lam("y", f("h", {f("b")}))));
}

TEST(Subst, MatchingWrappers) {
  NameSupply ns;
  EXPECT_EQ(matchTm(ns, m("F"), f("g", {f("a")})), (MSubst{{"F", f("g", {f("a")})}}));
  EXPECT_EQ(showSubst(LogMode::Plain, matchTm(ns, m("F"), f("g", {f("a")}))), "F|-> g(a)");
  MSubst failed = matchTm(ns, f("f", {m("X")}), f("g", {f("a")}));
  ASSERT_FALSE(failed.empty());
  EXPECT_EQ(failed.front().first, "FAIL");
}
