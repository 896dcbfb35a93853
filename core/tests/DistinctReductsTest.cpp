// Multi-step reducts formed from fewer sets, and overlaps walked through the
// inner-rule index, against the plain enumerations they stand for.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/DistinctReducts.h"
#include "core/Overlap.h"
#include "core/Simul.h"
#include "core/Subst.h"
#include "model/Depth.h"
#include "model/Print.h"
#include "model/TmWalk.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {
Tm X(const Name& n = "X") { return m(n); }
Tm h(const Tm& a, const Tm& b) { return f("h", {a, b}); }
// Every compatible set in subsequence order, each contracted.
Tms plainSteps(NameSupply& ns, const NRules& rules, const Tm& t) {
  MatchedRules ms = allMatches(ns, t, rules);
  if (ms.empty()) return {t};
  Tms out;
  for (const Selection& s : selectSimuPoss(ms)) {
    std::vector<const MatchedRule*> refs;
    for (const MatchedRule& m : s) refs.push_back(&m);
    if (auto r = rewritePossRefs(ns, t, refs)) out.push_back(r->first);
  }
  return out;
}

bool has(const Tms& ts, const Tm& t) { return std::find(ts.begin(), ts.end(), t) != ts.end(); }

// The same first reduct and the same reducts, each at least once.
void sameReducts(NameSupply& ns, const NRules& rules, const Tm& t) {
  const Tms want = plainSteps(ns, rules, t);
  const Tms got = simusteps(ns, rules, t);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), want.front());
  for (const Tm& u : want) EXPECT_TRUE(has(got, u));
  for (const Tm& u : got) EXPECT_TRUE(has(want, u));
}
}  // namespace

TEST(DistinctReducts, CopiesAndRedexesGivenBack) {
  NameSupply ns;
  NRule aa1 = rule("1", c("a"), c("a")), aa2 = rule("2", c("a"), c("a")), aa3 = rule("3", c("a"), c("a"));
  NRule ab = rule("4", c("a"), c("b")), hx = rule("5", h(X(), X("Y")), X());
  Tm t = h(h(c("a"), c("a")), h(c("a"), c("a")));
  const NRules rules{aa1, ab, aa2, hx, aa3, ab};
  sameReducts(ns, rules, t);
  // Of the six matches at each a, one copy of a -> b and the first a -> a stay.
  auto d = distinctMatches(t, allMatches(ns, t, rules));
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->loner.has_value());
  EXPECT_LT(d->matches.size(), allMatches(ns, t, rules).size());
  // Only t comes from the redexes given back: a -> a alone.
  EXPECT_EQ(simusteps(ns, {aa1, aa2, aa3}, t), (Tms{t}));
}

TEST(DistinctReducts, CollapsingChainsBuiltFromTheSubterms) {
  NameSupply ns;
  // 2^12 nested sets give thirteen terms; past the first sets the rest is built at once.
  NRules rules{rule("1", f("g", {X()}), X())};
  Tm t = chain("g", 12, c("a"));
  sameReducts(ns, rules, t);
  auto d = distinctMatches(t, allMatches(ns, t, rules));
  ASSERT_TRUE(d);
  auto all = developments(t, *d, 1000, {});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 12u);  // g^0(a) ... g^11(a); t itself is no reduct
  EXPECT_FALSE(has(*all, t));
  EXPECT_FALSE(developments(t, *d, 10, {}));  // more terms than the cap
  // A hundred nested redexes: the reduct a is found without forming the sets.
  EXPECT_TRUE(has(simusteps(ns, rules, chain("g", 100, c("a"))), c("a")));
}

TEST(DistinctReducts, MetaVariablesBelowTheChildren) {
  NameSupply ns;
  // The left side binds X two levels down: the reducts there are kept until the redex above is built.
  NRules rules{rule("1", f("g", {f("g", {X()})}), X()), rule("2", h(f("f", {X()}), X("Y")), h(X("Y"), X()))};
  sameReducts(ns, rules, chain("g", 13, c("a")));
  sameReducts(ns, rules, chain("g", 7, h(f("f", {chain("g", 4, c("a"))}), f("f", {c("b")}))));
  Tm t = chain("g", kMaxUnifierDepth * 2 / 3, c("a"));  // deep, within the unifier's bound
  EXPECT_TRUE(has(simusteps(ns, {rules[0]}, t), c("a")));
}

