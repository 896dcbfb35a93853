// The explicit-substitution translation: rewritten rule, substitution rules,
// variable types, and the binding-system test.
#include <gtest/gtest.h>

#include <functional>

#include "model/Ansi.h"
#include "model/CtorText.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "termination/ExplicitSubst.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {

// The untyped lambda calculus: abs : (term -> term) -> term, app : term * term -> term.
const Sig lamSig{{"abs", arr({arr({b("term")}, b("term"))}, b("term"))},
                 {"app", arr({b("term"), b("term")}, b("term"))}};

// f(g(Z), W) => M[h(A, B)] over base type o.
const Sig hSig{{"f", arr({b("o"), b("o")}, b("o"))},
               {"g", arr({b("o")}, b("o"))},
               {"h", arr({b("o"), b("o")}, b("o"))},
               {"c", b("o")}};
// The right side applies M to h(A,B), a symbol applied to two metavariables, which is the shape
// fstRule packs by symbol.
const NRule hRule = rule("1", f("f", {f("g", {m("Z")}), m("W")}), m("M", {f("h", {m("A"), m("B")})}));

}  // namespace

// casevars has exactly two entries, in this order: the abstraction whose body uses the bound x,
// and the one whose body uses the free A. varA is that second abstraction, and varAMN is its body
// alone.
TEST(ExplicitSubst, FixedTerms) {
  ASSERT_EQ(casevars().size(), 2u);
  EXPECT_EQ(showTm(LogMode::Plain, casevars()[0]), "x.var(x)");
  EXPECT_EQ(showTm(LogMode::Plain, casevars()[1]), "x.var(A)");
  EXPECT_EQ(varA(), lam("x", f("var", {m("A")})));
  EXPECT_EQ(varAMN(), f("var", {m("A")}));
}

// Each term is checked against four predicates. isApTm holds for a metavariable applied to one or
// two arguments, but not to three or to none. isMetaAppTm also needs an argument that is not a
// bound variable, such as N or c. isMetaAppTmR further accepts ap applied to an abstraction. A
// flex pair satisfies none of them.
TEST(ExplicitSubst, ApplicationShapes) {
  struct Case { Tm t; bool ap; bool metaApp; bool metaAppR; };
  const Case cases[] = {
      {m("M", {v("x")}), true, false, false},
      {m("M", {v("x"), v("y")}), true, false, false},
      {m("M", {v("x"), v("y"), v("z")}), false, false, false},
      {m("M"), false, false, false},
      {m("M", {m("N")}), true, true, true},
      {m("M", {v("x"), f("c")}), true, true, true},
      {f("ap", {lam("x", m("M", {v("x")})), m("N")}), false, false, true},
      {f("app", {m("M")}), false, false, false},
      {v("x"), false, false, false},
      {mkFlex(m("M"), m("N")), false, false, false},
  };
  for (const auto& c : cases) {
    // Labels any failure with the constructor text of the case, so a failing row can be told
    // apart.
    SCOPED_TRACE(ctorText(c.t));
    EXPECT_EQ(isApTm(c.t), c.ap);
    // rhsAp on a rule whose right side is c.t must agree with isApTm on c.t.
    EXPECT_EQ(rhsAp(NRule{"1", Rule{f("c"), c.t}}), c.ap);
    EXPECT_EQ(isMetaAppTm(c.t), c.metaApp);
    EXPECT_EQ(isMetaAppTmR(c.t), c.metaAppR);
  }
  EXPECT_TRUE(isOVar(v("x")));
  EXPECT_FALSE(isOVar(m("X")));
}

