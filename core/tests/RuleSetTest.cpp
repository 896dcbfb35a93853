// The compiled rule list and the indexed redex search against the plain
// search they stand for: same matches, same order, same fresh names drawn.
#include <gtest/gtest.h>

#include <functional>

#include "core/Normalise.h"
#include "core/QuickMatch.h"
#include "core/RedexSearch.h"
#include "core/RuleSet.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/CtorText.h"
#include "model/Depth.h"
#include "model/TmWalk.h"
#include "model/Utils.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {
Tm X(const Name& n = "X") { return m(n); }

bool binder(const Tm& t) {
  for (const Tm& u : subtms(t))
    if (std::holds_alternative<TmAbs>(u->v)) return true;
  return false;
}

// The search as written down: every rule renamed, every rule matched at
// every non-variable position through every variant.
MatchedRules plainMatches(NameSupply& ns, const Tm& t, const NRules& rules) {
  bool binders = false;
  for (const NRule& r : rules) binders = binders || binder(r.rule.lhs) || binder(r.rule.rhs);
  const std::string suffix = binders ? std::to_string(ns.draw()) : std::string();
  MatchedRules out;
  for (const NRule& r : variantR(rules, "%", suffix))
    for (const Position& p : nonVar_pos(t))
      for (const auto& [l, rh] : variation(ns, r.rule.lhs, r.rule.rhs, p, t)) {
        MSubst th = matchTm(ns, l, sel(t, p));
        if (!invalid(th, {r.label})) out.push_back(MatchedRule{NRule{r.label, Rule{l, rh}}, p, th});
      }
  return out;
}

// Both searches from the same counter value: same matches, same counter after.
void sameSearch(NameSupply& ns, const Tm& t, const NRules& rules) {
  for (int start : {0, 41, 99}) {
    ns.set(start);
    const MatchedRules want = plainMatches(ns, t, rules);
    const int after = ns.value();
    ns.set(start);
    EXPECT_EQ(allMatches(ns, t, rules), want);
    EXPECT_EQ(ns.value(), after);
  }
}

// One position kept: the plain search's matches there, the same draws.
void sameKept(NameSupply& ns, const Tm& t, const NRules& rules) {
  for (const Position& p : nonVar_pos(t))
    for (int start : {0, 99}) {
      ns.set(start);
      const Selections want = selectOnly(p, plainMatches(ns, t, rules));
      const int after = ns.value();
      ns.set(start);
      EXPECT_EQ(genMatched(ns, selectOnly(p), t, rules), want);
      EXPECT_EQ(ns.value(), after);
    }
}

}  // namespace

TEST(RuleSetSearch, FirstOrderRulesAsThePlainSearch) {
  NameSupply ns;
  NRules rules{rule("1", f("f", {X(), c("a")}), c("b")),  rule("2", c("a"), c("c")),
               rule("3", f("g", {f("f", {X(), X("Y")})}), X()), rule("4", f("f", {X(), X()}), X()),
               rule("5", c("a"), c("c")),                 rule("6", f("h", {X()}), f("h", {X()}))};
  Tm t = f("g", {f("f", {c("a"), c("a")})});
  sameSearch(ns, t, rules);
  sameSearch(ns, f("f", {t, f("h", {c("a"), c("b")})}), rules);
  // f(X) against f(a, b): the arguments are paired up to the shorter list.
  sameSearch(ns, f("f", {c("a"), c("b"), c("c")}), {rule("1", f("f", {X()}), X())});
  sameSearch(ns, c("z"), rules);
}

// The index splits a head's rules by the symbol heading the first argument:
// positions whose first argument is another symbol, a meta-variable, an
// abstraction or missing (a shorter argument list) are the plain search's too.
TEST(RuleSetSearch, FirstArgumentSplitAsThePlainSearch) {
  NameSupply ns;
  NRules rules{rule("1", f("top", {f("f", {f("g", {X()})})}), f("top", {c("a")})),
               rule("2", f("top", {f("h", {X()})}), c("b")),
               rule("3", f("top", {X()}), c("c")),
               rule("4", f("g", {X()}), c("b")),
               rule("5", f("top", {c("a"), X()}), c("d"))};
  for (const Tm& t : {f("top", {f("f", {f("g", {c("a")})})}), f("top", {f("h", {f("top", {c("a")})})}),
                      f("top", {c("a"), f("top", {f("h", {c("b")})})}), f("top", {}),
                      f("top", {m("Z")}), f("top", {lam("x", v("x"))}), f("top", {f("zz", {})})})
    sameSearch(ns, t, rules);
}

