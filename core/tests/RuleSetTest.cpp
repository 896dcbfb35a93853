// The compiled rule list and the indexed redex search against the plain
// search they stand for: same matches, same order, same fresh names drawn.
#include <gtest/gtest.h>

#include "core/Normalise.h"
#include "core/QuickMatch.h"
#include "core/RedexSearch.h"
#include "core/RuleSet.h"
#include "core/Schema.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/Cells.h"
#include "model/Depth.h"
#include "model/Utils.h"
#include "tests/support/Build.h"
#include "tests/support/CellsGuard.h"

using namespace drim;
using drim::test::CellsGuard;

namespace {
Tm V(const Name& x) { return test::v(x); }
Tm F(const Name& g, Tms ts = {}) { return test::f(g, std::move(ts)); }
Tm M(const Name& n, Tms ts = {}) { return test::m(n, std::move(ts)); }
Tm L(const Name& x, Tm b) { return test::lam(x, std::move(b)); }
NRule R(const Name& l, Tm a, Tm b) { return test::rule(l, std::move(a), std::move(b)); }
Tm c(const Name& g) { return F(g); }
Tm X(const Name& n = "X") { return M(n); }

bool binder(const Tm& t) {
  for (const Tm& u : subtms(t))
    if (std::holds_alternative<TmAbs>(u->v)) return true;
  return false;
}

// The search as written down: every rule renamed, every rule matched at
// every non-variable position through every variant.
MatchedRules plainMatches(const Tm& t, const NRules& rules) {
  bool binders = false;
  for (const NRule& r : rules) binders = binders || binder(r.rule.lhs) || binder(r.rule.rhs);
  const std::string suffix = binders ? std::to_string(xxCountUp()) : std::string();
  MatchedRules out;
  for (const NRule& r : variantR(rules, "%", suffix))
    for (const Position& p : nonVar_pos(t))
      for (const auto& [l, rh] : variation(r.rule.lhs, r.rule.rhs, p, t)) {
        MSubst th = matchTm(l, sel(t, p));
        if (!invalid(th, {r.label})) out.push_back(MatchedRule{NRule{r.label, Rule{l, rh}}, p, th});
      }
  return out;
}

// Both searches from the same counter value: same matches, same counter after.
void sameSearch(const Tm& t, const NRules& rules) {
  for (int start : {0, 41, 99}) {
    xxSetCounter(start);
    const MatchedRules want = plainMatches(t, rules);
    const int after = xxGetCounter();
    xxSetCounter(start);
    EXPECT_EQ(allMatches(t, rules), want);
    EXPECT_EQ(xxGetCounter(), after);
  }
}

Tm chain(const Name& f, int n, Tm t) {
  for (int i = 0; i < n; ++i) t = F(f, {t});
  return t;
}
}  // namespace

TEST(RuleSetSearch, FirstOrderRulesAsThePlainSearch) {
  CellsGuard cells;
  NRules rules{R("1", F("f", {X(), c("a")}), c("b")),  R("2", c("a"), c("c")),
               R("3", F("g", {F("f", {X(), X("Y")})}), X()), R("4", F("f", {X(), X()}), X()),
               R("5", c("a"), c("c")),                 R("6", F("h", {X()}), F("h", {X()}))};
  Tm t = F("g", {F("f", {c("a"), c("a")})});
  sameSearch(t, rules);
  sameSearch(F("f", {t, F("h", {c("a"), c("b")})}), rules);
  // f(X) against f(a, b): the arguments are paired up to the shorter list.
  sameSearch(F("f", {c("a"), c("b"), c("c")}), {R("1", F("f", {X()}), X())});
  sameSearch(c("z"), rules);
}