// kind 1 means a symbol was packed: name is that symbol and count is its number of arguments. The
// right side becomes sub over the abstraction x.M[x], followed by the packed arguments. The key
// rule, labelled key2, relates the left side's argument g(Z) to M[x].
TEST(ExplicitSubst, FstRulePacksASymbol) {
  const auto fr = fstRule(hRule);
  ASSERT_TRUE(fr);
  EXPECT_EQ(fr->kind, 1);
  EXPECT_EQ(fr->name, "h");
  EXPECT_EQ(fr->count, 2);
  EXPECT_EQ(showNRule(LogMode::Plain, fr->rewritten), "(1)  f(g(Z),W) => sub(x.M[x],A,B)\n");
  EXPECT_EQ(showNRule(LogMode::Plain, fr->key), "(key2)  g(Z) => M[x]\n");
  EXPECT_EQ(fr->rewritten.rule.rhs,
            f("sub", {lam("x", m("M", {v("x")})), m("A"), m("B")}));
}

// kind 0 means the argument of M is a metavariable. That metavariable's name is recorded with
// count 1, and it follows the abstraction in sub.
TEST(ExplicitSubst, FstRulePacksAMetaVariable) {
  const auto fr = fstRule(rule("2", f("f", {f("c"), m("N")}), m("M", {m("N")})));
  ASSERT_TRUE(fr);
  EXPECT_EQ(fr->kind, 0);
  EXPECT_EQ(fr->name, "N");
  EXPECT_EQ(fr->count, 1);
  EXPECT_EQ(showNRule(LogMode::Plain, fr->rewritten), "(2)  f(c,N) => sub(x.M[x],N)\n");
  EXPECT_EQ(showNRule(LogMode::Plain, fr->key), "(key2)  c => M[x]\n");
  // A constant packed: no arguments follow the abstraction.
  const auto fc = fstRule(rule("3", f("f", {f("g", {m("Z")})}), m("M", {f("c")})));
  ASSERT_TRUE(fc);
  EXPECT_EQ(fc->count, 0);
  EXPECT_EQ(showNRule(LogMode::Plain, fc->rewritten), "(3)  f(g(Z)) => sub(x.M[x])\n");
}

// The first five rules keep the left side f(g(Z)) and vary the right side. They use a bound
// variable, an abstraction, an applied metavariable, two arguments, or no meta-application at all.
// The last three keep M[c] and vary the left side: f(Z), the constant c, and a bare Z.
TEST(ExplicitSubst, FstRuleRefusesOtherShapes) {
  const Tm l = f("f", {f("g", {m("Z")})});
  const NRule refused[] = {
      rule("1", l, m("M", {v("x")})),
      rule("1", l, m("M", {lam("y", f("c"))})),
      rule("1", l, m("M", {m("N", {v("x")})})),
      rule("1", l, m("M", {f("c"), f("c")})),
      rule("1", l, f("g", {m("Z")})),
      rule("1", f("f", {m("Z")}), m("M", {f("c")})),
      rule("1", f("c"), m("M", {f("c")})),
      rule("1", m("Z"), m("M", {f("c")})),
  };
  for (const auto& r : refused) EXPECT_FALSE(fstRule(r)) << showNRule(LogMode::Plain, r);
}

// Only symbols whose result type is the requested one are listed, in declaration order, with arity
// and argument types. For example, hSig gives f, g, h and c for o, and nothing for term.
TEST(ExplicitSubst, EnumConstrsBySignatureOrder) {
  const auto cs = enumConstrs(hSig, b("o"));
  ASSERT_EQ(cs.size(), 4u);
  EXPECT_EQ(cs[0], (Constr{"f", 2, {b("o"), b("o")}}));
  EXPECT_EQ(cs[3], (Constr{"c", 0, {}}));
  EXPECT_TRUE(enumConstrs(hSig, b("term")).empty());
  EXPECT_EQ(enumConstrs(lamSig, b("term")).size(), 2u);
}

