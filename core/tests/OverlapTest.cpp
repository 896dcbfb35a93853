#include "core/Overlap.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/ApForm.h"
#include "core/Rewrite.h"
#include "model/Ansi.h"
#include "model/Print.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

namespace drim {
namespace {

using namespace test;

TEST(Numbering, MarkersFollowTheCharacterCodes) {
  NRules rs;
  for (int i = 1; i <= 53; ++i) rs.push_back(rule(std::to_string(i), c("a"), c("b")));
  const NRules n = numbering(rs);
  EXPECT_EQ(n[0].label, "11");
  EXPECT_EQ(n[8].label, "99");
  EXPECT_EQ(n[9].label, ":10");
  EXPECT_EQ(n[10].label, ";11");
  EXPECT_EQ(n[52].label, "e53");
  EXPECT_EQ(n[52].rule, rs[52].rule);
  EXPECT_EQ(markeq({rule("1", c("a"), c("b"))})[0].label, "e1");
}

TEST(FvExt, RaisesEveryMetaVariableApplication) {
  const Tm t = f("f", {m("M", {c("a")}), lam("x", m("N")), v("y")});
  EXPECT_EQ(fvExt({"x", "y"}, t),
            f("f", {m("M", {c("a"), v("x"), v("y")}), lam("x", m("N", {v("x"), v("y")})), v("y")}));
  EXPECT_EQ(fvExt({}, t), t);
  EXPECT_THROW(fvExt({"x"}, mkFlex(m("M"), v("x"))), Error);
}

TEST(FvExt, ABareMetaVariableIsRaisedAsItsEtaLongForm) {
  // M takes one argument on the left; bare on the right it stands for x'. M[x'],
  // so the raised x comes after that argument, not in its place
  const Rule r{f("p", {lam("y'", m("M", {v("y'")}))}), f("f", {f("h", {m("M")})})};
  const Rule raised = fvExt({"x"}, r);
  EXPECT_EQ(raised.lhs, f("p", {lam("y'", m("M", {v("y'"), v("x")}))}));
  EXPECT_EQ(raised.rhs, f("f", {f("h", {lam("x'", m("M", {v("x'"), v("x")}))})}));
  // the new binders capture neither a raised name nor an argument's free name
  const Tm t = f("g", {m("K", {v("x'"), v("u")}), m("K", {v("x'")})});
  EXPECT_EQ(fvExt({"x''"}, t),
            f("g", {m("K", {v("x'"), v("u"), v("x''")}), lam("x'''", m("K", {v("x'"), v("x'''"), v("x''")}))}));
}

TEST(Only, TheSingleReductOrTheTwoTexts) {
  EXPECT_EQ(only({{c("a"), {"1"}}}), c("a"));
  EXPECT_EQ(errorOf([] { only({}); }), "only: cannot have EMPTY possibility");
  EXPECT_EQ(errorOf([] { only({{c("a"), {"1"}}, {c("b"), {}}}); }),
            "only: cannot have many possibility [(\"a\" :< [],[\"1\"]),(\"b\" :< [],[])]");
}

TEST(Unify, MetaTermsThroughTheLambdaTermUnifier) {
  NameSupply ns;
  EXPECT_EQ(showSubst(LogMode::Plain, unifyTm(ns, f("f", {m("X"), m("Y")}), f("f", {c("a"), c("b")}))), "X|-> a, Y|-> b");
  EXPECT_EQ(unifyTm(ns, m("F", {v("x")}), f("g", {v("x")})),
            (MSubst{{"F", lam("z1", f("g", {v("z1")}))}}));
  const MSubst fail = unifyB(ns, {{'L', "x"}}, f("f", {c("a")}), f("g", {c("a")}));
  ASSERT_EQ(fail.size(), 1u);
  EXPECT_EQ(fail[0].first, "FAIL");
}

TEST(OverlapsTest, NoRootOverlapOfARuleWithItself) {
  NameSupply ns;
  EXPECT_TRUE(overlaps(ns, {rule("1", f("f", {m("X")}), m("X"))}).empty());
  EXPECT_TRUE(overlaps(ns, {apRule(), apRule()}).empty());
}

TEST(OverlapsTest, TwoRulesOverlapOnceAtTheRootTheEarlierOuter) {
  NameSupply ns;
  const NRule r1 = rule("1", f("f", {m("X")}), c("a"));
  const NRule r2 = rule("2", f("f", {c("b")}), c("c"));
  const std::vector<OVL> os = overlaps(ns, {r1, r2});
  ASSERT_EQ(os.size(), 1u);
  EXPECT_EQ(os[0].outer, r1);
  EXPECT_EQ(os[0].inner, r2);
  EXPECT_EQ(os[0].pos, Position{});
  EXPECT_EQ(showSubst(LogMode::Plain, os[0].unifier), "X|-> b");
  EXPECT_TRUE(os[0].flex.empty());
  const std::vector<OVL> rev = overlaps(ns, {r2, r1});
  ASSERT_EQ(rev.size(), 1u);
  EXPECT_EQ(rev[0].outer.label, "2");

  const CP cp = computeCP(ns, os[0]);
  EXPECT_EQ(cp.peak, f("f", {c("b")}));
  EXPECT_EQ(cp.outerReduct, (std::pair<Name, Tm>{"1", c("a")}));
  EXPECT_EQ(cp.innerReduct, (std::pair<Name, Tm>{"2", c("c")}));
}

TEST(OverlapsTest, BelowBindersTheInnerRuleIsRaisedAndItsLabelSuffixed) {
  NameSupply ns;
  const NRule outer1 = rule("1", f("g", {lam("x", f("h", {v("x")}))}), c("a"));
  const NRule inner = rule("2", f("h", {m("Y")}), c("b"));
  std::vector<OVL> os = overlap(ns, numbering({outer1, inner})[0], numbering({outer1, inner})[1]);
  ASSERT_EQ(os.size(), 1u);
  // The label keeps the rule's name and the binders apart; the printed form joins them.
  EXPECT_EQ(os[0].inner.label, "2");
  EXPECT_EQ(os[0].binders, std::vector<Name>{"x"});
  EXPECT_EQ(innerLabel(LogMode::Plain, os[0]), "2_x");
  EXPECT_EQ(os[0].pos, (Position{1, 1}));
  EXPECT_EQ(os[0].inner.rule.lhs, f("h", {m("Y'", {v("x")})}));

  const NRule outer2 = rule("1", f("g", {lam("x", lam("y", f("h", {v("x"), v("y")})))}), c("a"));
  const NRule inner2 = rule("2", f("h", {m("Y"), m("Z")}), c("b"));
  os = overlap(ns, numbering({outer2, inner2})[0], numbering({outer2, inner2})[1]);
  ASSERT_EQ(os.size(), 1u);
  EXPECT_EQ(os[0].binders, (std::vector<Name>{"x", "y"}));
  EXPECT_EQ(innerLabel(LogMode::Plain, os[0]), "2_xy");
  // Colour comes only with the printing, in the log mode it is given.
  EXPECT_EQ(innerLabel(LogMode::Terminal, os[0]), "2_\x1b[32mxy\x1b[0m");
  EXPECT_EQ(os[0].inner.rule.lhs, f("h", {m("Y'", {v("x"), v("y")}), m("Z'", {v("x"), v("y")})}));
}

// The inner rule's step is restricted by the rule's own label below binders
// too; the binder names shown after the label (here ending like a value
// rule's) do not count. The value rules' pairs are built by hand: the
// overlap walk drops them already, their unifier breaking the restriction.
TEST(OverlapsTest, BelowBindersTheInnerStepKeepsItsOwnRestriction) {
  NameSupply ns;
  const struct {
    Name binder, label;
    bool matched;
  } cases[] = {{"x", "2", true},    {"x-v", "2", true},  {"x-p", "2", true},
               {"x", "2-p", false}, {"x", "2-v", false}, {"x-v", "2-p", false}};
  for (const auto& k : cases) {
    const NRule outer = rule("1", f("f", {lam(k.binder, f("g", {v(k.binder)}))}), c("a"));
    const NRule inner = rule("2", f("g", {m("P")}), c("b"));
    const NRules n = numbering({outer, inner});
    std::vector<OVL> os = overlap(ns, n[0], n[1]);
    ASSERT_EQ(os.size(), 1u) << k.binder;
    os[0].inner.label = k.label;
    bool matched = false;
    const CP cp = computeCP(ns, os[0], matched);
    EXPECT_EQ(matched, k.matched) << k.binder << " " << k.label;
    // A step the restriction forbids leaves the peak as it is.
    EXPECT_EQ(cp.innerReduct.second, k.matched ? f("f", {lam(k.binder, c("b"))}) : cp.peak)
        << k.binder << " " << k.label;
  }
}

TEST(OverlapsTest, TheFiftyThirdRuleIsOuterInBothOrders) {
  NameSupply ns;
  NRules rs{rule("1", f("f", {m("X")}), c("a"))};
  for (int i = 2; i <= 52; ++i) {
    const std::string n = std::to_string(i);
    rs.push_back(rule(n, c(std::string("g").append(n)), c("a")));
  }
  rs.push_back(rule("53", f("f", {c("b")}), c("c")));
  const std::vector<OVL> os = overlaps(ns, rs);
  ASSERT_EQ(os.size(), 2u);
  EXPECT_EQ(os[0].outer.label, "1");
  EXPECT_EQ(os[0].inner.label, "53");
  EXPECT_EQ(os[1].outer.label, "53");
  EXPECT_EQ(os[1].inner.label, "1");
}

// Only the latest pair is held: one asked for again is made again, the same
// terms as the first time (whatever the caller drew in between), and the
// counter is left as it was.
TEST(OverlapsTest, PairsAskedForAgainAreTheSame) {
  const NRules rs{rule("1", f("g", {lam("x", f("h", {v("x")}))}), lam("y", f("h", {v("y")}))),
                  rule("2", f("h", {m("Y")}), lam("z", f("k", {m("Y"), v("z")}))),
                  rule("3", f("g", {m("F")}), f("g", {lam("u", f("h", {c("a")}))})),
                  rule("4", f("h", {c("a")}), c("b"))};
  NameSupply ns;
  CriticalPairs pairs(rs);
  std::vector<CP> first;
  ns.set(17);
  for (size_t i = 0; const CP* cp = pairs.at(ns, i); ++i) {
    first.push_back(*cp);
    for (size_t k = 0; k <= i; ++k) ns.draw();  // the caller's own draws
  }
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(pairs.count(ns), first.size());
  for (size_t i : {2, 0, 1, 1, 2}) {
    ns.set(53);
    const CP* cp = pairs.at(ns, i);
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(*cp, first[i]) << "pair " << i;
    EXPECT_EQ(ns.value(), 53);
  }
  EXPECT_EQ(pairs.at(ns, first.size()), nullptr);
  EXPECT_EQ(pairs.all(ns), first);
}

// The reducts of a pair are those of the search over the whole peak that
// keeps the match at the overlap's position alone, with the same draws,
// whether or not the search can be passed over.
TEST(OverlapsTest, ReductsAreThoseOfTheSearchAtTheOverlapPosition) {
  NameSupply ns;
  const std::vector<NRules> systems{
      // first-order, the inner rule matching at several positions; a binder on a right side
      {rule("1", f("f", {f("h", {m("X")}), f("h", {c("a")})}), lam("x", f("k", {m("X"), v("x")}))),
       rule("2", f("h", {c("a")}), lam("y", c("b")))},
      // a starred symbol in the peak; a non-linear left side
      {rule("1", f("f", {m("X"), m("X")}), m("X")), rule("2", f("f", {c("*s"), m("Y")}), c("c")),
       rule("3", c("*s"), c("d"))},
      // abstractions in the peak
      {rule("1", f("g", {lam("x", f("h", {v("x")}))}), c("a")), rule("2", f("h", {m("Y")}), c("b")),
       rule("3", f("g", {m("F")}), f("h", {m("F")}))},
      // nested binders: the raised inner rule's variants match at the position too
      {rule("1", f("lam", {lam("x1", f("lam", {lam("x2", f("lam", {lam("x3", m("F", {v("x1")}))}))}))}),
            m("F", {c("a")})),
       rule("2", f("lam", {lam("x", m("G", {v("x")}))}), f("lam", {lam("y", m("G", {v("y")}))}))},
      // a free name of the inner right side is a binder of the redex: its variants' contractions may draw
      {rule("1", f("lam", {lam("x1", f("lam", {lam("y", f("lam", {lam("x3", m("F", {v("x1"), v("y")}))}))}))}),
            c("a")),
       rule("2", f("lam", {lam("x", m("G", {v("x")}))}), f("k", {v("y")}))}};
  int several = 0;  // overlaps with more than one inner reduct
  for (size_t k = 0; k < systems.size(); ++k) {
    const std::vector<OVL> os = overlaps(ns, systems[k]);
    ASSERT_FALSE(os.empty()) << "system " << k;
    for (const OVL& o : os) {
      ns.set(31);
      const CP cp = computeCP(ns, o);
      const int after = ns.value();
      ns.set(31);
      const Tm peak = msubst(ns, o.outer.rule.lhs, o.unifier);
      const Tm outer = only(genRewrite(ns, selectOnly(Position{}), LOG::OFF, NRules{o.outer}, peak));
      const Reducts innerRs = genRewrite(ns, selectOnly(o.pos), LOG::OFF, NRules{o.inner}, peak);
      EXPECT_EQ(cp.peak, peak) << "system " << k;
      EXPECT_EQ(cp.outerReduct.second, outer) << "system " << k;
      EXPECT_EQ(cp.innerReduct.second, innerRs.front().first) << "system " << k;
      EXPECT_EQ(after, ns.value()) << "system " << k;
      if (innerRs.size() > 1) ++several;
    }
  }
  EXPECT_GT(several, 2);
}

// Random first-order problems: the direct unifier gives the pattern
// unifier's answer, bindings in order and values instantiated alike, and
// neither draws a name. A symbol met with two argument counts makes the
// answer inexact. Deep problems are left to the pattern unifier.
TEST(OverlapsTest, FirstOrderUnifierAgreesWithThePatternUnifier) {
  unsigned seed = 7;
  auto pick = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const std::vector<Name> metas{"X", "Y", "Z", "X'", "Y'"};
  std::function<Tm(int)> term = [&](int depth) -> Tm {
    const unsigned k = pick(depth > 0 ? 7 : 3);
    if (k == 0) return c(pick(2) ? "a" : "b");
    if (k < 3) return m(metas[pick(static_cast<unsigned>(metas.size()))]);
    if (k == 3) return f("g", {term(depth - 1)});
    if (k == 4) return f("h", pick(4) ? Tms{term(depth - 1), term(depth - 1)} : Tms{term(depth - 1)});
    return f("f", {term(depth - 1), term(depth - 1)});
  };
  NameSupply ns;
  int unified = 0, inexact = 0;
  for (int n = 0; n < 3000; ++n) {
    const Tm s = term(1 + static_cast<int>(pick(4))), t = term(1 + static_cast<int>(pick(4)));
    ns.set(5);
    const std::optional<FirstOrderUnified> fo = unifyFirstOrder(s, t);
    ASSERT_TRUE(fo.has_value());
    EXPECT_EQ(ns.value(), 5);
    const MUnified ref = unifyBT(ns, {}, s, t);
    EXPECT_EQ(ns.value(), 5);
    ASSERT_EQ(fo->unified.failed(), ref.failed()) << showTm(LogMode::Plain, s) << " = " << showTm(LogMode::Plain, t);
    if (ref.failed()) continue;
    ++unified;
    EXPECT_EQ(fo->unified.subst, ref.subst) << showTm(LogMode::Plain, s) << " = " << showTm(LogMode::Plain, t);
    if (!fo->exact) ++inexact;
    else EXPECT_TRUE(verifiedUnifier(ns, s, t, ref.subst, {}));
  }
  EXPECT_GT(unified, 300);
  EXPECT_GT(inexact, 10);
  // Deep unifiable problems are decided while the instantiated terms stay well within the unifier's bounds.
  const std::vector<std::pair<Tm, Tm>> deep{
      {chain("g", 700, c("a")), f("g", {f("g", {m("X")})})},
      {f("f", {m("X"), chain("g", 600, m("Y"))}), f("f", {chain("g", 500, m("Z")), m("X")})},
      {chain("g", 1000, m("X")), chain("g", 1000, m("Y"))}};
  for (const auto& [s, t] : deep) {
    const std::optional<FirstOrderUnified> fo = unifyFirstOrder(s, t);
    ASSERT_TRUE(fo.has_value());
    const MUnified ref = unifyBT(ns, {}, s, t);
    EXPECT_FALSE(ref.failed());
    EXPECT_EQ(fo->unified.subst, ref.subst);
  }
  EXPECT_FALSE(unifyFirstOrder(chain("g", 2000, m("X")), chain("g", 2000, m("Y"))).has_value());
  EXPECT_FALSE(unifyFirstOrder(chain("g", 1000, c("a")), chain("g", 1000, c("b"))).has_value());  // a deep failure
  EXPECT_FALSE(unifyFirstOrder(m("X"), f("g", {lam("x", v("x"))})).has_value());
  EXPECT_FALSE(unifyFirstOrder(m("FAIL"), c("a")).has_value());
}

TEST(OverlapsTest, MarkersBeyondAsciiKeepTheirOrder) {
  NameSupply ns;
  NRules rs;
  for (int i = 1; i <= 100; ++i) {
    const std::string n = std::to_string(i);
    rs.push_back(rule(n, c(std::string("c").append(n)), c("d")));
  }
  rs[89] = rule("90", f("f", {m("X")}), c("a"));
  rs[94] = rule("95", f("f", {c("b")}), c("c"));
  const std::vector<OVL> os = overlaps(ns, rs);
  ASSERT_EQ(os.size(), 1u);
  EXPECT_EQ(os[0].outer.label, "90");
  EXPECT_EQ(os[0].inner.label, "95");
}

TEST(OverlapsTest, CountsFromZeroForEveryPair) {
  NameSupply ns;
  ns.set(42);
  const NRule r1 = rule("1", f("f", {m("X", {c("a")})}), c("a"));
  const NRule r2 = rule("2", f("f", {m("Y", {c("b")})}), c("c"));
  (void)overlap(ns, numbering({r1, r2})[0], numbering({r1, r2})[1]);
  EXPECT_LT(ns.value(), 42);
}

}  // namespace
}  // namespace drim