// Rules whose left sides differ only in the names of meta-variables fail at
// the same positions; the later ones still match where the first matched,
// each with its own names, and a rule of another form in between is tried in full.
TEST(RuleSetSearch, RulesOfOneFormAsThePlainSearch) {
  NameSupply ns;
  const Tm ffx = f("f", {f("f", {X()})});
  NRules rules{rule("1", ffx, f("g", {X()})),
               rule("2", f("f", {f("f", {X("Y")})}), f("h", {X("Y")})),
               rule("3", f("f", {X()}), c("a")),
               rule("4", ffx, c("b")),
               rule("5", f("f", {f("g", {X()})}), c("c")),
               rule("6", f("f", {X("Z")}), c("d"))};
  for (const Tm& t : {chain("f", 5, c("a")), f("f", {f("g", {f("f", {f("f", {m("W")})})})}),
                      f("f", {f("f", {lam("x", v("x"))})}), f("k", {f("f", {}), f("f", {f("f", {c("a")})})})})
    sameSearch(ns, t, rules);
  const RuleSet set(rules);
  EXPECT_EQ(set.shapeCount(), 2);
  EXPECT_EQ(set.info(0).shape, set.info(3).shape);
  EXPECT_EQ(set.info(2).shape, set.info(5).shape);
  EXPECT_NE(set.info(0).shape, set.info(2).shape);
  EXPECT_EQ(set.info(4).shape, -1);
}

TEST(RuleSetSearch, BindersFreeVariablesAndMetaHeadsAsThePlainSearch) {
  NameSupply ns;
  NRules rules{rule("1", f("lam", {lam("x", m("F", {v("x")}))}), m("F", {c("a")})),
               rule("2", f("f", {v("y")}), c("a")),  // a free object variable: variants below binders
               rule("3", X("Z"), c("b")),             // a meta-variable as the whole left side
               rule("4", f("app", {f("lam", {lam("x", m("F", {v("x")}))}), X()}), m("F", {X()})),
               rule("5", f("g", {X()}), lam("z", f("g", {v("z")})))};
  Tm t = f("app", {f("lam", {lam("y", f("f", {v("y")}))}), f("g", {c("a")})});
  sameSearch(ns, t, rules);
  sameSearch(ns, lam("x", lam("y", f("f", {v("x")}))), rules);
  sameSearch(ns, f("lam", {lam("x4", f("lam", {lam("x4", m("F", {v("x4")}))}))}), rules);
}

// Rules with binders at every position of terms with nested, repeated and
// shadowing binders, names that the matcher's argument names z1, z2, ...
// must avoid, and a binder named FAIL; all matches and one position kept.
TEST(RuleSetSearch, BinderRulesAsThePlainSearch) {
  NameSupply ns;
  const auto lam1 = [](const Name& x, Tm body) { return f("lam", {lam(x, std::move(body))}); };
  NRules rules{rule("1", lam1("x", lam1("y", m("F", {v("y"), v("x")}))), m("F", {c("a"), c("a")})),
               rule("2", lam1("x", m("G", {v("x")})), c("b")),
               rule("3", lam1("x", lam1("y", m("H", {v("x")}))), c("b")),  // fails where y remains
               rule("4", f("app", {lam1("x", m("F", {v("x")})), X()}), m("F", {X()})),
               rule("5", f("k", {lam("x", m("F", {v("x"), v("w")}))}), c("a")),  // w free: variants below binders
               rule("6", f("k", {lam("x", v("x"))}), lam("x", c("c")))};
  const Tms terms{
      lam1("x1", lam1("x2", lam1("x3", m("F", {v("x3")})))),
      lam1("a1", lam1("a2", f("g", {v("a1"), v("z1"), lam("z2", v("a2"))}))),
      lam1("x", lam1("x", v("x"))),
      f("app", {lam1("y", f("k", {lam("w", f("g", {v("w"), v("y")}))})), c("a")}),
      f("app", {f("k", {lam("x", v("x"))}), lam("y", lam("y", v("y")))}),
      f("app", {c("a"), lam1("y", m("F", {v("y")}))}),
      lam("w", f("k", {lam("v", f("g", {v("v"), v("w")}))})),
      f("k", {lam("FAIL", v("FAIL"))}),
      f("k", {lam("y", f("*s", {v("y")}))}),
  };
  for (const Tm& t : terms) {
    sameSearch(ns, t, rules);
    sameKept(ns, t, rules);
  }
}

