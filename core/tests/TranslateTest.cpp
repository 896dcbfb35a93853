// Translation of raw rules, the signature and eta-expansion.
#include <gtest/gtest.h>

#include "core/ApForm.h"
#include "core/Translate.h"
#include "model/CtorText.h"
#include "model/Print.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {
const Ty o = b("o");  // the one base type of these systems
}  // namespace

TEST(Translate, IdentifiersByKind) {
  EXPECT_EQ(trRTm({"x"}, rcall("f", {rid("x"), rid("y")})), f("f", {m("X"), f("y")}));
  EXPECT_EQ(trRTm({"ab"}, rid("ab")), m("AB"));
  EXPECT_EQ(trRTm({"F"}, rlam({"x"}, rapp(rid("F"), rid("x")))), lam("x", m("F", {v("x")})));
  EXPECT_EQ(trRTm({"F"}, rapp(rapp(rid("F"), rid("x")), rid("y"))), m("F", {f("x"), f("y")}));
  EXPECT_EQ(trRTm({}, rlam({"x", "y"}, rid("y"))), lam("x", lam("y", v("y"))));
  EXPECT_EQ(tr({}, {}, mkRV("v")), v("v"));
  EXPECT_EQ(tr({}, {}, rapp(mkRV("w"), rid("a"))), m("w", {f("a")}));
}

TEST(Translate, BinderNamesAreBoundInTheirBodiesOnly) {
  // The x outside the binder is the constant, or the declared variable.
  EXPECT_EQ(trRTm({}, rcall("f", {rid("x"), rlam({"x"}, rid("x"))})), f("f", {f("x"), lam("x", v("x"))}));
  EXPECT_EQ(trRTm({"x"}, rcall("f", {rlam({"x"}, rid("x")), rid("x")})), f("f", {lam("x", v("x")), m("X")}));
  // Names given to tr are bound throughout.
  EXPECT_EQ(tr({}, {"x"}, rcall("f", {rid("x")})), f("f", {v("x")}));
  // A binder inside another of the same name ends with its body only.
  RTm inner = rlam({"x"}, rcall("f", {rlam({"x"}, rid("x")), rid("x")}));
  EXPECT_EQ(trRTm({"x"}, inner), lam("x", f("f", {lam("x", v("x")), v("x")})));
  // A bound name in head position is a function symbol.
  EXPECT_EQ(trRTm({}, rlam({"x"}, rapp(rid("x"), rid("a")))), lam("x", f("x", {f("a")})));
}

TEST(Translate, NonIdentifierHeadsBecomeAp) {
  RTm redex = rapp(rlam({"x"}, rapp(rid("F"), rid("x"))), rid("a"));
  EXPECT_EQ(trRTm({"F"}, redex), f("ap", {lam("x", m("F", {v("x")})), f("a")}));
  RTm nested = rapp(rapp(rlam({"x"}, rid("x")), rid("a")), rid("b"));
  EXPECT_EQ(trRTm({}, nested), f("ap", {f("ap", {lam("x", v("x")), f("a")}), f("b")}));
}

TEST(Translate, SequencesAloneAreErrors) {
  RTm pair = rargs({rid("a"), rid("b")});
  EXPECT_EQ(errorOf([&] { trRTm({}, pair); }), "tr: error in " + ctorText(pair));
  EXPECT_EQ(errorOf([&] { trRTm({}, mkREnd()); }), "tr: error in REnd");
  EXPECT_EQ(errorOf([&] { trRTm({}, pair); }),
            "tr: error in RID \"a\" :#:: (RID \"b\" :#:: REnd)");
}

TEST(Translate, EtaExpansionByArgumentTypes) {
  NameSupply ns;
  Sig sig{{"lam", arr({arr({b("term")}, b("term"))}, b("term"))},
          {"g", arr({arr({b("a"), b("b")}, b("c"))}, b("d"))},
          {"app", arr({b("term"), b("term")}, b("term"))}};
  EXPECT_EQ(etaExpand(ns, sig, f("lam", {m("M")})), f("lam", {lam("x", m("M", {v("x")}))}));
  ns.set(0);
  EXPECT_EQ(etaExpand(ns, sig, f("g", {m("M")})), f("g", {lam("x1", lam("x2", m("M", {v("x1"), v("x2")})))}));
  Tm t = f("app", {f("lam", {m("M")}), m("N")});
  EXPECT_EQ(etaExpand(ns, sig, t), t);
  // A function application as a higher-order argument gets the new variables appended.
  EXPECT_EQ(etaExpand(ns, sig, f("lam", {f("k", {f("c")})})), f("lam", {lam("x", f("k", {f("c"), v("x")}))}));
  // Meta-variables with arguments and abstractions are walked without context.
  EXPECT_EQ(etaExpand(ns, sig, m("P", {f("lam", {m("M")})})), m("P", {f("lam", {lam("x", m("M", {v("x")}))})}));
}

