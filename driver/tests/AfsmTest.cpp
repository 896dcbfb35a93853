// The AFSM writer.
#include <gtest/gtest.h>

#include "driver/Afsm.h"

using namespace drim;

namespace {
// The one-letter helpers wrap the model's constructors so a test can spell a term as nested calls:
// V a variable, F a function application, M a meta-variable application, L an abstraction, B a
// base type, A an arrow from a list of argument types to a result.
Tm V(const Name& x) { return mkV(x); }
Tm F(const Name& f, Tms ts = {}) { return mkFun(f, std::move(ts)); }
Tm M(const Name& m, Tms ts = {}) { return mkMeta(m, std::move(ts)); }
Tm L(const Name& x, Tm b) { return mkAbs(x, std::move(b)); }
Ty B(const Name& b) { return mkB(b); }
Ty A(Tys as, Ty r) { return mkArrow(std::move(as), std::move(r)); }
// R pairs a label with a rule; as the first check below shows, the label does not appear in the
// AFSM text.
NRule R(const Name& l, Tm a, Tm b) { return NRule{l, Rule{std::move(a), std::move(b)}}; }
}  // namespace

TEST(Afsm, Terms) {
  // An application is written as a parenthesised, space-separated list, and each rule ends with
  // its own line break.
  EXPECT_EQ(showRuleAFSM(R("1", F("f", {M("X"), F("a")}), M("X"))), "(f X a) => X\n");
  EXPECT_EQ(showTmAFSM(L("x", M("F", {V("x")}))), "(/\\x.(F x))");
  EXPECT_EQ(showTmAFSM(L("x", L("y", V("y")))), "(/\\x.(/\\y.y))");
  EXPECT_EQ(showTmAFSM_(F("f", {F("a"), F("g", {F("b")})})), "(f a (g b))");
  EXPECT_EQ(showTmFun("c", {}), "c");
  // Symbol characters are spelled out: `+` becomes xplus, `*` becomes xtimes, and the prime in x'
  // becomes a trailing d.
  EXPECT_EQ(showTmAFSM(F("+", {V("x'"), F("*")})), "(xplus xd xtimes)");
  EXPECT_EQ(showSeqAFSM({F("a"), F("b")}, "[", ","), "[a,b]");
  // An empty sequence yields no text at all, not even its opening bracket.
  EXPECT_EQ(showSeqAFSM({}, "[", ","), "");
  // A flex pair has no AFSM form, so the writer throws instead of printing.
  EXPECT_THROW(showTmAFSM(mkFlex(V("x"), V("y"))), Error);
}

TEST(Afsm, FunctionSymbols) {
  Tm t = F("f", {L("x", M("M", {F("g", {V("x")})})), F("f")});
  // Function symbols come out in order of appearance, duplicates kept, including those under
  // abstractions and inside meta-variable arguments.
  EXPECT_EQ(funsTm(t), (std::vector<Name>{"f", "g", "f"}));
  EXPECT_EQ(funsRule(R("1", t, F("h"))), (std::vector<Name>{"f", "g", "f", "h"}));
  EXPECT_THROW(funsTm(mkFlex(V("x"), V("y"))), Error);
}

TEST(Afsm, Types) {
  Ty o = B("o");
  // Several arguments become a parenthesised product, an empty argument list prints only the
  // result, and a type constructor's arguments are glued to its name.
  EXPECT_EQ(showTyAFSM(A({o}, A({o}, o))), "o -> o -> o");
  EXPECT_EQ(showTyAFSM_(A({o}, A({o}, o))), "(o -> o -> o)");
  EXPECT_EQ(showTyAFSM(A({A({o}, o)}, o)), "(o -> o) -> o");
  EXPECT_EQ(showTyAFSM(A({o, o}, o)), "(o * o) -> o");
  EXPECT_EQ(showTyAFSM(A({}, o)), "o");
  EXPECT_EQ(showTyAFSM(mkTyCon("c", {B("a"), B("b")})), "cab");
  EXPECT_EQ(showTyAFSM(mkUnknown()), "Unknown");
  EXPECT_EQ(showProdTy({}), "");
  EXPECT_EQ(showTySeqAFSM({o, o}, "<", ","), "<o,o>");
}

TEST(Afsm, Declarations) {
  Decl d{"+", A({B("o"), B("o")}, B("o"))};
  EXPECT_EQ(showDeclP(d), "xplus : (o * o) -> o");
  EXPECT_EQ(showDeclAFSM(d), "xplus : o -> o -> o\n");
  EXPECT_EQ(showDeclAFSM(Decl{"c", B("o")}), "c : o\n");
  EXPECT_EQ(showSigAFSM("  ", {d, Decl{"c", B("o")}}), "  xplus : o -> o -> o\n  c : o\n");
}

TEST(Afsm, FileKeepsUsedDeclarationsOnly) {
  Sig decls{{"f", A({B("o")}, B("o"))}, {"unused", B("o")}, {"a", B("o")}, {"f", B("o")}};
  NRules rs{R("1", F("f", {F("a")}), F("b"))};
  // Only declarations of symbols used in the rules stay, in signature order and with both entries
  // for f; a blank line separates them from the rules, so rules without function symbols start
  // with an empty line.
  EXPECT_EQ(drimtoAFSM(rs, decls), "f : o -> o\na : o\nf : o\n\n(f a) => b\n");
  EXPECT_EQ(drimtoAFSM({R("1", M("X"), M("X"))}, decls), "\nX => X\n");
}

TEST(Afsm, ParsedRuleFile) {
  Ty o = B("o");
  RDecls ds{RFun{{{"s", A({o}, o)}, {"+", A({o}, A({o}, o))}, {"0", o}, {"never", o}}},
            RVar{{{"x", o}, {"y'", o}}},
            RRules{{{mkRApp(mkRID("+"), mkRSeq(mkRID("0"), mkRSeq(mkRID("y'"), mkREnd()))), mkRID("y'")}}}};
  // Renaming also reaches the declarations, and the variable y' becomes the meta-variable Yd;
  // unused "s" and "never" leave the text, while sigAFSM still lists all four renamed
  // declarations.
  EXPECT_EQ(trs2afsm(ds), "xplus : o -> o -> o\n0 : o\n\n(xplus 0 Yd) => Yd\n");
  EXPECT_EQ(sigAFSM(ds), (Sig{{"s", A({o}, o)}, {"xplus", A({o}, A({o}, o))}, {"0", o}, {"never", o}}));
}