// A large set of binder rules on an application spine, found by their
// spines: positions whose spine differs, is shorter, ends at a symbol without
// arguments or at a binder; terms where an abstraction of the rules meets a
// variable, that bind a name of the rules' renamed binders, or that are not
// clean, where every rule of a head is tried.
TEST(RuleSetSearch, SpinesOfALargeSetAsThePlainSearch) {
  NameSupply ns;
  auto app = [](Tm a, Tm b) { return f("app", {std::move(a), std::move(b)}); };
  auto lam1 = [](const Name& x, Tm body) { return f("lam", {lam(x, std::move(body))}); };
  NRules rules;
  for (int i = 0; i < 10; ++i) {
    const Tm mi = c("m" + std::to_string(i));
    rules.push_back(rule(std::to_string(2 * i + 1), app(app(mi, lam1("x", m("F", {v("x")}))), X()), m("F", {X()})));
    rules.push_back(rule(std::to_string(2 * i + 2), app(app(mi, lam1("x", m("F", {v("x")}))), c("c")), c("c")));
  }
  rules.push_back(rule("21", app(c("m3"), X()), c("c")));
  const RuleSet set(rules);
  ASSERT_TRUE(set.spines());
  EXPECT_TRUE(set.info(0).bySpine);
  EXPECT_FALSE(set.info(20).bySpine);
  const Tm body = lam1("y", app(v("y"), c("c")));
  const Tms terms{app(app(c("m3"), body), c("c")),
                  app(app(c("m7"), body), app(app(c("m3"), body), c("a"))),
                  app(app(c("zz"), body), c("c")),
                  app(c("m3"), c("c")),
                  f("app", {}),
                  app(f("app", {}), c("c")),
                  app(lam("z", v("z")), c("c")),
                  app(app(c("m2"), lam1("x1", v("x1"))), lam1("x42", lam1("x0", v("x0")))),
                  lam("y", app(app(c("m5"), lam1("y", v("y"))), c("c")))};
  for (const Tm& t : terms) {
    sameSearch(ns, t, rules);
    sameKept(ns, t, rules);
  }
  // An abstraction of a rule against a variable: the matcher's error, from both searches.
  const Tm bare = lam("z", app(app(c("m2"), f("lam", {v("z")})), c("c")));
  const std::string error = errorOf([&] { plainMatches(ns, bare, rules); });
  EXPECT_NE(error, kNoError);
  EXPECT_EQ(errorOf([&] { allMatches(ns, bare, rules); }), error);
}