// Both sides of a rule are eta-long at every argument place, so a bare
// argument and its expanded spelling make one rule.
TEST(Translate, RuleSidesEtaLongBelowSymbols) {
  NameSupply ns;
  const Ty o2 = arr({o, o}, o);
  RDecls ds{RFun{{{"f", arr({o}, o)}, {"k2", arr({o2}, o)}, {"h", arr({arr({o}, o)}, o)}, {"g", o2}}},
            RVar{{{"K", o2}}},
            RRules{{{rcall("k2", {rlam({"y", "x"}, rcall("f", {rcall("k2", {rid("K")})}))}),
                     rcall("f", {rcall("k2", {rid("K")})})},
                    {rcall("h", {rlam({"y"}, rcall("h", {rcall("g", {rid("y")})}))}),
                     rcall("h", {rlam({"y"}, rcall("f", {rcall("h", {rcall("g", {rid("y")})})}))})}}}};
  NRules rs = toDRIM(ns, ds);
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(showNRule(LogMode::Plain, rs[0]), "(1)  k2(y.x.f(k2(x1.x2.K[x1,x2]))) => f(k2(x3.x4.K[x3,x4]))\n");
  EXPECT_EQ(showNRule(LogMode::Plain, rs[1]), "(2)  h(y.h(x.g(y,x))) => h(y.f(h(x.g(y,x))))\n");
}

// One raw subterm held by several rules, at argument places of arrow and
// of base type and as a whole side: each place gets its own eta-long form.
TEST(Translate, SharedSubtermsEtaLongAtEachPlace) {
  NameSupply ns;
  RDecls ds{RFun{{{"g", arr({o}, arr({o}, o))}, {"k", arr({arr({o}, o)}, o)}, {"p", arr({o}, o)}, {"a", o}, {"c", o}}},
            RVar{}, RRules{}};
  const RTm partial = rcall("g", {rid("a")});          // of type o -> o
  const RTm whole = rcall("g", {rid("a"), rid("c")});  // of type o
  std::get<RRules>(ds[2]).rules = {{rcall("k", {partial}), whole},
                                   {rcall("p", {whole}), rcall("k", {partial})},
                                   {whole, rcall("p", {rcall("k", {partial})})}};
  const NRules rs = toDRIM(ns, ds);
  ASSERT_EQ(rs.size(), 3u);
  EXPECT_EQ(showNRule(LogMode::Plain, rs[0]), "(1)  k(x.g(a,x)) => g(a,c)\n");
  EXPECT_EQ(showNRule(LogMode::Plain, rs[1]), "(2)  p(g(a,c)) => k(x.g(a,x))\n");
  EXPECT_EQ(showNRule(LogMode::Plain, rs[2]), "(3)  g(a,c) => p(k(x.g(a,x)))\n");
}

TEST(Translate, EtaExpansionIndexError) {
  NameSupply ns;
  Sig sig{{"f", arr({o}, o)}};
  std::string e = errorOf([&] { etaExpand(ns, sig, f("f", {f("a"), f("b")})); });
  EXPECT_NE(e.find("index error"), std::string::npos) << e;
  EXPECT_NE(e.find("argument 2"), std::string::npos) << e;
  e = errorOf([&] { etaExpand(ns, sig, f("ap", {lam("x", v("x")), f("a")})); });
  EXPECT_NE(e.find("index error"), std::string::npos) << e;
  EXPECT_NE(e.find("ap"), std::string::npos) << e;
  // An object variable as an argument needs no type.
  EXPECT_EQ(etaExpand(ns, Sig{}, f("h", {v("x")})), f("h", {v("x")}));
}

TEST(Translate, EtaExpansionErrorOnFlex) {
  NameSupply ns;
  Sig sig{{"f", arr({o}, o)}};
  Tm flex = mkFlex(m("M"), v("x"));
  EXPECT_EQ(errorOf([&] { etaExp(ns, sig, ArgCtx{{"f", 2}}, flex); }),
            "etaExp at [\"f\" ::: [B \"o\"] :-> B \"o\"]Just (\"f\",2)FLEX (\"M\" :$ []) (V \"x\")");
  EXPECT_EQ(errorOf([&] { etaExpandAP(ns, Sig{}, flex); }), "etaExpAP at []NothingFLEX (\"M\" :$ []) (V \"x\")");
}