TEST(DistinctReducts, MixedRulesAsThePlainEnumeration) {
  NameSupply ns;
  NRules rules{rule("1", h(X(), X("Y")), h(X("Y"), X())), rule("2", f("f", {X()}), X()), rule("3", c("a"), c("b")),
               rule("4", f("f", {c("a")}), c("a")), rule("5", c("b"), c("b")), rule("6", h(c("a"), X()), X())};
  sameReducts(ns, rules, h(f("f", {c("a")}), h(c("b"), f("f", {f("f", {c("a")})}))));
  sameReducts(ns, rules, chain("f", 8, h(c("a"), c("b"))));
}

TEST(DistinctReducts, DecidedAsListed) {
  NameSupply ns;
  // Every listed reduct is accepted; the term itself, its subterms and the
  // reducts of other terms only where they are listed too.
  NRules rules{rule("1", h(X(), X("Y")), h(X("Y"), X())), rule("2", f("f", {X()}), X()), rule("3", c("a"), c("b")),
               rule("4", f("f", {c("a")}), c("a")), rule("5", c("b"), c("b")), rule("6", h(c("a"), X()), X()),
               rule("7", f("g", {X()}), h(X(), X()))};
  const Tms terms{h(f("f", {c("a")}), h(c("b"), f("f", {f("f", {c("a")})}))), chain("f", 4, h(c("a"), c("b"))),
                  f("g", {f("g", {c("a")})}), h(c("b"), c("b")), c("a"), h(c("a"), f("g", {c("b")}))};
  std::vector<Tms> listed;
  Tms probes = terms;
  for (const Tm& t : terms) {
    listed.push_back(plainSteps(ns, rules, t));
    probes.insert(probes.end(), listed.back().begin(), listed.back().end());
  }
  for (size_t i = 0; i < terms.size(); ++i) {
    const Tm& t = terms[i];
    auto d = distinctMatches(t, allMatches(ns, t, rules));
    ASSERT_TRUE(d);
    auto test = developmentTest(t, *d);
    ASSERT_TRUE(test);
    for (const Tm& u : probes) EXPECT_EQ(test->reaches(u), has(listed[i], u)) << showTm(LogMode::Plain, t) << " to " << showTm(LogMode::Plain, u);
  }
  // Hundreds of nested redexes: decided without a set formed.
  NRules collapse{rule("1", f("g", {X()}), X())};
  Tm deep = chain("g", kMaxUnifierDepth / 2, c("a"));
  auto d = distinctMatches(deep, allMatches(ns, deep, collapse));
  ASSERT_TRUE(d);
  auto test = developmentTest(deep, *d);
  ASSERT_TRUE(test);
  EXPECT_TRUE(test->reaches(c("a")));
  EXPECT_FALSE(test->reaches(deep));
  // A redex matched past the matcher's bound: the test tells only which terms
  // the listing meets, and the set that nests deepest is the one to contract.
  NRules grow{rule("1", f("g", {X()}), chain("k", kMaxUnifierDepth, X()))};
  Tm two = chain("g", 2, c("a"));
  d = distinctMatches(two, allMatches(ns, two, grow));
  ASSERT_TRUE(d);
  auto past = developmentTest(two, *d);
  ASSERT_TRUE(past);
  EXPECT_FALSE(past->quick);
  auto sets = past->deepestSets();
  ASSERT_TRUE(sets);
  EXPECT_EQ(*sets, (std::vector<std::vector<size_t>>{{0, 1}}));
  // Reducts nested past what other walks take: nothing is told.
  Tm four = chain("g", 4, c("a"));
  d = distinctMatches(four, allMatches(ns, four, grow));
  ASSERT_TRUE(d);
  EXPECT_FALSE(developmentTest(four, *d));
}

TEST(DistinctReducts, TermsBuiltBounds) {
  NameSupply ns;
  // Each f over the reducts below gives them again and each contracted: the
  // bounds meet where no two sets give one term.
  struct Case {
    NRule rule;
    Tm t;
    size_t least, most;
  };
  const std::vector<Case> cases{
      {rule("1", f("f", {X()}), f("g", {X()})), chain("f", 3, c("a")), 15, 15},
      {rule("1", f("f", {X()}), X()), chain("f", 3, c("a")), 7, 15},     // builds 13: a contractum may be a term of the node
      {rule("1", f("f", {X()}), c("b")), chain("f", 3, c("a")), 7, 15},  // builds 13: every contractum is b
      {rule("1", f("f", {X()}), f("g", {X()})), h(chain("f", 2, c("a")), chain("f", 2, c("a"))), 30, 30},
  };
  for (const Case& k : cases) {
    auto d = distinctMatches(k.t, allMatches(ns, k.t, {k.rule}));
    ASSERT_TRUE(d);
    auto test = developmentTest(k.t, *d);
    ASSERT_TRUE(test);
    EXPECT_EQ(test->builtAtLeast(), k.least) << showTm(LogMode::Plain, k.t);
    EXPECT_EQ(test->builtAtMost(), k.most) << showTm(LogMode::Plain, k.t);
    EXPECT_FALSE(developments(k.t, *d, k.least - 1, {})) << showTm(LogMode::Plain, k.t);
    EXPECT_TRUE(developments(k.t, *d, k.most, {})) << showTm(LogMode::Plain, k.t);
  }
}

