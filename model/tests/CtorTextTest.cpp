// Constructor text of every core value: precedences, lists, pairs, escapes.
#include <gtest/gtest.h>

#include "model/CtorText.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

// One value of each main kind, written at the outermost precedence.
TEST(CtorText, DocumentedExamples) {
  const Tm x = mkV("x");
  EXPECT_EQ(ctorText(x), R"(V "x")");
  EXPECT_EQ(ctorText(mkFun("f", {x})), R"("f" :< [V "x"])");
  EXPECT_EQ(ctorText(mkAbs("x", mkFun("f", {x}))), R"("x" :. ("f" :< [V "x"]))");
  // Two applications nested on the left keep parentheses around the inner one.
  EXPECT_EQ(ctorText(mkApp(mkApp(mkC("f"), mkO("x")), mkO("y"))), R"((C "f" :@ O "x") :@ O "y")");
  EXPECT_EQ(ctorText(Decl{"f", mkArrow({mkB("a")}, mkB("b"))}), R"("f" ::: [B "a"] :-> B "b")");
  EXPECT_EQ(ctorText(rule("1", x, mkV("y"))), R"("1" :! V "x" :=> V "y")");
  // FLEX is a prefix constructor, so each field is written at precedence 11 and gets parentheses.
  EXPECT_EQ(ctorText(mkFlex(mkMeta("M", {}), x)), R"(FLEX ("M" :$ []) (V "x"))");
}

// A nested abstraction body is parenthesized, an empty argument list prints as [], and a quote
// inside a name is escaped.
TEST(CtorText, EdgeCases) {
  EXPECT_EQ(ctorText(mkAbs("x", mkAbs("y", mkV("x")))), R"("x" :. ("y" :. V "x"))");
  EXPECT_EQ(ctorText(mkFun("f", {})), R"("f" :< [])");
  EXPECT_EQ(ctorText(RDecl{RFun{}}), "FUN []");
  EXPECT_EQ(ctorText(mkV("a\"b")), R"(V "a\"b")");
}

// Each row: a value's text at precedence 0, then the same value as a field
// of a prefix constructor (precedence 11).
TEST(CtorText, EveryConstructorAtBothEnds) {
  const Tm x = mkV("x");
  const Ty a = mkB("a");
  struct Row {
    std::string at0, at11;
  };
  // The overload taking a string and a precedence is used, once at 0 and once at 11, into separate
  // strings.
  const auto both = [](const auto& v) {
    std::string p0, p11;
    ctorText(p0, 0, v);
    ctorText(p11, 11, v);
    return Row{p0, p11};
  };
  // Infix forms gain parentheses at 11. Nullary constructors, strings, lists, pairs and positions
  // never do. Only a negative number changes, from -3 to (-3).
  const std::vector<std::pair<Row, Row>> table = {
      {both(a), {R"(B "a")", R"((B "a"))"}},
      {both(mkArrow({a, a}, a)), {R"([B "a",B "a"] :-> B "a")", R"(([B "a",B "a"] :-> B "a"))"}},
      {both(mkTyCon("L", {a})), {R"("L" :<< [B "a"])", R"(("L" :<< [B "a"]))"}},
      {both(mkUnknown()), {"Unknown", "Unknown"}},
      {both(x), {R"(V "x")", R"((V "x"))"}},
      {both(mkMeta("M", {x})), {R"("M" :$ [V "x"])", R"(("M" :$ [V "x"]))"}},
      {both(mkW("M")), {R"(W "M")", R"((W "M"))"}},
      {both(mkLam("x", mkO("x"))), {R"("x" :.: O "x")", R"(("x" :.: O "x"))"}},
      {both(mkPair(mkW("M"), mkW("N"))), {R"(W "M" :#: W "N")", R"((W "M" :#: W "N"))"}},
      {both(mkEnd()), {"End", "End"}},
      {both(Rule{x, x}), {R"(V "x" :=> V "x")", R"((V "x" :=> V "x"))"}},
      {both(mkRID("f")), {R"(RID "f")", R"((RID "f"))"}},
      {both(mkRV("v")), {R"(RV "v")", R"((RV "v"))"}},
      {both(mkRApp(mkRID("f"), mkREnd())), {R"(RID "f" :@: REnd)", R"((RID "f" :@: REnd))"}},
      {both(mkRLam({"x", "y"}, mkRID("x"))), {R"(["x","y"] :.. RID "x")", R"((["x","y"] :.. RID "x"))"}},
      {both(mkRSeq(mkRID("a"), mkREnd())), {R"(RID "a" :#:: REnd)", R"((RID "a" :#:: REnd))"}},
      {both(mkREnd()), {"REnd", "REnd"}},
      {both(RRule{mkRID("a"), mkRID("b")}), {R"(RID "a" :=>: RID "b")", R"((RID "a" :=>: RID "b"))"}},
      {both(RDecl{RVar{{Decl{"x", a}}}}), {R"(VAR ["x" ::: B "a"])", R"((VAR ["x" ::: B "a"]))"}},
      {both(RDecl{RRules{{RRule{mkRID("a"), mkRID("b")}}}}),
       {R"(RULES [RID "a" :=>: RID "b"])", R"((RULES [RID "a" :=>: RID "b"]))"}},
      {both(RDecl{RComment{"c"}}), {R"(COMMENT "c")", R"((COMMENT "c"))"}},
      {both(Result::YES), {"YES", "YES"}},
      {both(Result::NO), {"NO", "NO"}},
      {both(Result::MAYBE), {"MAYBE", "MAYBE"}},
      {both(TBool::TTrue), {"TTrue", "TTrue"}},
      {both(TBool::TFalse), {"TFalse", "TFalse"}},
      {both(TBool::TUnknown), {"TUnknown", "TUnknown"}},
      {both(std::string("s")), {R"("s")", R"("s")"}},
      {both(3), {"3", "3"}},
      {both(-3), {"-3", "(-3)"}},
      {both(Position{1, 2}), {"[1,2]", "[1,2]"}},
      {both(std::vector<int>{}), {"[]", "[]"}},
      {both(std::pair<std::string, int>{"f", 2}), {R"(("f",2))", R"(("f",2))"}},
      {both(std::optional<std::pair<std::string, int>>{{"f", 2}}), {R"(Just ("f",2))", R"((Just ("f",2)))"}},
      {both(std::optional<int>{}), {"Nothing", "Nothing"}},
  };
  // Each side is checked separately, so a failure shows which precedence was wrong.
  for (const auto& [got, want] : table) {
    EXPECT_EQ(got.at0, want.at0);
    EXPECT_EQ(got.at11, want.at11);
  }
}