TEST(Translate, EtaExpansionIntoApForm) {
  NameSupply ns;
  Sig sig{{"g", arr({arr({b("a"), b("b")}, b("c"))}, b("d"))}, {"lam", arr({arr({o}, o)}, o)}};
  ns.set(4);
  EXPECT_EQ(etaExpandAP(ns, sig, f("g", {m("M")})),
            f("g", {lam("x5", lam("x6", f("ap", {f("ap", {m("M"), v("x5")}), v("x6")})))}));
  EXPECT_EQ(etaExpandAP(ns, sig, f("lam", {m("M")})), f("lam", {lam("x", m("M", {v("x")}))}));
  EXPECT_EQ(etaExpandAP(ns, sig, m("M", {f("a"), f("b")})), f("ap", {f("ap", {m("M"), f("a")}), f("b")}));
  // A function application is walked, not expanded: its arguments get their own contexts.
  EXPECT_EQ(etaExpandAP(ns, sig, f("lam", {f("lam", {m("M")})})), f("lam", {f("lam", {lam("x", m("M", {v("x")}))})}));
}

TEST(Translate, RulesLabelsAndApCopies) {
  NameSupply ns;
  Sig decl{{"ap", arr({arr({o}, o), o}, o)},
           {"f", arr({o}, o)},
           {"g", arr({o}, o)}};
  RDecls ds{RFun{decl}, RVar{{{"F", o}, {"N", o}}},
            RRules{{{rcall("f", {rid("N")}), rapp(rlam({"x"}, rapp(rid("F"), rid("x"))), rid("N"))},
                    {rcall("g", {rid("N")}), rapp(rlam({"y"}, rid("y")), rid("N"))},
                    {rid("c"), rid("c")}}}};
  NRules rs = toDRIM(ns, ds);
  ASSERT_EQ(rs.size(), 5u);
  EXPECT_EQ(rs[0].label, "1");
  EXPECT_EQ(rs[1], apRule());
  EXPECT_EQ(rs[2].label, "2");
  EXPECT_EQ(rs[3], apRule());
  EXPECT_EQ(rs[4], rule("3", f("c"), f("c")));
  EXPECT_EQ(showNRule(LogMode::Plain, rs[0]), "(1)  f(N) => ap(x.F[x],N)\n");
  EXPECT_EQ(showNRule(LogMode::Plain, rs[2]), "(2)  g(N) => ap(y.y,N)\n");
}

TEST(Translate, ApWithoutDeclarationIsAnIndexError) {
  NameSupply ns;
  RDecls ds{RVar{{{"F", o}}}, RRules{{{rid("c"), rapp(rlam({"x"}, rapp(rid("F"), rid("x"))), rid("a"))}}}};
  std::string e = errorOf([&] { toDRIM(ns, ds); });
  EXPECT_NE(e.find("index error"), std::string::npos) << e;
}

TEST(Translate, SignatureIsUncurriedFromEveryFunSection) {
  NameSupply ns;
  Ty curried = arr({o}, arr({o}, o));
  RDecls ds{RComment{"c"}, RFun{{{"f", curried}, {"c", o}}}, RFun{{{"g", o}, {"c", o}}}};
  EXPECT_EQ(sigDRIM(ds), (Sig{{"f", arr({o, o}, o)}, {"c", arr({}, o)}, {"g", arr({}, o)}}));
  EXPECT_TRUE(toDRIM(ns, ds).empty());
  EXPECT_TRUE(sigDRIM({}).empty());
}

TEST(Translate, VariantTranslation) {
  NameSupply ns;
  Sig sig{{"ap", arr({o, o}, o)}};
  // The binder is dropped, so its name is no longer bound in the argument.
  EXPECT_EQ(addAP_tr({"F"}, rlam({"x"}, rapp(rid("F"), rid("x")))), f("ap", {m("F"), f("x")}));
  EXPECT_EQ(addAP_tr({"f"}, rapp(rid("f"), rid("a"))), f("ap", {m("f"), f("a")}));
  EXPECT_EQ(addAP_tr({}, rcall("g", {rid("a")})), f("g", {f("a")}));
  NRules rs = trRruleAP(ns, sig, "7", {"F"}, RRule{rlam({"x"}, rapp(rid("F"), rid("x"))), rid("F")});
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0], rule("7", f("ap", {m("F"), f("x")}), m("F")));
}

TEST(Translate, SectionsHaveNoSwap) { EXPECT_THROW(swap(RDecls{RRules{{{rid("a"), rid("b")}}}}), Error); }

TEST(Translate, RepeatedSectionsReadAsOne) {
  // The second VAR section's y is a variable, the second RULES section's rule is number 2.
  RDecls ds{RFun{{{"f", arr({o}, o)}}}, RVar{{{"x", o}}}, RRules{{{rcall("f", {rid("x")}), rid("x")}}},
            RVar{{{"y", o}}}, RRules{{{rcall("f", {rid("y")}), rid("y")}}}};
  NameSupply ns;
  NRules rs = toDRIM(ns, ds);
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs[0], rule("1", f("f", {m("X")}), m("X")));
  EXPECT_EQ(rs[1], rule("2", f("f", {m("Y")}), m("Y")));
}