TEST(RuleSetSearch, BindersFreeVariablesAndMetaHeadsAsThePlainSearch) {
  CellsGuard cells;
  NRules rules{R("1", F("lam", {L("x", M("F", {V("x")}))}), M("F", {c("a")})),
               R("2", F("f", {V("y")}), c("a")),  // a free object variable: variants below binders
               R("3", X("Z"), c("b")),             // a meta-variable as the whole left side
               R("4", F("app", {F("lam", {L("x", M("F", {V("x")}))}), X()}), M("F", {X()})),
               R("5", F("g", {X()}), L("z", F("g", {V("z")})))};
  Tm t = F("app", {F("lam", {L("y", F("f", {V("y")}))}), F("g", {c("a")})});
  sameSearch(t, rules);
  sameSearch(L("x", L("y", F("f", {V("x")}))), rules);
  sameSearch(F("lam", {L("x4", F("lam", {L("x4", M("F", {V("x4")}))}))}), rules);
}

TEST(RuleSetSearch, DeepTermsTakeThePlainPath) {
  CellsGuard cells;
  // Nested deeper than the quick path allows: every attempt is made.
  NRules rules{R("1", F("f", {F("g", {X()})}), X()), R("2", c("a"), c("b")), R("3", F("g", {X()}), X())};
  const Tm nest = F("f", {chain("g", kQuickDepth.tm, F("h", {c("a")}))});
  const NRule hx = R("4", F("h", {X()}), X());
  const MatchedRules want = plainMatches(nest, {hx});
  EXPECT_EQ(allMatches(nest, {hx}), want);
  EXPECT_EQ(want.size(), 1u);
  sameSearch(chain("g", 400, c("a")), rules);
  // Too deep for the unifier: both searches end the run with its message at the first attempt.
  const Tm deep = chain("g", kMaxUnifierDepth + 100, c("a"));
  std::string plainError, error;
  try {
    plainMatches(deep, {rules[2], rules[1]});
  } catch (const Error& e) {
    plainError = e.what();
  }
  try {
    allMatches(deep, {rules[2], rules[1]});
  } catch (const Error& e) {
    error = e.what();
  }
  EXPECT_FALSE(plainError.empty());
  EXPECT_EQ(error, plainError);
}

TEST(RuleSetSearch, MaskedRulesAreLeftOut) {
  CellsGuard cells;
  NRule a1 = R("1", c("a"), c("b")), a2 = R("2", c("a"), c("c")), lam = R("3", L("x", V("x")), c("a"));
  RuleSet set({a1, a2, a1, lam});
  EXPECT_TRUE(set.drawsSuffix());
  EXPECT_EQ(set.firstActive(a1), 0u);
  set.setActive(0, false);
  EXPECT_EQ(set.firstActive(a1), 2u);
  set.setActive(3, false);
  EXPECT_FALSE(set.drawsSuffix());
  EXPECT_EQ(set.activeRules(), (NRules{a2, a1}));
  xxSetCounter(7);
  MatchedRules ms = allMatches(F("f", {c("a")}), set);
  EXPECT_EQ(xxGetCounter(), 7);  // no active rule has a binder: nothing drawn
  xxSetCounter(7);
  EXPECT_EQ(ms, plainMatches(F("f", {c("a")}), {a2, a1}));
  set.setActive(3, true);
  EXPECT_TRUE(set.drawsSuffix());
  EXPECT_EQ(set.firstActive(R("9", c("a"), c("b"))), set.size());
}

TEST(RuleSetSearch, EmptySearchRepeatsOnlyWhenNothingDependsOnTheSuffix) {
  CellsGuard cells;
  RuleSet plain({R("1", F("f", {c("b")}), c("a")), R("2", F("g", {X()}), L("x", V("x")))});
  {
    RedexSearch s(F("f", {c("a")}), plain);
    EXPECT_FALSE(s.next());
    EXPECT_TRUE(s.repeatsEmpty());  // rule 2 was never tried
  }
  {
    const RuleSet lam({R("1", F("g", {L("x", V("x"))}), c("a"))});
    RedexSearch s(F("g", {F("f", {c("a")})}), lam);
    EXPECT_FALSE(s.next());
    EXPECT_FALSE(s.repeatsEmpty());  // tried with a binder that the suffix names
  }
  {
    RedexSearch s(F("f", {c("b")}), plain);
    EXPECT_TRUE(s.next());
    EXPECT_FALSE(s.repeatsEmpty());
  }
}