TEST(CtorText, InfixFixitiesDecideParentheses) {
  const Tm x = mkV("x");
  const Tm fx = mkFun("f", {x});
  // :. (8) around :< (4) on its right, :< inside a list needs none.
  EXPECT_EQ(ctorText(mkMeta("M", {mkAbs("y", fx)})), R"("M" :$ ["y" :. ("f" :< [V "x"])])");
  // :@ (9) on the left of :@ gets parentheses, on the right too.
  EXPECT_EQ(ctorText(mkApp(mkC("f"), mkApp(mkC("g"), mkO("x")))), R"(C "f" :@ (C "g" :@ O "x"))");
  // :.: (8) as an argument of :@ (9).
  EXPECT_EQ(ctorText(mkApp(mkLam("x", mkO("x")), mkC("a"))), R"(("x" :.: O "x") :@ C "a")");
  // :-> (5) left of :-> and inside :<<.
  EXPECT_EQ(ctorText(mkArrow({mkArrow({mkB("a")}, mkB("b"))}, mkArrow({}, mkB("c")))),
            R"([[B "a"] :-> B "b"] :-> ([] :-> B "c"))");
  // :=> (3) inside :! (2) needs none; :! inside a field needs them.
  EXPECT_EQ(ctorText(std::vector<NRule>{rule("2", fx, x)}), R"(["2" :! "f" :< [V "x"] :=> V "x"])");
  // FLEX of abstractions, raw application of a raw abstraction.
  EXPECT_EQ(ctorText(mkFlex(mkAbs("x", x), fx)), R"(FLEX ("x" :. V "x") ("f" :< [V "x"]))");
  // A raw lambda on the left of :@: and a raw sequence on its right both get parentheses.
  EXPECT_EQ(ctorText(mkRApp(mkRLam({"x"}, mkRID("x")), mkRSeq(mkRID("a"), mkREnd()))),
            R"((["x"] :.. RID "x") :@: (RID "a" :#:: REnd))");
  // A sequence nested on the right of :#:: is still parenthesized.
  EXPECT_EQ(ctorText(mkRSeq(mkRID("a"), mkRSeq(mkRID("b"), mkREnd()))), R"(RID "a" :#:: (RID "b" :#:: REnd))");
}

TEST(CtorText, ListsAndPairs) {
  const Tm x = mkV("x");
  // Names such as FAIL or %FLEX1 are ordinary strings here. The output shows them quoted like any
  // other.
  const MSubst th = {{"M", x}, {"FAIL", mkV("no")}};
  EXPECT_EQ(ctorText(th), R"([("M",V "x"),("FAIL",V "no")])");
  const LSubst lth = {{"%FLEX1", mkPair(mkW("F"), mkW("G"))}};
  EXPECT_EQ(ctorText(lth), R"([("%FLEX1",W "F" :#: W "G")])");
  const std::vector<std::pair<Tm, std::vector<Name>>> reducts = {{x, {"1", "2"}}, {x, {}}};
  EXPECT_EQ(ctorText(reducts), R"([(V "x",["1","2"]),(V "x",[])])");
  EXPECT_EQ(ctorText(std::vector<std::string>{"a", "b"}), R"(["a","b"])");
  EXPECT_EQ(ctorText(std::vector<std::string>{}), "[]");
}