// mkSvars(n) yields K1 to Kn, and nothing for n ≤ 0. mkParam abstracts one fresh variable per
// argument type and applies J to them followed by x. One and two argument types are handled;
// three, or a type that is not an arrow, raise an error quoting that type.
TEST(ExplicitSubst, SvarsAndParams) {
  EXPECT_TRUE(mkSvars(0).empty());
  EXPECT_TRUE(mkSvars(-1).empty());
  EXPECT_EQ(mkSvars(2), (Tms{m("K1"), m("K2")}));
  EXPECT_EQ(showTm(LogMode::Plain, mkParam("x", "J1", arr({}, b("o")))), "J1[x]");
  EXPECT_EQ(showTm(LogMode::Plain, mkParam("x", "J1", arr({b("o")}, b("o")))), "y.J1[y,x]");
  EXPECT_EQ(showTm(LogMode::Plain, mkParam("x", "J2", arr({b("o"), b("o")}, b("o")))), "y1.y2.J2[y1,y2,x]");
  EXPECT_EQ(errorOf([] { mkParam("x", "J1", arr({b("o"), b("o"), b("o")}, b("o"))); }),
            "mkParam:[B \"o\",B \"o\",B \"o\"] :-> B \"o\"");
  EXPECT_EQ(errorOf([] { mkParam("x", "J1", b("o")); }), "mkParam:B \"o\"");
}

// mkSubtm abstracts x over the symbol applied to parameters J1, J2 and so on. mkSubedtm wraps each
// of those parameters in sub with the given K terms, so app with K1 and K2 gives two sub terms.
TEST(ExplicitSubst, SubstitutedConstructors) {
  EXPECT_EQ(showTm(LogMode::Plain, mkSubtm(lamSig, "abs")), "x.abs(y.J1[y,x])");
  EXPECT_EQ(showTm(LogMode::Plain, mkSubtm(lamSig, "app")), "x.app(J1[x],J2[x])");
  EXPECT_EQ(showTm(LogMode::Plain, mkSubtm(hSig, "c")), "x.c");
  EXPECT_EQ(showTm(LogMode::Plain, mkSubedtm({m("K1")}, lamSig, "abs")), "abs(sub(x.y.J1[y,x],K1))");
  EXPECT_EQ(showTm(LogMode::Plain, mkSubedtm({m("K1"), m("K2")}, lamSig, "app")),
            "app(sub(x.J1[x],K1,K2),sub(x.J2[x],K1,K2))");
}

// The two var rules come first, then one rule per signature symbol in declaration order. Only
// sub-varx yields the packed symbol, here h applied to K1 and K2.
TEST(ExplicitSubst, SubRulesOfASymbol) {
  EXPECT_EQ(showRules(LogMode::Plain, mksubRule(hSig, "h")),
            "(sub-varx)  sub(x.var(x),K1,K2) => h(K1,K2)\n"
            "(sub-varA)  sub(x.var(A),K1,K2) => var(A)\n"
            "(sub-f)  sub(x.f(J1[x],J2[x]),K1,K2) => f(sub(x.J1[x],K1,K2),sub(x.J2[x],K1,K2))\n"
            "(sub-g)  sub(x.g(J1[x]),K1,K2) => g(sub(x.J1[x],K1,K2))\n"
            "(sub-h)  sub(x.h(J1[x],J2[x]),K1,K2) => h(sub(x.J1[x],K1,K2),sub(x.J2[x],K1,K2))\n"
            "(sub-c)  sub(x.c,K1,K2) => c\n");
  // A constant packs nothing.
  const NRules rc = mksubRule(hSig, "c");
  ASSERT_GE(rc.size(), 2u);
  EXPECT_EQ(showNRule(LogMode::Plain, rc[0]), "(sub-varx)  sub(x.var(x)) => c\n");
  EXPECT_EQ(showNRule(LogMode::Plain, rc[1]), "(sub-varA)  sub(x.var(A)) => var(A)\n");
}

