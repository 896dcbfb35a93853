// The AFSM writer.
#include <gtest/gtest.h>

#include "core/Translate.h"
#include "model/Utils.h"
#include "render/Afsm.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

TEST(Afsm, Terms) {
  // The rule label does not show in AFSM rule text; abstractions are written "(/\\x.body)"; "+"
  // becomes xplus, "*" xtimes, and the prime of x' becomes d.
  EXPECT_EQ(showRuleAFSM(rule("1", f("f", {m("X"), f("a")}), m("X"))), "(f X a) => X\n");
  EXPECT_EQ(showTmAFSM(lam("x", m("F", {v("x")}))), "(/\\x.(F x))");
  EXPECT_EQ(showTmAFSM(lam("x", lam("y", v("y")))), "(/\\x.(/\\y.y))");
  EXPECT_EQ(showTmAFSM(f("f", {f("a"), f("g", {f("b")})})), "(f a (g b))");
  EXPECT_EQ(showTmFun("c", {}), "c");
  EXPECT_EQ(showTmAFSM(f("+", {v("x'"), f("*")})), "(xplus xd xtimes)");
  EXPECT_EQ(showSeqAFSM({f("a"), f("b")}, "[", ","), "[a,b]");
  // An empty sequence gives the empty string, without its opening bracket.
  EXPECT_EQ(showSeqAFSM({}, "[", ","), "");
  // A flex-flex pair has no AFSM form, so writing one throws Error.
  EXPECT_THROW(showTmAFSM(mkFlex(v("x"), v("y"))), Error);
}

TEST(Afsm, Types) {
  Ty o = b("o");
  // Curried arrows nest to the right without parentheses, a two-type argument list becomes the
  // product "(o * o)", and an empty argument list leaves the result type alone.
  EXPECT_EQ(showTyAFSM(arr({o}, arr({o}, o))), "o -> o -> o");
  EXPECT_EQ(showTyAFSM_(arr({o}, arr({o}, o))), "(o -> o -> o)");
  EXPECT_EQ(showTyAFSM(arr({arr({o}, o)}, o)), "(o -> o) -> o");
  EXPECT_EQ(showTyAFSM(arr({o, o}, o)), "(o * o) -> o");
  EXPECT_EQ(showTyAFSM(arr({}, o)), "o");
  EXPECT_EQ(showTyAFSM(mkTyCon("c", {b("a"), b("b")})), "cab");
  EXPECT_EQ(showTyAFSM(mkUnknown()), "Unknown");
  EXPECT_EQ(showProdTy({}), "");
  EXPECT_EQ(showTySeqAFSM({o, o}, "<", ","), "<o,o>");
}

TEST(Afsm, Declarations) {
  Decl d{"+", arr({b("o"), b("o")}, b("o"))};
  // showDeclP keeps the product form of the argument list, while showDeclAFSM curries it and ends
  // the line.
  EXPECT_EQ(showDeclP(d), "xplus : (o * o) -> o");
  EXPECT_EQ(showDeclAFSM(d), "xplus : o -> o -> o\n");
  EXPECT_EQ(showDeclAFSM(Decl{"c", b("o")}), "c : o\n");
  EXPECT_EQ(showSigAFSM("  ", {d, Decl{"c", b("o")}}), "  xplus : o -> o -> o\n  c : o\n");
}

TEST(Afsm, FileKeepsUsedDeclarationsOnly) {
  // Both declarations of f are kept, while "unused" is dropped. b occurs in the rule but has no
  // declaration, so nothing is written for it.
  Sig decls{{"f", arr({b("o")}, b("o"))}, {"unused", b("o")}, {"a", b("o")}, {"f", b("o")}};
  NRules rs{rule("1", f("f", {f("a")}), f("b"))};
  EXPECT_EQ(drimtoAFSM(rs, decls), "f : o -> o\na : o\nf : o\n\n(f a) => b\n");
  // A rule without symbols leaves the declaration block empty, so the text begins with its blank
  // line.
  EXPECT_EQ(drimtoAFSM({rule("1", m("X"), m("X"))}, decls), "\nX => X\n");
}

TEST(Afsm, ParsedRuleFile) {
  Ty o = b("o");
  RDecls ds{RFun{{{"s", arr({o}, o)}, {"+", arr({o}, arr({o}, o))}, {"0", o}, {"never", o}}},
            RVar{{{"x", o}, {"y'", o}}},
            RRules{{{mkRApp(mkRID("+"), mkRSeq(mkRID("0"), mkRSeq(mkRID("y'"), mkREnd()))), mkRID("y'")}}}};
  NameSupply ns;
  // The unused s and never are dropped, and the VAR name y' is written as the meta-variable Yd.
  // sigAFSM keeps all four symbols and only renames +.
  EXPECT_EQ(drimtoAFSM(toDRIM(ns, ds), getFUN(ds)), "xplus : o -> o -> o\n0 : o\n\n(xplus 0 Yd) => Yd\n");
  EXPECT_EQ(sigAFSM(ds), (Sig{{"s", arr({o}, o)}, {"xplus", arr({o}, arr({o}, o))}, {"0", o}, {"never", o}}));
}