TEST(QuickMatch, AgreesWithTheMatcher) {
  CellsGuard cells;
  const Tms patterns{F("f", {X(), F("g", {X("Y")})}), F("f", {X()}), X(), F("h", {}), F("g", {F("g", {X()})})};
  const Tms terms{F("f", {c("a"), F("g", {c("b")})}),
                  F("f", {c("a"), F("h", {c("b")})}),
                  F("f", {c("a"), c("b"), c("c")}),
                  F("f", {L("x", V("x")), F("g", {M("Z", {c("a")})})}),
                  F("h", {c("a")}),
                  F("g", {F("g", {V("v")})}),
                  L("x", F("f", {V("x")}))};
  for (const Tm& p : patterns) {
    ASSERT_TRUE(quickPattern(p));
    for (const Tm& t : terms) {
      xxSetCounter(3);
      const MSubst want = matchTm(p, t);
      const int after = xxGetCounter();
      const QuickMatch q = quickMatch(p, t);
      if (q.kind == QuickMatch::Kind::Matches) {
        EXPECT_EQ(q.th, want);
      }
      if (q.kind == QuickMatch::Kind::Fails) {
        EXPECT_TRUE(invalid(want, {"1"}));
        EXPECT_EQ(after, 3);
      }
      if (q.kind != QuickMatch::Kind::Undecided) {
        const std::optional<MSubst> r = matchRedex(p, t);
        EXPECT_EQ(r.has_value(), q.kind == QuickMatch::Kind::Matches);
      }
    }
  }
  // A meta-variable against an abstraction, and a value thawing would change, are left to the matcher.
  EXPECT_EQ(quickMatch(X(), L("x", V("x"))).kind, QuickMatch::Kind::Undecided);
  EXPECT_EQ(quickMatch(X(), F("*f", {})).kind, QuickMatch::Kind::Undecided);
  EXPECT_FALSE(quickPattern(F("f", {X(), X()})));
  EXPECT_FALSE(quickPattern(F("f", {M("F", {c("a")})})));
  EXPECT_FALSE(quickPattern(L("x", V("x"))));
}

TEST(RuleSetRedundant, AsJudgingAgainstCopiedLists) {
  CellsGuard cells;
  // Each rule against the rules not yet found redundant, the first equal copy taken out.
  auto plain = [](const NRules& rules) {
    NRules out, staying = rules;
    for (const NRule& r : rules)
      if (redun(r, staying) == Result::YES) {
        out.push_back(r);
        staying.erase(std::find(staying.begin(), staying.end(), r));
      }
    return out;
  };
  NRule ab = R("1", c("a"), c("b")), ac = R("2", c("a"), c("c")), bc = R("3", c("b"), c("c"));
  NRule lam = R("4", F("k", {L("x", V("x"))}), c("c")), fa = R("5", F("f", {c("a")}), F("f", {c("b")}));
  for (const NRules& rules : {NRules{ab, ab, ac}, NRules{ab, bc, ac, ab}, NRules{lam, fa, ab, bc, fa, lam},
                              NRules{R("6", c("a"), c("a")), ab, R("6", c("a"), c("a"))}}) {
    xxSetCounter(11);
    const NRules want = plain(rules);
    const int after = xxGetCounter();
    xxSetCounter(11);
    EXPECT_EQ(redundant(rules), want);
    EXPECT_EQ(xxGetCounter(), after);
  }
}

TEST(RuleSetSearch, ASecondSearchReusesTheConvertedLeftSides) {
  CellsGuard cells;
  const RuleSet rules({R("1", F("lam", {L("x", M("F", {V("x")}))}), M("F", {c("a")}))});
  const Tm t = F("lam", {L("y", F("lam", {L("z", F("g", {V("y"), V("z")}))}))});
  xxSetCounter(5);
  const MatchedRules fresh = allMatches(t, rules.rules());
  ASSERT_EQ(fresh.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    xxSetCounter(5);  // the same suffix: the same renamed copy
    EXPECT_EQ(allMatches(t, rules), fresh);
  }
}