TEST(CtorText, ParallelOverlapsAndPairs) {
  const Tm x = mkV("x");
  const NRule r1 = rule("1", mkFun("f", {x}), x);
  // The rule appears again inside the list of (rule, position) pairs, and each field prints at
  // precedence 11.
  const POVL o{r1, {{r1, {1}}}, {{"X", x}}, {{x, x}}};
  const std::string ot =
      R"(POVL ("1" :! "f" :< [V "x"] :=> V "x") [("1" :! "f" :< [V "x"] :=> V "x",[1])] [("X",V "x")] [(V "x",V "x")])";
  EXPECT_EQ(ctorText(o), ot);
  const PCP c{o, {"1", x}, mkFun("f", {x}), {{"1", "2"}, x}};
  // The whole POVL text is parenthesized as the first field of PCP.
  EXPECT_EQ(ctorText(c), "PCP (" + ot + R"() ("1",V "x") ("f" :< [V "x"]) (["1","2"],V "x"))");
}

TEST(CtorText, StringEscapes) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"plain ~!", R"("plain ~!")"},
      {"q\"b\\", R"("q\"b\\")"},
      {"'", R"("'")"},
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string("\0", 1), R"("\NUL")"},
      {"\x01\x02\x03\x04\x05\x06", R"("\SOH\STX\ETX\EOT\ENQ\ACK")"},
      {"\x0e\x0f\x10\x11\x12\x13\x14", R"("\SO\SI\DLE\DC1\DC2\DC3\DC4")"},
      {"\x15\x16\x17\x18\x19\x1a\x1b", R"("\NAK\SYN\ETB\CAN\EM\SUB\ESC")"},
      {"\x1c\x1d\x1e\x1f\x7f", R"("\FS\GS\RS\US\DEL")"},
      {"\x0eH", R"("\SO\&H")"},
      {"\x0eh\x0e", R"("\SOh\SO")"},
      {"\x01H", R"("\SOHH")"},
      {"\xc3\xa9", R"("\233")"},             // é, one character
      {"\xc3\xa9" "1x", R"("\233\&1x")"},     // a digit after a decimal escape
      {"\xe2\x86\x92" "0", R"("\8594\&0")"},  // →
      {"\xf0\x9f\x98\x80", R"("\128512")"},   // a character beyond 16 bits
      {"\x80" "a", R"("\128a")"},             // a stray byte stands for itself
      {"\xc3(", R"("\195(")"},
      {"\x7f" "1", R"("\DEL1")"},
      {"\x01" "1", R"("\SOH1")"},
  };
  // Control characters use their names, and multi-byte characters become decimal code points. \&
  // separates an escape from a following character that would otherwise extend it, as in \SO
  // before H or a decimal escape before a digit.
  for (const auto& [s, want] : table) EXPECT_EQ(ctorText(s), want) << want;
  // Escaping also applies to names inside a constructor, not only to bare strings.
  EXPECT_EQ(ctorText(mkV("\n")), R"(V "\n")");
}

namespace {

// Takes a deep chain apart from the root, so that freeing it does not recurse.
template <class R, class Next>
void dismantle(R t, Next next) {
  while (t) t = next(t);
}

}  // namespace

TEST(CtorText, DeepValuesDoNotExhaustTheStack) {
  // At a hundred thousand levels, any recursion per level in printing would likely overflow the
  // stack.
  const int n = 100000;
  Tm tm = mkV("x");
  Term term = mkO("x");
  RTm rtm = mkRID("x");
  Ty ty = mkB("a");
  for (int i = 0; i < n; ++i) {
    tm = mkAbs("x", tm);
    term = mkApp(mkC("f"), term);
    rtm = mkRApp(mkRID("f"), rtm);
    ty = mkArrow({}, ty);
  }
  const std::string t1 = ctorText(tm), t2 = ctorText(term), t3 = ctorText(rtm), t4 = ctorText(ty);
  EXPECT_EQ(t1.substr(0, 15), R"("x" :. ("x" :. )");
  EXPECT_EQ(t1.size(), 9u * n + 3);  // `"x" :. ` and "()" per level but the outermost, then `V "x"`
  // n - 1 closing parentheses, because the outermost level is not parenthesized.
  const std::string closing(n - 1, ')');
  EXPECT_TRUE(t2.starts_with(R"(C "f" :@ (C "f" :@ )") && t2.ends_with(R"(C "f" :@ O "x")" + closing));
  EXPECT_TRUE(t3.starts_with(R"(RID "f" :@: (RID "f" :@: )") && t3.ends_with(R"(RID "f" :@: RID "x")" + closing));
  EXPECT_TRUE(t4.starts_with("[] :-> ([] :-> (") && t4.ends_with(R"([] :-> B "a")" + closing));
  // Each step moves the child out and drops the parent, so every release frees one node and never
  // a whole chain. An empty handle at the leaf ends the loop.
  dismantle(std::move(tm), [](const Tm& t) { auto* a = std::get_if<TmAbs>(&t->v); return a ? a->body : Tm(); });
  dismantle(std::move(term), [](const Term& t) { auto* a = std::get_if<TermApp>(&t->v); return a ? a->arg : Term(); });
  dismantle(std::move(rtm), [](const RTm& t) { auto* a = std::get_if<RApp>(&t->v); return a ? a->arg : RTm(); });
  dismantle(std::move(ty), [](const Ty& t) { auto* a = std::get_if<TyArrow>(&t->v); return a ? a->result : Ty(); });
}