// Terms with binders: every listed reduct is accepted up to bound names,
// and nothing else; listing draws no name where the test decides.
TEST(DistinctReducts, DecidedAsListedBelowBinders) {
  NameSupply ns;
  NRules rules{rule("1", c("a"), c("c")), rule("2", f("f", {X()}), X()), rule("3", h(X(), X("Y")), h(X("Y"), X())),
               rule("4", f("g", {X()}), h(X(), X()))};
  const Tm body = f("k", {v("x"), m("G", {v("x")})});
  const Tms terms{f("p", {c("a"), c("a"), lam("x", m("G", {v("x")}))}),
                  lam("x", h(f("f", {c("a")}), f("g", {body}))),
                  f("p", {lam("x", lam("y", h(v("y"), c("a")))), f("f", {f("g", {c("a")})}), c("a")}),
                  lam("x", f("g", {f("f", {h(v("x"), f("k", {lam("y", v("y")), v("x")}))})}))};
  std::vector<Tms> listed;
  Tms probes = terms;
  for (const Tm& t : terms) {
    listed.push_back(plainSteps(ns, rules, t));
    probes.insert(probes.end(), listed.back().begin(), listed.back().end());
  }
  // The probes once more with their binders renamed.
  std::function<Tm(const Tm&)> primed = [&](const Tm& u) -> Tm {
    if (const auto* a = std::get_if<TmAbs>(&u->v)) return lam(a->x + "'", mrename(ns, a->x + "'", a->x, primed(a->body)));
    return mapChildren(u, primed);
  };
  for (size_t k = 0, n = probes.size(); k < n; ++k) probes.push_back(primed(probes[k]));
  probes.push_back(lam("u", h(f("f", {c("a")}), f("g", {f("k", {v("u"), m("G", {v("u")})})}))));
  probes.push_back(lam("u", h(c("a"), h(f("k", {v("x"), m("G", {v("x")})}), f("k", {v("u"), m("G", {v("u")})})))));
  auto listedHas = [&](const Tms& ts, const Tm& u) {
    return std::any_of(ts.begin(), ts.end(), [&](const Tm& x) { return alphaEq(ns, x, u); });
  };
  int undecided = 0;  // probes whose comparison with a reduct could draw a name
  for (size_t i = 0; i < terms.size(); ++i) {
    const Tm& t = terms[i];
    const MatchedRules ms = allMatches(ns, t, rules);
    ASSERT_FALSE(distinctMatches(t, ms));
    auto d = distinctMatchesBelowBinders(t, ms);
    ASSERT_TRUE(d) << showTm(LogMode::Plain, t);
    auto test = developmentTest(t, *d);
    ASSERT_TRUE(test);
    for (const Tm& u : probes) {
      if (!test->decides(u)) {
        ++undecided;
        continue;
      }
      const long before = ns.drawn();
      EXPECT_EQ(test->reaches(u), listedHas(listed[i], u)) << showTm(LogMode::Plain, t) << " to " << showTm(LogMode::Plain, u);
      EXPECT_EQ(ns.drawn(), before);
    }
  }
  EXPECT_GT(undecided, 0);
  // A binder below one of another name meets a binder of the compared term named like it.
  const Tm t = lam("x", f("k", {lam("y", c("a")), c("a")}));
  auto d = distinctMatchesBelowBinders(t, allMatches(ns, t, rules));
  ASSERT_TRUE(d);
  EXPECT_TRUE(developmentTest(t, *d)->decides(lam("x", c("b"))));
  EXPECT_FALSE(developmentTest(t, *d)->decides(lam("y", c("b"))));
  // A meta-variable of a left side against an abstraction: the matcher alone tells.
  const Tm g = f("f", {lam("x", v("x"))});
  EXPECT_FALSE(distinctMatchesBelowBinders(g, allMatches(ns, g, rules)));
}