// Where silentAttempt holds, the matcher draws nothing, and silentMatch gives its answer.
TEST(SilentMatch, AgreesWithTheMatcher) {
  NameSupply ns;
  const auto lam1 = [](const Name& x, Tm body) { return f("lam", {lam(x, std::move(body))}); };
  const Tms patterns{lam1("x", m("F", {v("x")})),
                     lam1("x", lam1("y", m("F", {v("y"), v("x")}))),
                     lam1("x", lam1("y", m("F", {v("x")}))),
                     lam1("x", m("F", {v("x"), v("x"), v("w")})),
                     f("app", {lam1("x", m("F", {v("x")})), X()}),
                     f("g", {lam("x", v("x")), m("F", {})}),
                     f("g", {X(), lam("x", m("G", {}))})};
  const Tms terms{lam1("a", lam1("b", f("g", {v("b"), f("h", {v("a"), v("w")})}))),
                  lam1("a", lam1("b", lam("z1", f("g", {v("z1"), v("z2'")})))),
                  f("app", {lam1("y", f("g", {lam("u", v("y")), m("M", {v("y")})})), lam("v", v("v"))}),
                  f("g", {lam("q", v("q")), lam("r", lam("s", f("g", {v("r"), v("s")})))}),
                  f("g", {c("a"), lam("x", v("x")), c("b")})};
  int checked = 0, matched = 0;
  for (const Tm& whole : terms)
    for (const Tm& t : subtms(whole))
      for (const Tm& p : patterns) {
        const TermFacts facts = termFacts(t);
        const SilentPattern sp = silentPattern(p);
        ASSERT_TRUE(sp.ok);
        ASSERT_TRUE(facts.clean);
        const bool apart = std::none_of(sp.binders.begin(), sp.binders.end(),
                                        [&](const Name& x) { return facts.names.count(x) != 0; });
        if (!apart || !silentAttempt(p, sp, t)) continue;
        ++checked;
        ns.set(3);
        const MSubst want = matchTm(ns, p, t);
        EXPECT_EQ(ns.value(), 3);
        const QuickMatch q = silentMatch(p, t);
        if (invalid(want, {"1"})) {
          EXPECT_EQ(q.kind, QuickMatch::Kind::Fails) << ctorText(p) << " at " << ctorText(t) << ": " << ctorText(want) << " / " << ctorText(q.th);
        } else {
          EXPECT_EQ(q.kind, QuickMatch::Kind::Matches);
          EXPECT_EQ(q.th, want);
          ++matched;
        }
      }
  EXPECT_GT(checked, 100);
  EXPECT_GT(matched, 10);
  // The argument names step aside from the names of the term.
  const Tm bodyWithZ1 = lam1("y", f("g", {v("y"), v("z1")}));
  EXPECT_EQ(silentMatch(patterns[0], bodyWithZ1).th, (MSubst{{"F", lam("z1'", f("g", {v("z1'"), v("z1")}))}}));
  // Left to the matcher: a pattern's abstraction against a variable, shadowing
  // binders, a name FAIL, a meta-variable twice or applied to a non-variable.
  EXPECT_FALSE(silentAttempt(f("k", {lam("x", m("F", {v("x")}))}), silentPattern(f("k", {lam("x", m("F", {v("x")}))})),
                             f("k", {v("u")})));
  EXPECT_FALSE(termFacts(lam("x", f("g", {lam("x", v("x"))}))).clean);
  EXPECT_TRUE(termFacts(f("g", {lam("x", v("x")), lam("x", v("x"))})).clean);
  EXPECT_FALSE(termFacts(f("g", {v("FAIL")})).clean);
  EXPECT_FALSE(silentPattern(f("g", {X(), X()})).ok);
  EXPECT_FALSE(silentPattern(lam1("x", m("F", {c("a")}))).ok);
  EXPECT_FALSE(silentPattern(lam1("x", lam1("x", m("F", {v("x")})))).ok);
  EXPECT_TRUE(silentBesideFirst(patterns[4]));
  EXPECT_FALSE(silentBesideFirst(f("app", {lam1("x", m("F", {v("x")})), lam("y", X())})));
}

TEST(RuleSetSearch, DeepTermsTakeThePlainPath) {
  NameSupply ns;
  // Nested deeper than the quick path allows: every attempt is made.
  NRules rules{rule("1", f("f", {f("g", {X()})}), X()), rule("2", c("a"), c("b")), rule("3", f("g", {X()}), X())};
  const Tm nest = f("f", {chain("g", kQuickDepth.tm, f("h", {c("a")}))});
  const NRule hx = rule("4", f("h", {X()}), X());
  const MatchedRules want = plainMatches(ns, nest, {hx});
  EXPECT_EQ(allMatches(ns, nest, {hx}), want);
  EXPECT_EQ(want.size(), 1u);
  sameSearch(ns, chain("g", 400, c("a")), rules);
  // Too deep for the unifier: both searches end the run with its message at the first attempt.
  const Tm deep = chain("g", kMaxUnifierDepth + 100, c("a"));
  std::string plainError, error;
  try {
    plainMatches(ns, deep, {rules[2], rules[1]});
  } catch (const Error& e) {
    plainError = e.what();
  }
  try {
    allMatches(ns, deep, {rules[2], rules[1]});
  } catch (const Error& e) {
    error = e.what();
  }
  EXPECT_FALSE(plainError.empty());
  EXPECT_EQ(error, plainError);
}

TEST(RuleSetSearch, MaskedRulesAreLeftOut) {
  NameSupply ns;
  NRule a1 = rule("1", c("a"), c("b")), a2 = rule("2", c("a"), c("c")), id = rule("3", lam("x", v("x")), c("a"));
  RuleSet set({a1, a2, a1, id});
  EXPECT_TRUE(set.drawsSuffix());
  set.setActive(0, false);
  set.setActive(3, false);
  EXPECT_FALSE(set.drawsSuffix());
  EXPECT_EQ(set.activeRules(), (NRules{a2, a1}));
  ns.set(7);
  MatchedRules ms = allMatches(ns, f("f", {c("a")}), set);
  EXPECT_EQ(ns.value(), 7);  // no active rule has a binder: nothing drawn
  ns.set(7);
  EXPECT_EQ(ms, plainMatches(ns, f("f", {c("a")}), {a2, a1}));
  set.setActive(3, true);
  EXPECT_TRUE(set.drawsSuffix());
}

