// Translation of raw rules, the signature, eta-expansion and centering.
#include <gtest/gtest.h>

#include "core/ApForm.h"
#include "core/Translate.h"
#include "model/Cells.h"
#include "model/CtorText.h"
#include "model/Print.h"
#include "TestTerms.h"

using namespace drim;
using namespace drim::test;

namespace {
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}
Ty o() { return B("o"); }
}  // namespace

TEST(Translate, IdentifiersByKind) {
  EXPECT_EQ(trRTm({"x"}, Call("f", {Id("x"), Id("y")})), F("f", {M("X"), F("y")}));
  EXPECT_EQ(trRTm({"ab"}, Id("ab")), M("AB"));
  EXPECT_EQ(trRTm({"F"}, Lam({"x"}, App(Id("F"), Id("x")))), L("x", M("F", {V("x")})));
  EXPECT_EQ(trRTm({"F"}, App(App(Id("F"), Id("x")), Id("y"))), M("F", {F("x"), F("y")}));
  EXPECT_EQ(trRTm({}, Lam({"x", "y"}, Id("y"))), L("x", L("y", V("y"))));
  EXPECT_EQ(tr({}, {}, mkRV("v")), V("v"));
  EXPECT_EQ(tr({}, {}, App(mkRV("w"), Id("a"))), M("w", {F("a")}));
}

TEST(Translate, BoundNamesCountEverywhereInTheTerm) {
  // x is bound somewhere in the term, so the free x becomes an object variable too.
  EXPECT_EQ(trRTm({}, Call("f", {Id("x"), Lam({"x"}, Id("x"))})), F("f", {V("x"), L("x", V("x"))}));
  // A bound name in head position is a function symbol.
  EXPECT_EQ(trRTm({}, Lam({"x"}, App(Id("x"), Id("a")))), L("x", F("x", {F("a")})));
}

TEST(Translate, NonIdentifierHeadsBecomeAp) {
  RTm redex = App(Lam({"x"}, App(Id("F"), Id("x"))), Id("a"));
  EXPECT_EQ(trRTm({"F"}, redex), F("ap", {L("x", M("F", {V("x")})), F("a")}));
  RTm nested = App(App(Lam({"x"}, Id("x")), Id("a")), Id("b"));
  EXPECT_EQ(trRTm({}, nested), F("ap", {F("ap", {L("x", V("x")), F("a")}), F("b")}));
}

TEST(Translate, SequencesAloneAreErrors) {
  RTm pair = Seq({Id("a"), Id("b")});
  EXPECT_EQ(errorOf([&] { trRTm({}, pair); }), "tr: error in " + ctorText(pair));
  EXPECT_EQ(errorOf([&] { trRTm({}, mkREnd()); }), "tr: error in REnd");
  EXPECT_EQ(errorOf([&] { trRTm({}, pair); }),
            "tr: error in RID \"a\" :#:: (RID \"b\" :#:: REnd)");
}

TEST(Translate, EtaExpansionByArgumentTypes) {
  Sig sig{{"lam", A({A({B("term")}, B("term"))}, B("term"))},
          {"g", A({A({B("a"), B("b")}, B("c"))}, B("d"))},
          {"app", A({B("term"), B("term")}, B("term"))}};
  EXPECT_EQ(etaExpand(sig, F("lam", {M("M")})), F("lam", {L("x", M("M", {V("x")}))}));
  xxSetCounter(0);
  EXPECT_EQ(etaExpand(sig, F("g", {M("M")})), F("g", {L("x1", L("x2", M("M", {V("x1"), V("x2")})))}));
  Tm t = F("app", {F("lam", {M("M")}), M("N")});
  EXPECT_EQ(etaExpand(sig, t), t);
  // A function application as a higher-order argument gets the new variables appended.
  EXPECT_EQ(etaExpand(sig, F("lam", {F("k", {F("c")})})), F("lam", {L("x", F("k", {F("c"), V("x")}))}));
  // Meta-variables with arguments and abstractions are walked without context.
  EXPECT_EQ(etaExpand(sig, M("P", {F("lam", {M("M")})})), M("P", {F("lam", {L("x", M("M", {V("x")}))})}));
}

TEST(Translate, EtaExpansionIndexError) {
  Sig sig{{"f", A({o()}, o())}};
  std::string e = errorOf([&] { etaExpand(sig, F("f", {F("a"), F("b")})); });
  EXPECT_NE(e.find("index error"), std::string::npos) << e;
  EXPECT_NE(e.find("argument 2"), std::string::npos) << e;
  e = errorOf([&] { etaExpand(sig, F("ap", {L("x", V("x")), F("a")})); });
  EXPECT_NE(e.find("index error"), std::string::npos) << e;
  EXPECT_NE(e.find("ap"), std::string::npos) << e;
  // An object variable as an argument needs no type.
  EXPECT_EQ(etaExpand(Sig{}, F("h", {V("x")})), F("h", {V("x")}));
}

