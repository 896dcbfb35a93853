// The rule-file reader: texts to sections, and the exact error messages.
#include <gtest/gtest.h>

#include "model/CtorText.h"
#include "model/Types.h"
#include "reader/Parser.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

namespace drim {
using namespace test;

// Failures show the sections in constructor text.
void PrintTo(const RDecls& ds, std::ostream* os) {
  // gtest uses this overload for RDecls values, so failed comparisons print the sections in
  // constructor text. ctorText appends to out.
  std::string out;
  ctorText(out, 0, ds);
  *os << out;
}

namespace {

// Short builders that wrap a type constructor, a FUN section or a RULES section into the section
// variant.
Ty con(const char* c, Tys as) { return mkTyCon(c, std::move(as)); }
RDecl fun(Sig s) { return RFun{std::move(s)}; }
RDecl rules(std::vector<RRule> rs) { return RRules{std::move(rs)}; }
// One FUN section declaring f with the given type.
RDecls funF(Ty t) { return {fun({Decl{"f", std::move(t)}})}; }

// Runs parseTrs without a file name and returns the message that errorOf collects from the thrown
// error.
std::string messageOf(const std::string& text) {
  return errorOf([&] { parseTrs(text); });
}

// A rule-file text and the sections it must read to.
struct ParseCase {
  std::string text;
  RDecls sections;
};

// The cases show that "(COMMENT" right after "(" ends the readable text, unless a section such as
// "(RULES" follows it. Then only the comment is skipped. In the "(FUNNY)" and "(VAR-x)" cases the
// following bracket is cut with the comment. A space or line break between "(" and COMMENT makes
// it a real section. Symbols become words: "+" is "xplus", "/" is "xdiv", "!" is "bang". In raw
// terms, application nests to the left and "(a, b)" is a sequence.
TEST(Parser, Sections) {
  const std::vector<ParseCase> cases = {
      {"", {}},
      {"  \n\t\r\n ", {}},
      {"(COMMENT anything at all", {}},
      {"(FUN)(FUN f : o)\n(VAR)(RULES)",
       {fun({}), fun({Decl{"f", b("o")}}), RVar{{}}, rules({})}},
      {"(RULES a -> b,)", {rules({RRule{rid("a"), rid("b")}})}},
      {"(RULES a -> b, c -> d)", {rules({RRule{rid("a"), rid("b")}, RRule{rid("c"), rid("d")}})}},
      {"(FUN f : a, b -> c g : o)", {fun({Decl{"f", arr({b("a"), b("b")}, b("c"))}, Decl{"g", b("o")}})}},
      {"(VAR X : o F : A)", {RVar{{Decl{"X", b("o")}, Decl{"F", con("A", {})}}}}},
      {"(RULES f*(x) -> x)", {rules({RRule{rapp(rid("fxtimes"), rid("x")), rid("x")}})}},
      {"(RULES a+b! -> c/d)", {rules({RRule{rid("axplusbbang"), rid("cxdivd")}})}},
      {"(VAR x : o)\n(COMMENT this is cut)\n and some text", {RVar{{Decl{"x", b("o")}}}}},
      {"(RULES a -> b)\n(COMMENT closing ( unbalanced ))) (RULES", {rules({RRule{rid("a"), rid("b")}})}},
      // a comment followed by sections is skipped alone
      {"(VAR x : o)\n(COMMENT note)\n(RULES a -> b)", {RVar{{Decl{"x", b("o")}}}, rules({RRule{rid("a"), rid("b")}})}},
      {"(COMMENT a (b) \\x. c)( RULES a -> b)(COMMENT (x)\n) (VAR)(COMMENT end ( of file",
       {rules({RRule{rid("a"), rid("b")}}), RVar{{}}}},
      {"(COMMENT x)(FUN)(COMMENT y)(FUNNY)", {fun({})}},
      {"(COMMENT x)(VAR-x)", {}},
      {"(VAR x : o)(COMMENTx", {RVar{{Decl{"x", b("o")}}}}},
      {"( COMMENT x)", {RComment{"comment"}}},
      {"(\nCOMMENT 42)(RULES)", {RComment{"comment"}, rules({})}},
      // raw terms
      {"(RULES f(x, y) -> f() )",
       {rules({RRule{rapp(rid("f"), rseq(rid("x"), rseq(rid("y"), rend()))), rapp(rid("f"), rend())}})}},
      {"(RULES f(x) -> ((x)))", {rules({RRule{rapp(rid("f"), rid("x")), rid("x")}})}},
      {"(RULES a b c -> (a, b))",
       {rules({RRule{rapp(rapp(rid("a"), rid("b")), rid("c")), rseq(rid("a"), rseq(rid("b"), rend()))}})}},
      {"(RULES \\x y . f x y -> F)",
       {rules({RRule{rlam({"x", "y"}, rapp(rapp(rid("f"), rid("x")), rid("y"))), rid("F")}})}},
      {"(RULES a b \\x. c -> \\x. a \\y. b c)",
       {rules({RRule{rapp(rapp(rid("a"), rid("b")), rlam({"x"}, rid("c"))),
                     rlam({"x"}, rapp(rid("a"), rlam({"y"}, rapp(rid("b"), rid("c")))))}})}},
      {"(RULES (\\x. x) y -> ())", {rules({RRule{rapp(rlam({"x"}, rid("x")), rid("y")), rend()}})}},
      {"(RULES f(\\x. g x, (a b)) -> a)",
       {rules({RRule{
           rapp(rid("f"), rseq(rlam({"x"}, rapp(rid("g"), rid("x"))), rseq(rapp(rid("a"), rid("b")), rend()))),
           rid("a")}})}},
  };
  // The whole list of sections must match, in order.
  for (const ParseCase& c : cases) EXPECT_EQ(parseTrs(c.text), c.sections) << c.text;
}

// A type text and the type it must read to.
struct TypeCase {
  std::string type;
  Ty value;
};

// "->" nests to the right, and commas before it list several arguments. Capital names are
// constructors with bracketed arguments, and "[...] -->" takes a bracketed list of arguments.
TEST(Parser, Types) {
  const std::vector<TypeCase> cases = {
      {"a", b("a")},
      {"A", con("A", {})},
      {"List(a, B)", con("List", {b("a"), con("B", {})})},
      {"a -> b -> c", arr({b("a")}, arr({b("b")}, b("c")))},
      {"a, b -> c", arr({b("a"), b("b")}, b("c"))},
      {"a -> b, c -> d", arr({b("a")}, arr({b("b"), b("c")}, b("d")))},
      {"A(a, b -> c)", con("A", {arr({b("a"), b("b")}, b("c"))})},
      {"A(a -> b)", con("A", {arr({b("a")}, b("b"))})},
      {"(a -> b) -> c", arr({arr({b("a")}, b("b"))}, b("c"))},
      {"(a) -> c", arr({b("a")}, b("c"))},
      {"(a)", b("a")},
      {"((a))", b("a")},
      {"(a, b) -> c", arr({b("a"), b("b")}, b("c"))},
      {"((a, b)) -> c", arr({b("a"), b("b")}, b("c"))},
      {"() -> c", arr({}, b("c"))},
      {"-> c", arr({}, b("c"))},
      {"[a -> b -> c, d] --> e", arr({arr({b("a")}, arr({b("b")}, b("c"))), b("d")}, b("e"))},
      {"[a ---> b] --> c", arr({arr({b("a")}, b("b"))}, b("c"))},
      {"[] --> c", arr({}, b("c"))},
      {"[A(a, (b))] --> c", arr({con("A", {b("a"), b("b")})}, b("c"))},
      {"[a] --> [b] --> c", arr({b("a")}, arr({b("b")}, b("c")))},
      {"[a] --> b -> c", arr({b("a")}, arr({b("b")}, b("c")))},
      {"[a] --> b, c -> d", arr({b("a")}, arr({b("b"), b("c")}, b("d")))},
      {"[a, b] --> c, d -> e", arr({b("a"), b("b")}, arr({b("c"), b("d")}, b("e")))},
      {"A((a, b) -> c)", con("A", {arr({b("a"), b("b")}, b("c"))})},
  };
  for (const TypeCase& c : cases) {
    // Each type is read once alone in a FUN section, and once with line breaks around it and a
    // second declaration after it. This shows that breaks outside square brackets are plain space
    // and do not run into g.
    EXPECT_EQ(parseTrs("(FUN f : " + c.type + ")"), funF(c.value)) << c.type;
    EXPECT_EQ(parseTrs("(FUN f :\n" + c.type + "\ng : o)"),
              (RDecls{fun({Decl{"f", c.value}, Decl{"g", b("o")}})}))
        << c.type;
  }
}

struct ErrorCase {
  std::string text;
  std::string message;
};

// Columns in lexical errors count the text after symbol replacement. In "(FUN f! : a) #", "f!"
// becomes "fbang", which adds three columns, so the "#" at column 14 is reported at 17. The
// expected columns agree with tab stops every eight columns: a tab at column 12 moves on to 17. A
// lone "\r" is a line break, and "\r\n" counts as one.
TEST(Parser, Errors) {
  const std::vector<ErrorCase> cases = {
      {"(FOO)", "Happy Parse error: TUpper \"FOO\" [TParR]"},
      {"(RULES a -> b,,)", "Happy Parse error: TComma [TParR]"},
      {"(RULES ,)", "Happy Parse error: TComma [TParR]"},
      {"(RULES a -> b -> c)", "Happy Parse error: TArrow [TWd \"c\",TParR]"},
      {"( COMMENT x y)", "Happy Parse error: TWd \"y\" [TParR]"},
      {"(FUN f : [a\n, b] --> c)",
       "Happy Parse error: TNL [TComma,TWd \"b\",TSqR,TLongArrow,TWd \"c\",TParR]"},
      {"(FUN f : a -> b", "Happy Parse error at EOF"},
      {"(FUN f : o(COMMENT)", "Happy Parse error at EOF"},
      {"(COMMENT a\tb\r\nc)\n(RULES\t#)", "lexical error at line 3, column 9"},
      {"(FUN f : [a\r] --> b)", "Happy Parse error: TNL [TSqR,TLongArrow,TWd \"b\",TParR]"},
      {"(FUN f : a", "Happy Parse error at EOF"},
      {"(RULES a ->", "Happy Parse error at EOF"},
      {"(", "Happy Parse error at EOF"},
      {"{", "Happy Parse error: TCurL []"},
      {"(FUN f : a {) }", "Happy Parse error: TCurL [TParR,TCurR]"},
      {"(RULES a -> b {", "Happy Parse error: TCurL []"},
      {"(FUN f : a ] )", "Happy Parse error: TSqR [TParR]"},
      {"(FUN f : [a, b -> c\n) (VAR)", "Happy Parse error: TNL [TParR,TParL,TVAR,TParR]"},
      {"(FUN) x", "Happy Parse error: TWd \"x\" []"},
      {"(FUN)\n\n)", "Happy Parse error: TParR []"},
      {"(RULES a -> b c -> d)", "Happy Parse error: TArrow [TWd \"d\",TParR]"},
      {"(RULES f*(x) -> x,,)", "Happy Parse error: TComma [TParR]"},
      {"(RULES f*(x) x*) -> x)", "Happy Parse error: TParR [TArrow,TWd \"x\",TParR]"},
      {"(FOO+)", "Happy Parse error: TUpper \"FOOxplus\" [TParR]"},
      {"(comment x)", "Happy Parse error: TWd \"comment\" [TWd \"x\",TParR]"},
      {"(RULES -> a)", "Happy Parse error: TArrow [TWd \"a\",TParR]"},
      {"(RULES \\ . a -> a)", "Happy Parse error: TDot [TWd \"a\",TArrow,TWd \"a\",TParR]"},
      {"(RULES (a,) -> a)", "Happy Parse error: TParR [TArrow,TWd \"a\",TParR]"},
      {"(VAR x o)", "Happy Parse error: TWd \"o\" [TParR]"},
      {"(FUN f : a = b)", "Happy Parse error: TEq [TWd \"b\",TParR]"},
      // the type grammar's refusals
      {"(FUN f : (a -> b, c) -> d)", "Happy Parse error: TParR [TArrow,TWd \"d\",TParR]"},
      {"(FUN f : A(a -> b, c))", "Happy Parse error: TParR [TParR]"},
      {"(FUN f : A((a, b) -> c, d))", "Happy Parse error: TParR [TParR]"},
      // the type after "-->" takes the arrow that follows it
      {"(FUN f : a, [b] --> c -> d)", "Happy Parse error: TParR []"},
      {"(FUN f : (a, b) g : o)", "Happy Parse error: TWd \"g\" [TColon,TWd \"o\",TParR]"},
      {"(FUN f : a --> b)", "Happy Parse error: TLongArrow [TWd \"b\",TParR]"},
      {"(FUN f : [a --> b] --> c)",
       "Happy Parse error: TLongArrow [TWd \"b\",TSqR,TLongArrow,TWd \"c\",TParR]"},
      {"(FUN f : a ---> b)", "Happy Parse error: TLonglongArrow [TWd \"b\",TParR]"},
      {"(FUN f : [a] -> b)", "Happy Parse error: TArrow [TWd \"b\",TParR]"},
      {"(FUN f : [a])", "Happy Parse error: TParR []"},
      {"(FUN f : ())", "Happy Parse error: TParR []"},
      {"(FUN f : )", "Happy Parse error: TParR []"},
      // at most ten tokens after the offending one
      {"(FUN)) a b c d e f g h i j k l",
       "Happy Parse error: TParR [TWd \"a\",TWd \"b\",TWd \"c\",TWd \"d\",TWd \"e\",TWd \"f\","
       "TWd \"g\",TWd \"h\",TWd \"i\",TWd \"j\"]"},
      {"(FUN)) a b c d e f g h i j #",
       "Happy Parse error: TParR [TWd \"a\",TWd \"b\",TWd \"c\",TWd \"d\",TWd \"e\",TWd \"f\","
       "TWd \"g\",TWd \"h\",TWd \"i\",TWd \"j\"]"},
      // a lexical error met while collecting them wins; before the offending token too
      {"(FUN)) a b c d e f g h i #", "lexical error at line 1, column 26"},
      {"(FUN)) a\n #", "lexical error at line 2, column 2"},
      {"(FUN f : # ) )", "lexical error at line 1, column 10"},
      {"'", "lexical error at line 1, column 1"},
      // positions count the replaced text
      {"(FUN f! : a) #", "lexical error at line 1, column 17"},
      {"(FUN f : a)\t\"", "lexical error at line 1, column 17"},
      {"(FUN f : a)\r\n\xC3\xA9", "lexical error at line 2, column 1"},
      {std::string("(FUN f : a)\0", 12), "lexical error at line 1, column 12"},
  };
  // Every message is compared whole.
  for (const ErrorCase& c : cases) EXPECT_EQ(messageOf(c.text), c.message) << c.text;
}

// The line that points into the file where reading stopped, and what was expected there.
TEST(Parser, WhereReadingStopped) {
  // ReadError carries a where line: file name, position and what was expected. If nothing is
  // thrown, kNoError comes back, so a missing error shows up as a mismatch.
  auto whereOf = [](const std::string& text) -> std::string {
    try {
      // Passing the file name is what fills where.
      parseTrs(text, "f.trs");
    } catch (const ReadError& e) {
      return e.where;
    }
    return kNoError;
  };
  const std::vector<ErrorCase> cases = {
      {"(RULES a -> b\n  c -> d)", "f.trs:2:5: unexpected '->': expected ',' or ')' between rules"},
      {"(RULES a+ b* -> c\n d -> e)", "f.trs:2:4: unexpected '->': expected ',' or ')' between rules"},
      {"(RULES f(a -> b)", "f.trs:1:12: unexpected '->': expected a term, ',' or ')'"},
      {"(RULES a -> b,,)", "f.trs:1:15: unexpected ',': expected a term or ')'"},
      {"(FUN f : a", "f.trs:1:11: unexpected end of file: expected ',', a name, '->' or ')'"},
      {"(FUN f : )", "f.trs:1:10: unexpected ')': expected a type"},
      {"(FUN f : [a\n, b] --> c)",
       "f.trs:1:12: unexpected line break: expected ',', ']' or '->' (a type in square brackets stays on one line)"},
      {"(VAR x o)", "f.trs:1:8: unexpected 'o': expected ':'"},
      {"(FOO+)", "f.trs:1:2: unexpected 'FOO+': expected FUN, VAR, RULES or COMMENT"},
      {"(FUN) {", "f.trs:1:7: unexpected '{': expected '(' or end of file"},
      {"(FUN\t#)", "f.trs:1:9: unexpected character '#'"},
      {"(COMMENT \xC3\xA9)(FUN #)", "f.trs:1:17: unexpected character '#'"},
      {"\xEF\xBB\xBF(FUN)", "f.trs:1:1: unexpected byte-order mark (U+FEFF): save the file without it"},
      {"(FUN \xC3\xA9)", "f.trs:1:6: unexpected character '\xC3\xA9' (U+00E9): only ASCII characters are read"},
      {"(FUN \xE9)", "f.trs:1:6: unexpected byte 0xE9 (not UTF-8 text)"},
      {"(FUN \x01)", "f.trs:1:6: unexpected control character U+0001"},
      {"(FUN ')", "f.trs:1:6: unexpected character \"'\""},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(whereOf(c.text), c.message) << c.text;
  // A text that is no file points nowhere.
  try {
    // No file name is given, so where stays empty.
    parseTrs("(VAR x o)");
    ADD_FAILURE();
  } catch (const ReadError& e) {
    EXPECT_EQ(e.where, "");
  }
}

// Each rule keeps where it stands in the text as written.
TEST(Parser, RulesKeepTheirPlace) {
  // A span is a half-open byte range in the original text. It runs from the left side's first
  // character to the right side's last one and leaves out the comma. For example, "f+(x) ->\n  x"
  // covers offsets 7 to 18, so the span is {7, 19}.
  const std::string text = "(RULES f+(x) ->\n  x, g -> h)";
  const RDecls ds = parseTrs(text, "f.trs");
  const auto& rules = std::get<RRules>(ds.at(0)).rules;
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0].at, (SourceSpan{7, 19}));
  EXPECT_EQ(rules[1].at, (SourceSpan{21, 27}));
  // Twelve characters from offset 7, which confirms the span is half-open at 19.
  EXPECT_EQ(text.substr(7, 12), "f+(x) ->\n  x");
}

// cutCOM, replaceSym and findstr are the steps that prepare the text before lexing.
TEST(Parser, Preparation) {
  EXPECT_EQ(cutCOM("ab(COMMENT cd"), "ab");
  // An incomplete keyword is no comment and stays.
  EXPECT_EQ(cutCOM("ab(COMMEN"), "ab(COMMEN");
  // Everything from the first "(COMMENT" on is cut, however many follow.
  EXPECT_EQ(cutCOM("x(COMMENTy(COMMENTz"), "x");
  // With a space after the bracket nothing is cut, and the parser reads it as a section.
  EXPECT_EQ(cutCOM("( COMMENT"), "( COMMENT");
  // A comment followed only by white space and "(" is blanked with spaces. Tabs and line breaks
  // are kept, so later positions stay unchanged.
  EXPECT_EQ(cutCOM("(COMMENT a\tb\n) (VAR"), "          \t \n  (VAR");
  // Here "b" stands between the comment and the next bracket, so the whole rest is cut.
  EXPECT_EQ(cutCOM("(COMMENT a) b (VAR"), "");
  // "!" becomes "bang", while "*", "+" and "/" become words that begin with "x".
  EXPECT_EQ(replaceSym("a!*+/b"), "abangxtimesxplusxdivb");
  EXPECT_EQ(replaceSym(""), "");
  EXPECT_EQ(replaceSym("plain"), "plain");
  EXPECT_EQ(replaceSym("!x//"), "bangxxdivxdiv");
  EXPECT_EQ(replaceSym("+a/+!b+*"), "xplusaxdivxplusbangbxplusxtimes");
  // The needle comes first. The result is the offset of its first match, or nullopt when there is
  // none.
  EXPECT_EQ(findstr("ab", "xxab"), std::optional<size_t>(2));
  EXPECT_EQ(findstr("ab", "xxa"), std::nullopt);
  // An empty needle matches at offset 0.
  EXPECT_EQ(findstr("", "xxa"), std::optional<size_t>(0));
}

// 999 inner brackets plus the section's own bracket reach exactly 1000 levels. One more inner
// bracket reaches 1001, which is past the bound.
TEST(Parser, DeepInput) {
  const std::string tooDeep =
      "rule file nested too deeply: terms and types may nest at most 1000 levels";
  // Brackets count, the section's own included, though they build no value.
  EXPECT_EQ(parseTrs("(RULES " + std::string(999, '(') + "a" + std::string(999, ')') + " -> a)"),
            (RDecls{rules({RRule{rid("a"), rid("a")}})}));
  EXPECT_EQ(messageOf("(RULES " + std::string(1000, '(') + "a" + std::string(1000, ')') + " -> a)"),
            tooDeep);
  // 100000 unclosed brackets in a type reach the depth message before the end of file.
  EXPECT_EQ(messageOf("(FUN f : " + std::string(100000, '(')), tooDeep);
  // Closed brackets do not add up.
  std::string sections;
  // Each section closes its brackets, so the depth goes back down and 5000 sections all read.
  for (int i = 0; i < 5000; ++i) sections += "(FUN f : [(a)] --> (b))";
  EXPECT_EQ(parseTrs(sections).size(), 5000u);
  std::string apps;
  for (int i = 0; i < 5000; ++i) apps += "f ";
  // Application nests to the left, so 5000 words in a row are 5000 levels.
  EXPECT_EQ(messageOf("(RULES " + apps + "-> a)"), tooDeep);
  std::string arrows;
  for (int i = 0; i < 5000; ++i) arrows += "a -> ";
  // 5000 arrows nest to the right and pass the bound.
  EXPECT_EQ(messageOf("(FUN f : " + arrows + "a)"), tooDeep);
  std::string lams;
  for (int i = 0; i < 5000; ++i) lams += "\\x. ";
  // Each binder nests the body after it.
  EXPECT_EQ(messageOf("(RULES " + lams + "x -> a)"), tooDeep);
  std::string args;
  for (int i = 0; i < 5000; ++i) args += "x, ";
  // Arguments build a right-nested sequence, so their count is depth, unlike a list of rules.
  EXPECT_EQ(messageOf("(RULES f(" + args + "x) -> a)"), tooDeep);
  // Just within the limit.
  std::string ok;
  for (int i = 0; i < 999; ++i) ok += "a -> ";
  // 999 arrows stay within the bound.
  EXPECT_NO_THROW(parseTrs("(FUN f : " + ok + "a)"));
}

// Long lists of declarations and rules come out whole and in order; a list
// is no nesting, so no length reaches the depth bound.
TEST(Parser, LongLists) {
  // 20000 declarations and rules are built in one FUN and one RULES section.
  const int n = 20000;
  std::string decls = "(FUN", rs = "(RULES";
  for (int i = 0; i < n; ++i) {
    decls += " f" + std::to_string(i) + " : o";
    // Only the first rule has no comma in front of it, and the RULES section ends with a trailing
    // comma.
    rs += (i ? ", f" : " f") + std::to_string(i) + " -> a";
  }
  const RDecls ds = parseTrs(decls + ")" + rs + ",)");
  ASSERT_EQ(ds.size(), 2u);
  const Sig& sig = std::get<RFun>(ds[0]).decls;
  const std::vector<RRule>& got = std::get<RRules>(ds[1]).rules;
  ASSERT_EQ(sig.size(), static_cast<size_t>(n));
  ASSERT_EQ(got.size(), static_cast<size_t>(n));
  // Checks the first, second, middle and last positions, which shows the order is kept.
  for (int i : {0, 1, n / 2, n - 1}) {
    EXPECT_EQ(sig[static_cast<size_t>(i)], (Decl{"f" + std::to_string(i), b("o")}));
    EXPECT_EQ(got[static_cast<size_t>(i)], (RRule{rid("f" + std::to_string(i)), rid("a")}));
  }
}

}  // namespace
}  // namespace drim