// A suffix that would name a copy's binder as the system names one is
// passed over; the names of the search's copies and its draws say so.
TEST(RuleSetSearch, SuffixMeetsNoNameOfTheSystem) {
  NameSupply ns;
  const RuleSet set({rule("1", f("f", {lam("x'", v("x'"))}), c("a")), rule("2", f("g", {X()}), lam("y", X()))});
  auto names = [](std::initializer_list<const char*> xs) {
    return std::make_shared<const std::unordered_set<std::string>>(xs.begin(), xs.end());
  };
  const ReserveNames reserve(ns, names({"xd1", "y2", "xd2", "y4", "y0"}));
  ns.set(0);
  EXPECT_EQ(set.drawSuffix(ns), 3);
  EXPECT_EQ(set.renamed(1, 3).rule.rhs, lam("y3", m("X%")));
  EXPECT_EQ(set.drawSuffix(ns), 5);
  ns.set(98);
  EXPECT_EQ(set.drawSuffix(ns), 99);
  EXPECT_EQ(set.drawSuffix(ns), 3);  // 0, 1 and 2 passed over
  const long before = ns.drawn();
  set.drawSuffixes(ns, 2);  // 4 passed over
  EXPECT_EQ(ns.value(), 6);
  EXPECT_EQ(ns.drawn() - before, 3);
  // A search draws its suffix so; rules without binders draw none.
  ns.set(0);
  RedexSearch search(ns, f("g", {c("b")}), set);
  EXPECT_EQ(search.suffixDraws(), 3);
  EXPECT_EQ(search.next(ns)->nrule.rule.rhs, lam("y3", m("X%")));
  EXPECT_EQ(RuleSet({rule("1", c("a"), c("b"))}).drawSuffix(ns), -1);
  EXPECT_EQ(ns.value(), 3);
  // Every value meets a name: no suffix is fresh.
  auto all = std::make_shared<std::unordered_set<std::string>>();
  for (int v = 0; v < 100; ++v) all->insert("y" + std::to_string(v));
  const ReserveNames full(ns, all);
  EXPECT_THROW(set.drawSuffix(ns), Error);
}

TEST(RuleSetSearch, EmptySearchRepeatsOnlyWhenNothingDependsOnTheSuffix) {
  NameSupply ns;
  RuleSet plain({rule("1", f("f", {c("b")}), c("a")), rule("2", f("g", {X()}), lam("x", v("x")))});
  {
    RedexSearch s(ns, f("f", {c("a")}), plain);
    EXPECT_FALSE(s.next(ns));
    EXPECT_TRUE(s.repeatsEmpty());  // rule 2 was never tried
  }
  {
    const RuleSet binders({rule("1", f("g", {lam("x", v("x"))}), c("a"))});
    RedexSearch s(ns, f("g", {f("f", {c("a")})}), binders);
    EXPECT_FALSE(s.next(ns));
    EXPECT_FALSE(s.repeatsEmpty());  // tried with a binder that the suffix names
  }
  {
    RedexSearch s(ns, f("f", {c("b")}), plain);
    EXPECT_TRUE(s.next(ns));
    EXPECT_FALSE(s.repeatsEmpty());
  }
}