// When a metavariable is packed, N replaces the K list everywhere, and sub-varx yields N itself.
TEST(ExplicitSubst, SubRulesOfAMetaVariable) {
  const NRules rs{rule("1", f("app", {f("abs", {lam("x", m("M", {v("x")}))}), m("N")}), m("M", {m("N")}))};
  EXPECT_EQ(showRules(LogMode::Plain, mksubRuleMN(rs, lamSig, "N")),
            "(sub-varx)  sub(x.var(x),N) => N\n"
            "(sub-varA)  sub(x.var(A),N) => var(A)\n"
            "(sub-abs)  sub(x.abs(y.J1[y,x]),N) => abs(sub(x.y.J1[y,x],N))\n"
            "(sub-app)  sub(x.app(J1[x],J2[x]),N) => app(sub(x.J1[x],N),sub(x.J2[x],N))\n");
}

// attV appends V to base types and to type constructors without arguments, and leaves everything
// else unchanged. toWHOASTy does this only to the argument types of arrow-typed arguments: term ->
// term becomes termV -> term. A non-arrow type raises an error starting with "toWHOASTy". toWHOAS
// also turns a constant into a nullary arrow.
TEST(ExplicitSubst, VariableTypes) {
  EXPECT_EQ(attV(b("o")), b("oV"));
  EXPECT_EQ(attV(mkTyCon("c", {})), mkTyCon("cV", {}));
  EXPECT_EQ(attV(mkTyCon("c", {b("o")})), mkTyCon("c", {b("o")}));
  EXPECT_EQ(attV(arr({b("o")}, b("o"))), arr({b("o")}, b("o")));
  EXPECT_EQ(attV(mkUnknown()), mkUnknown());
  EXPECT_EQ(toWHOASTy(arr({arr({b("term")}, b("term")), b("o")}, b("term"))),
            arr({arr({b("termV")}, b("term")), b("o")}, b("term")));
  EXPECT_EQ(errorOf([] { toWHOASTy(b("o")); }).rfind("toWHOASTy", 0), 0u);
  EXPECT_EQ(showSig(toWHOAS(lamSig)), "abs : (termV -> term) -> term\napp : (term,term) -> term\n");
  EXPECT_EQ(toWHOAS(Sig{{"c", b("o")}}), (Sig{{"c", arr({}, b("o"))}}));
}

// The rewritten rule comes first, then the 6 sub rules (2 var rules plus one per symbol of hSig),
// then the other rules in their given order, which is why other appears twice. The signature keeps
// hSig, with constants as nullary arrows, and appends var and sub. The type of sub has one o per
// packed argument.
TEST(ExplicitSubst, SubsysPacksTwoArguments) {
  const NRule other = rule("2", f("g", {m("Z")}), m("Z"));
  const auto [sig, rules, rewritten] = mkSubsys({other, hRule, other}, hSig);
  EXPECT_EQ(showNRule(LogMode::Plain, rewritten), "(1)  f(g(Z),W) => sub(x.M[x],A,B)\n");
  ASSERT_EQ(rules.size(), 1u + 6u + 2u);
  EXPECT_EQ(rules[0], rewritten);
  EXPECT_EQ(rules[1].label, "sub-varx");
  EXPECT_EQ(rules[6].label, "sub-c");
  EXPECT_EQ(rules[7], other);
  EXPECT_EQ(rules[8], other);
  ASSERT_EQ(sig.size(), hSig.size() + 2);
  EXPECT_EQ(sig[3], (Decl{"c", arr({}, b("o"))}));
  EXPECT_EQ(sig[4], (Decl{"var", arr({b("oV")}, b("o"))}));
  EXPECT_EQ(sig[5], (Decl{"sub", arr({arr({b("oV")}, b("o")), b("o"), b("o")}, b("o"))}));
}