TEST(Translate, EtaExpansionErrorOnFlex) {
  Sig sig{{"f", A({o()}, o())}};
  Tm flex = mkFlex(M("M"), V("x"));
  EXPECT_EQ(errorOf([&] { etaExp(sig, ArgCtx{{"f", 2}}, flex); }),
            "etaExp at [\"f\" ::: [B \"o\"] :-> B \"o\"]Just (\"f\",2)FLEX (\"M\" :$ []) (V \"x\")");
  EXPECT_EQ(errorOf([&] { etaExpandAP(Sig{}, flex); }), "etaExpAP at []NothingFLEX (\"M\" :$ []) (V \"x\")");
}

TEST(Translate, EtaExpansionIntoApForm) {
  Sig sig{{"g", A({A({B("a"), B("b")}, B("c"))}, B("d"))}, {"lam", A({A({o()}, o())}, o())}};
  xxSetCounter(4);
  EXPECT_EQ(etaExpandAP(sig, F("g", {M("M")})),
            F("g", {L("x5", L("x6", F("ap", {F("ap", {M("M"), V("x5")}), V("x6")})))}));
  EXPECT_EQ(etaExpandAP(sig, F("lam", {M("M")})), F("lam", {L("x", M("M", {V("x")}))}));
  EXPECT_EQ(etaExpandAP(sig, M("M", {F("a"), F("b")})), F("ap", {F("ap", {M("M"), F("a")}), F("b")}));
  // A function application is walked, not expanded: its arguments get their own contexts.
  EXPECT_EQ(etaExpandAP(sig, F("lam", {F("lam", {M("M")})})), F("lam", {F("lam", {L("x", M("M", {V("x")}))})}));
}

TEST(Translate, RulesLabelsAndApCopies) {
  Sig decl{{"ap", A({A({o()}, o()), o()}, o())}, {"f", A({o()}, o())}, {"g", A({o()}, o())}};
  RDecls ds{RFun{decl}, RVar{{{"F", o()}, {"N", o()}}},
            RRules{{{Call("f", {Id("N")}), App(Lam({"x"}, App(Id("F"), Id("x"))), Id("N"))},
                    {Call("g", {Id("N")}), App(Lam({"y"}, Id("y")), Id("N"))},
                    {Id("c"), Id("c")}}}};
  NRules rs = toDRIM(ds);
  ASSERT_EQ(rs.size(), 5u);
  EXPECT_EQ(rs[0].label, "1");
  EXPECT_EQ(rs[1], apRule());
  EXPECT_EQ(rs[2].label, "2");
  EXPECT_EQ(rs[3], apRule());
  EXPECT_EQ(rs[4], R("3", F("c"), F("c")));
  EXPECT_EQ(showNRule(rs[0]), "(1)  f(N) => ap(x.F[x],N)\n");
  EXPECT_EQ(showNRule(rs[2]), "(2)  g(N) => ap(y.y,N)\n");
}

TEST(Translate, ApWithoutDeclarationIsAnIndexError) {
  RDecls ds{RVar{{{"F", o()}}}, RRules{{{Id("c"), App(Lam({"x"}, App(Id("F"), Id("x"))), Id("a"))}}}};
  std::string e = errorOf([&] { toDRIM(ds); });
  EXPECT_NE(e.find("index error"), std::string::npos) << e;
}

TEST(Translate, SignatureIsUncurriedFromTheFirstFunSection) {
  Ty curried = A({o()}, A({o()}, o()));
  RDecls ds{RComment{"c"}, RFun{{{"f", curried}, {"c", o()}}}, RFun{{{"g", o()}}}};
  EXPECT_EQ(sigDRIM(ds), (Sig{{"f", A({o(), o()}, o())}, {"c", A({}, o())}}));
  EXPECT_EQ(toSig(ds), sigDRIM(ds));
  EXPECT_TRUE(toDRIM(ds).empty());
  EXPECT_TRUE(sigDRIM({}).empty());
}

TEST(Translate, VariantTranslation) {
  Sig sig{{"ap", A({o(), o()}, o())}};
  // The binder is dropped, so its name is no longer bound in the argument.
  EXPECT_EQ(addAP_tr({"F"}, Lam({"x"}, App(Id("F"), Id("x")))), F("ap", {M("F"), F("x")}));
  EXPECT_EQ(addAP_tr({"f"}, App(Id("f"), Id("a"))), F("ap", {M("f"), F("a")}));
  EXPECT_EQ(addAP_tr({}, Call("g", {Id("a")})), F("g", {F("a")}));
  NRules rs = trRruleAP(sig, "7", {"F"}, RRule{Lam({"x"}, App(Id("F"), Id("x"))), Id("F")});
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0], R("7", F("ap", {M("F"), F("x")}), M("F")));
}

TEST(Translate, Centering) {
  EXPECT_EQ(centering("0123456789"), std::string(33, ' ') + "0123456789");
  EXPECT_EQ(centering(""), std::string(38, ' '));
  std::string s77(77, 'a'), s78(78, 'a'), s80(80, 'a'), s75(75, 'a');
  EXPECT_EQ(centering(s77), s77);
  EXPECT_EQ(centering(s78), s78);
  EXPECT_EQ(centering(s80), s80);
  EXPECT_EQ(centering(s75), " " + s75);
}

TEST(Translate, PrintingSections) {
  RDecls ds{RRules{{{Id("a"), Id("b")}}}};
  testing::internal::CaptureStdout();
  pr(ds);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "(1)  a => b\n\n");
  EXPECT_THROW(swap(ds), Error);
}