TEST(QuickMatch, AgreesWithTheMatcher) {
  NameSupply ns;
  const Tms patterns{f("f", {X(), f("g", {X("Y")})}), f("f", {X()}), X(), f("h", {}), f("g", {f("g", {X()})})};
  const Tms terms{f("f", {c("a"), f("g", {c("b")})}),
                  f("f", {c("a"), f("h", {c("b")})}),
                  f("f", {c("a"), c("b"), c("c")}),
                  f("f", {lam("x", v("x")), f("g", {m("Z", {c("a")})})}),
                  f("h", {c("a")}),
                  f("g", {f("g", {v("v")})}),
                  lam("x", f("f", {v("x")}))};
  for (const Tm& p : patterns) {
    ASSERT_TRUE(quickPattern(p));
    for (const Tm& t : terms) {
      ns.set(3);
      const MSubst want = matchTm(ns, p, t);
      const int after = ns.value();
      const QuickMatch q = quickMatch(p, t);
      if (q.kind == QuickMatch::Kind::Matches) {
        EXPECT_EQ(q.th, want);
      }
      if (q.kind == QuickMatch::Kind::Fails) {
        EXPECT_TRUE(invalid(want, {"1"}));
        EXPECT_EQ(after, 3);
      }
      if (q.kind != QuickMatch::Kind::Undecided) {
        const std::optional<MSubst> r = matchRedex(ns, p, t);
        EXPECT_EQ(r.has_value(), q.kind == QuickMatch::Kind::Matches);
      }
    }
  }
  // A meta-variable against an abstraction, and a value thawing would change, are left to the matcher.
  EXPECT_EQ(quickMatch(X(), lam("x", v("x"))).kind, QuickMatch::Kind::Undecided);
  EXPECT_EQ(quickMatch(X(), f("*f", {})).kind, QuickMatch::Kind::Undecided);
  EXPECT_FALSE(quickPattern(f("f", {X(), X()})));
  EXPECT_FALSE(quickPattern(f("f", {m("F", {c("a")})})));
  EXPECT_FALSE(quickPattern(lam("x", v("x"))));
}

TEST(RuleSetRedundant, AsJudgingAgainstCopiedLists) {
  NameSupply ns;
  // Each rule against the rules not yet found redundant, the first equal copy taken out.
  auto plain = [&](const NRules& rules) {
    NRules out, staying = rules;
    for (const NRule& r : rules)
      if (redun(ns, r, staying) == Result::YES) {
        out.push_back(r);
        staying.erase(std::find(staying.begin(), staying.end(), r));
      }
    return out;
  };
  NRule ab = rule("1", c("a"), c("b")), ac = rule("2", c("a"), c("c")), bc = rule("3", c("b"), c("c"));
  NRule k = rule("4", f("k", {lam("x", v("x"))}), c("c")), fa = rule("5", f("f", {c("a")}), f("f", {c("b")}));
  for (const NRules& rules : {NRules{ab, ab, ac}, NRules{ab, bc, ac, ab}, NRules{k, fa, ab, bc, fa, k},
                              NRules{rule("6", c("a"), c("a")), ab, rule("6", c("a"), c("a"))}}) {
    ns.set(11);
    const NRules want = plain(rules);
    const int after = ns.value();
    ns.set(11);
    EXPECT_EQ(redundant(ns, rules), want);
    EXPECT_EQ(ns.value(), after);
  }
}

TEST(RuleSetSearch, ASecondSearchReusesTheConvertedLeftSides) {
  NameSupply ns;
  const RuleSet rules({rule("1", f("lam", {lam("x", m("F", {v("x")}))}), m("F", {c("a")}))});
  const Tm t = f("lam", {lam("y", f("lam", {lam("z", f("g", {v("y"), v("z")}))}))});
  ns.set(5);
  const MatchedRules fresh = allMatches(ns, t, rules.rules());
  ASSERT_EQ(fresh.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    ns.set(5);  // the same suffix: the same renamed copy
    EXPECT_EQ(allMatches(ns, t, rules), fresh);
  }
}

// Deep ground parts of left sides are compared by hash first: the same
// matches as the plain search, also where a symbol of those parts has
// another argument count in the term (then the hash is not trusted).
TEST(RuleSetSearch, DeepGroundPartsAsThePlainSearch) {
  NameSupply ns;
  const Tm deep = chain("g", 20, c("a"));
  NRules rules{rule("1", deep, c("a")), rule("2", f("f", {X(), deep}), X()),
               rule("3", f("g", {f("g", {X()})}), f("g", {X()}))};
  for (int n : {19, 20, 21}) sameSearch(ns, chain("g", n, c("a")), rules);
  sameSearch(ns, f("f", {c("b"), deep}), rules);
  sameSearch(ns, f("f", {deep, chain("g", 20, c("b"))}), rules);
  sameSearch(ns, f("f", {f("g", {c("a"), c("b")}), chain("g", 21, c("a"))}), rules);
  sameSearch(ns, f("f", {lam("x", v("x")), chain("g", 20, v("y"))}), rules);
  for (const Tm& t : {deep, chain("g", 19, c("a")), chain("g", 20, f("g", {c("a"), c("a")}))})
    EXPECT_EQ(quickMatchByShape(deep, t).kind, quickMatch(deep, t).kind);
}

