// Multi-step reducts formed from fewer sets, and overlaps walked through the
// inner-rule index, against the plain enumerations they stand for.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/DistinctReducts.h"
#include "core/Overlap.h"
#include "core/Simul.h"
#include "model/Depth.h"
#include "model/Print.h"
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
    for (const Tm& u : probes) EXPECT_EQ((*test)(u), has(listed[i], u)) << showTm(LogMode::Plain, t) << " to " << showTm(LogMode::Plain, u);
  }
  // Hundreds of nested redexes: decided without a set formed.
  NRules collapse{rule("1", f("g", {X()}), X())};
  Tm deep = chain("g", kMaxUnifierDepth / 2, c("a"));
  auto d = distinctMatches(deep, allMatches(ns, deep, collapse));
  ASSERT_TRUE(d);
  auto test = developmentTest(deep, *d);
  ASSERT_TRUE(test);
  EXPECT_TRUE((*test)(c("a")));
  EXPECT_FALSE((*test)(deep));
  // A contraction that nests past the matcher's bound: only listing can tell.
  NRules grow{rule("1", f("g", {X()}), chain("k", kMaxUnifierDepth, X()))};
  Tm two = chain("g", 2, c("a"));
  d = distinctMatches(two, allMatches(ns, two, grow));
  ASSERT_TRUE(d);
  EXPECT_FALSE(developmentTest(two, *d));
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

TEST(OverlapIndex, SamePairsAndNamesAsEveryPair) {
  NameSupply ns;
  NRules rules{rule("1", f("f", {f("g", {X()}), c("a")}), c("b")), rule("2", f("g", {c("a")}), c("c")),
               rule("3", f("k", {lam("x", m("F", {v("x")}))}), m("F", {c("a")})),
               rule("4", f("k", {lam("y", f("g", {v("y")}))}), c("c")), rule("5", c("a"), c("b")),
               rule("6", f("f", {X(), X("Y")}), X())};
  // Every ordered pair walked, each pair built right after its overlap.
  std::vector<CP> want;
  ns.set(5);
  NRules nrs = numbering(rules);
  for (const NRule& r1 : nrs)
    for (const NRule& r2 : nrs) {
      OverlapWalk w(ns, r1, r2);
      while (auto o = w.next()) want.push_back(computeCP(ns, *o));
    }
  const int after = ns.value();
  ns.set(5);
  CriticalPairs pairs(ns, rules);
  EXPECT_EQ(pairs.all(), want);
  EXPECT_EQ(ns.value(), after);
  std::vector<OVL> ovls;
  for (const CP& cp : want) ovls.push_back(cp.ovl);
  ns.set(5);
  EXPECT_EQ(overlaps(ns, rules), ovls);
}