// There are 5 rules: the rewritten one, two var rules, and one each for abs and app.
TEST(ExplicitSubst, SubsysPacksAMetaVariable) {
  const NRule r = rule("1", f("app", {f("abs", {lam("x", m("M", {v("x")}))}), m("N")}), m("M", {m("N")}));
  const auto [sig, rules, rewritten] = mkSubsys({r}, lamSig);
  EXPECT_EQ(showNRule(LogMode::Plain, rewritten), "(1)  app(abs(x.M[x]),N) => sub(x.M[x],N)\n");
  ASSERT_EQ(rules.size(), 5u);
  EXPECT_EQ(showNRule(LogMode::Plain, rules[1]), "(sub-varx)  sub(x.var(x),N) => N\n");
  EXPECT_EQ(showNRule(LogMode::Plain, rules[2]), "(sub-varA)  sub(x.var(A),N) => var(A)\n");
  // N is no declared symbol: its type is unknown.
  EXPECT_EQ(sig[2], (Decl{"var", arr({mkUnknown()}, mkUnknown())}));
  EXPECT_EQ(sig[3], (Decl{"sub", arr({arr({mkUnknown()}, mkUnknown()), mkUnknown()}, mkUnknown())}));
}

// The first candidate here is two, which fstRule refuses because M has two arguments, so hRule
// after it is never tried. The system comes back unchanged, with the first rule as rewritten. An
// empty list is an error.
TEST(ExplicitSubst, SubsysWithoutCandidateIsUnchanged) {
  const NRule r1 = rule("1", f("g", {m("Z")}), m("Z"));
  const NRule two = rule("2", f("f", {f("g", {m("Z")}), m("W")}), m("M", {m("Z"), m("W")}));
  // Only the first candidate counts, even when a later one would translate.
  for (const NRules& rs : {NRules{r1}, NRules{r1, two}, NRules{r1, two, hRule}}) {
    const auto [sig, rules, rewritten] = mkSubsys(rs, hSig);
    EXPECT_EQ(sig, hSig);
    EXPECT_EQ(rules, rs);
    EXPECT_EQ(rewritten, r1);
  }
  EXPECT_NE(errorOf([] { mkSubsys({}, hSig); }), kNoError);
}

// The abstraction's body g(Z[x]) on the left is related to Z[c] on the right, under the label
// 5-key1. The rule comes back unchanged for f(Z) => h(W) and for the constant left side c.
TEST(ExplicitSubst, KeyRelation) {
  const NRule r = rule("5", f("f", {lam("x", f("g", {m("Z", {v("x")})})), m("W")}), f("h", {m("Z", {f("c")}), m("W")}));
  EXPECT_EQ(showNRule(LogMode::Plain, genKeyRel(r)), "(5-key1)  g(Z[x]) => Z[c]\n");
  const NRule fresh = rule("6", f("f", {m("Z")}), f("h", {m("W")}));
  EXPECT_EQ(genKeyRel(fresh), fresh);
  const NRule noArgs = rule("7", f("c"), f("h", {m("W")}));
  EXPECT_EQ(genKeyRel(noArgs), noArgs);
}

// An empty list and the eta and bound rules are accepted. Adding beta, whose right side is M[N],
// or ap, which applies metavariables on the right, makes the system rejected. noMetaApp fails for
// a left side holding M[c].
TEST(ExplicitSubst, BindingSystems) {
  const NRule beta = rule("1", f("app", {f("abs", {lam("x", m("M", {v("x")}))}), m("N")}), m("M", {m("N")}));
  const NRule eta = rule("2", f("abs", {lam("x", f("app", {m("M"), v("x")}))}), m("M"));
  const NRule bound = rule("3", f("abs", {lam("x", m("M", {v("x")}))}), f("abs", {lam("y", m("M", {v("y")}))}));
  const NRule ap = rule("4", f("app", {m("M"), m("N")}), f("ap", {m("M"), m("N")}));
  const NRule lhsApp = rule("5", f("app", {m("M", {f("c")})}), f("c"));
  EXPECT_TRUE(bindingCRS({}, lamSig));
  EXPECT_TRUE(bindingCRS({eta, bound}, lamSig));
  EXPECT_FALSE(bindingCRS({eta, beta}, lamSig));
  EXPECT_FALSE(bindingCRS({bound, ap}, lamSig));
  EXPECT_FALSE(noMetaApp(lhsApp));
  // "ap" counts on the right side only.
  EXPECT_TRUE(noMetaApp(rule("6", f("ap", {m("M"), m("N")}), m("M"))));
}