// A selection of one position gives what selecting among all matches
// gives, with the same draws (the attempts elsewhere are still made).
TEST(RuleSetSearch, OnePositionSelectionAsAllMatches) {
  NameSupply ns;
  NRules rules{rule("1", f("f", {lam("x", m("F", {v("x")}))}), m("F", {c("a")})),
               rule("2", f("g", {X()}), lam("y", X()))};
  const Tm t = f("h", {f("f", {lam("z", f("g", {v("z")}))}), f("g", {f("f", {lam("x", c("b"))})})});
  for (const Position& p : nonVar_pos(t)) {
    ns.set(7);
    const Selections want = selectOnly(p, allMatches(ns, t, rules));
    const int after = ns.value();
    ns.set(7);
    EXPECT_EQ(genMatched(ns, selectOnly(p), t, rules), want);
    EXPECT_EQ(ns.value(), after);
  }
}

// A remembered normalisation gives the normal form and the draws of a fresh
// one, also where suffixes are passed over.
TEST(RememberedForms, AsNormalisingAfresh) {
  NameSupply ns;
  NRules rules{rule("1", f("g", {f("g", {X()})}), f("g", {X()})), rule("2", f("k", {lam("x", X())}), X())};
  const RuleSet set(rules);
  RememberedForms kept;
  const ReserveNames reserve(ns, std::make_shared<const std::unordered_set<std::string>>(
                                     std::initializer_list<std::string>{"x99", "x0", "x2", "x4", "x6"}));
  for (const Tm& t : {chain("g", 40, c("a")), chain("g", 40, c("a")), chain("g", 45, v("z"))})
    for (int start : {0, 98}) {
      ns.set(start);
      const Normalised want = normaliseCounted(ns, 0, t, RuleSet(rules));
      const int after = ns.value();
      ns.set(start);
      const Normalised got = normaliseCounted(ns, 0, t, set, kept);
      EXPECT_EQ(got.nf, want.nf);
      EXPECT_EQ(got.suffixes, want.suffixes);
      EXPECT_EQ(got.counterFree, want.counterFree);
      EXPECT_EQ(ns.value(), after);
    }
  EXPECT_FALSE(kept.empty());
}

// The remembered terms stay within a bound on their nodes: a term past it,
// small as a graph, is normalised but not held.
TEST(RememberedForms, BoundedByNodes) {
  NameSupply ns;
  NRules rules{rule("1", f("g", {f("g", {X()})}), f("g", {X()}))};
  Tm wide = c("a");
  for (int i = 0; i < 21; ++i) wide = f("p", {wide, wide});  // 2^22 - 1 nodes as a tree
  const RuleSet set(rules);
  RememberedForms kept;
  EXPECT_EQ(normaliseCounted(ns, 0, chain("h", 12, wide), set, kept).nf, std::nullopt);
  EXPECT_TRUE(kept.empty());
  const Tm small = chain("g", 40, c("a"));
  normaliseCounted(ns, 0, small, set, kept);
  EXPECT_FALSE(kept.empty());
  EXPECT_GT(kept.nodes, 0);
  EXPECT_LE(kept.nodes, RememberedForms::kMaxNodes);
}