TEST(DistinctReducts, OnlyWhereNoNameIsDrawn) {
  NameSupply ns;
  NRule aa = rule("1", c("a"), c("a"));
  // A binder in the term, a rule with a binder, a value rule: every set is formed.
  for (const auto& [rules, t] : std::vector<std::pair<NRules, Tm>>{
           {{aa}, f("k", {lam("x", c("a"))})},
           {{aa, rule("2", f("g", {X()}), lam("x", X()))}, f("g", {c("a")})},
           {{aa, rule("2-v", f("g", {X()}), X())}, f("g", {c("a")})}}) {
    EXPECT_FALSE(distinctMatches(t, allMatches(ns, t, rules)));
    ns.set(0);
    const Tms want = plainSteps(ns, rules, t);
    ns.set(0);
    EXPECT_EQ(simusteps(ns, rules, t), want);
  }
}

// Walks left out find nothing, also where walking them would draw names
// before failing: the pairs and the counter after them are those of every
// ordered pair walked, each pair built right after its overlap.
TEST(OverlapIndex, SamePairsAndNamesAsEveryPair) {
  NameSupply ns;
  auto app = [](Tm a, Tm b) { return f("app", {std::move(a), std::move(b)}); };
  const std::vector<NRules> systems{
      {rule("1", f("f", {f("g", {X()}), c("a")}), c("b")), rule("2", f("g", {c("a")}), c("c")),
       rule("3", f("k", {lam("x", m("F", {v("x")}))}), m("F", {c("a")})),
       rule("4", f("k", {lam("y", f("g", {v("y")}))}), c("c")), rule("5", c("a"), c("b")),
       rule("6", f("f", {X(), X("Y")}), X())},
      // a flex-flex pair draws a name before b clashes with a
      {rule("1", f("h", {lam("x", lam("y", m("F", {v("x")}))), c("a")}), c("c")),
       rule("2", f("h", {lam("x", lam("y", m("G", {v("y")}))), c("b")}), c("c")),
       rule("3", f("h", {m("F"), X()}), X())},
      // binder rules on a curried application
      {rule("1", app(f("l1", {lam("x", m("F", {v("x")}))}), X()), m("F", {X()})),
       rule("2", app(f("l2", {lam("x", m("F", {v("x")}))}), X()), m("F", {X()})),
       rule("3", app(f("l2", {lam("x", m("F", {v("x")}))}), c("c")), app(f("l1", {lam("x", m("F", {v("x")}))}), c("c"))),
       rule("4", f("l1", {lam("y", app(m("G", {v("y")}), c("c")))}), c("c"))},
      // overlaps below binders, the last rule clashing with the others
      {rule("1", f("g", {lam("x", f("k", {m("F", {v("x")}), c("a")}))}), c("a")), rule("2", f("k", {X(), c("a")}), X()),
       rule("3", f("k", {lam("z", m("G", {v("z")})), c("b")}), c("b"))}};
  for (size_t k = 0; k < systems.size(); ++k) {
    std::vector<CP> want;
    ns.set(5);
    const NRules nrs = numbering(systems[k]);
    for (const NRule& r1 : nrs)
      for (const NRule& r2 : nrs) {
        OverlapWalk w(ns, r1, r2);
        while (auto o = w.next(ns)) want.push_back(computeCP(ns, *o));
      }
    const int after = ns.value();
    ns.set(5);
    CriticalPairs pairs(systems[k]);
    EXPECT_EQ(pairs.all(ns), want) << "system " << k;
    EXPECT_EQ(ns.value(), after) << "system " << k;
    std::vector<OVL> ovls;
    for (const CP& cp : want) ovls.push_back(cp.ovl);
    ns.set(5);
    EXPECT_EQ(overlaps(ns, systems[k]), ovls) << "system " << k;
  }
  // The second system's root clashes are left out, though walking them draws names.
  const NRules nrs = numbering(systems[1]);
  ns.set(0);
  OverlapWalk clash(ns, nrs[0], nrs[1]);
  EXPECT_FALSE(clash.next(ns).has_value());
  EXPECT_GT(ns.value(), 0);
  std::vector<std::shared_ptr<const OverlapRule>> rs;
  for (const NRule& r : nrs) rs.push_back(std::make_shared<const OverlapRule>(r));
  const InnerIndex index(rs);
  EXPECT_EQ(index.candidates(0), (std::vector<size_t>{0, 2}));
  EXPECT_EQ(index.candidates(1), (std::vector<size_t>{1, 2}));
}