// A repeated meta-variable takes the subterm met first; a later occurrence
// matches where the matcher finds its subterm equal to that one.
TEST(QuickMatch, RepeatingAgreesWithTheMatcher) {
  NameSupply ns;
  const Tms patterns{f("f", {X(), X()}), f("f", {X(), f("g", {X()})}),
                     f("f", {f("g", {X(), X("Y")}), f("g", {X("Y"), X()})}), f("f", {X(), f("g", {X("Y"), X()})}),
                     f("f", {f("g", {X()}), X()})};
  const Tms terms{f("f", {c("a"), c("a")}), f("f", {c("a"), c("b")}), f("f", {f("g", {c("a")}), f("g", {c("a")})}),
                  f("f", {m("Z"), m("Z")}), f("f", {m("Z", {c("a")}), m("Z", {c("a")})}),
                  f("f", {m("Z", {c("a")}), m("Z", {c("b")})}), f("f", {c("a"), f("g", {c("a")})}),
                  f("f", {f("g", {c("a"), c("b")}), f("g", {c("b"), c("a")})}),
                  f("f", {f("g", {c("a"), c("b")}), f("g", {c("a"), c("a")})}),
                  f("f", {c("a"), f("g", {c("b"), c("a")})}), f("f", {c("a"), c("a"), c("b")}), f("f", {c("a")}),
                  f("f", {v("x"), v("x")}), f("f", {v("x"), v("y")}), f("f", {v("x"), c("x")}),
                  f("f", {f("g", {f("h", {c("a")})}), f("h", {c("a")})})};
  for (const Tm& p : patterns) {
    ASSERT_TRUE(repeatingPattern(p));
    ASSERT_FALSE(quickPattern(p));
    for (const Tm& t : terms) {
      ns.set(3);
      const long drawn = ns.drawn();
      const MSubst want = matchTm(ns, p, t);
      const QuickMatch q = quickMatchRepeating(p, t);
      EXPECT_NE(q.kind, QuickMatch::Kind::Undecided) << ctorText(p) << " " << ctorText(t);
      if (q.kind == QuickMatch::Kind::Matches) {
        EXPECT_EQ(q.th, want) << ctorText(p) << " " << ctorText(t);
      }
      if (q.kind == QuickMatch::Kind::Fails) {
        EXPECT_TRUE(invalid(want, {"1"})) << ctorText(p) << " " << ctorText(t);
        EXPECT_EQ(ns.drawn(), drawn);
      }
      const std::optional<MSubst> r = matchRedex(ns, p, t);
      EXPECT_EQ(r.has_value(), q.kind == QuickMatch::Kind::Matches);
    }
  }
  // Arguments of another number, a symbol against a meta-variable of its
  // name, and terms with abstractions or starred symbols are left to the matcher.
  const Tm xx = f("f", {X(), X()});
  for (const Tm& t : {f("f", {f("h", {c("a"), c("b")}), f("h", {c("a")})}), f("f", {m("Z"), m("Z", {c("a")})}),
                      f("f", {f("g", {c("a")}), m("g", {c("a")})}),
                      f("f", {c("a"), lam("x", v("x"))}), f("f", {f("*f", {}), f("*f", {})})})
    EXPECT_EQ(quickMatchRepeating(xx, t).kind, QuickMatch::Kind::Undecided) << ctorText(t);
  EXPECT_FALSE(repeatingPattern(f("f", {X(), X("Y")})));
  EXPECT_FALSE(repeatingPattern(f("f", {m("F", {c("a")}), m("F", {c("a")})})));
  EXPECT_FALSE(repeatingPattern(f("*f", {X(), X()})));
}

// Through a rule set, a repeating left side matches as the matcher matches,
// with the same draws.
TEST(RuleSetSearch, RepeatingLeftSideAsTheMatcher) {
  NameSupply ns;
  NRules rules{rule("1", f("f", {X(), X()}), X()), rule("2", f("f", {f("g", {X()}), X()}), c("a"))};
  const RuleSet set(rules);
  const Tm nested = f("f", {f("g", {f("f", {c("b"), c("b")})}), f("f", {c("b"), c("b")})});
  Tms subs;
  std::function<void(const Tm&)> collect = [&](const Tm& t) {
    subs.push_back(t);
    if (const Tms* args = argsOf(*t))
      for (const Tm& a : *args) collect(a);
    if (const auto* a = std::get_if<TmAbs>(&t->v)) collect(a->body);
  };
  for (const Tm& t : {f("f", {nested, nested}), f("f", {nested, f("f", {c("b"), c("a")})}),
                      f("f", {f("h", {c("a"), c("b")}), f("h", {c("a")})}), f("f", {lam("x", v("x")), lam("y", v("y"))})})
    collect(t);
  for (size_t i = 0; i < rules.size(); ++i)
    for (const Tm& sub : subs) {
      ns.set(5);
      const long before = ns.drawn();
      const MUnified want = matchT(ns, set.renamed(i, 5).rule.lhs, sub);
      const long wantDrawn = ns.drawn() - before;
      const int wantValue = ns.value();
      ns.set(5);
      const long start = ns.drawn();
      const MUnified got = set.matchRenamed(ns, i, 5, sub);
      EXPECT_EQ(got.failed(), want.failed()) << ctorText(sub);
      if (!want.failed()) {
        EXPECT_EQ(got.subst, want.subst) << ctorText(sub);
      }
      EXPECT_EQ(ns.drawn() - start, wantDrawn);
      EXPECT_EQ(ns.value(), wantValue);
    }
}
