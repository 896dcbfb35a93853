// The native notation and the further entry points of the reader's grammar.
#include <gtest/gtest.h>

#include <functional>

#include "model/CtorText.h"
#include "model/Types.h"
#include "reader/Native.h"
#include "tests/support/Build.h"

namespace drim {
namespace {
using namespace test;

// The value in constructor text, or the message of the error that ended the parse.
template <class T>
std::string outcome(const std::function<T(const std::string&)>& parser, const std::string& text) {
  // The parser runs first and its value is rendered in constructor text, so success and failure
  // both come out as one string. A case that expects an error but parses anyway then fails with
  // the built value shown.
  try {
    return ctorText(parser(text));
  } catch (const Error& e) {
    // Only Error is caught here. Any other exception passes up and fails the test.
    return e.what();
  }
}

// Pairs an input text with the value that an entry point returning T must build from it.
template <class T>
struct Case {
  std::string text;
  T value;
};

// For cases compared as strings through outcome, which are mostly error messages.
struct TextCase {
  std::string text;
  std::string result;  // constructor text or message
};

// The cases show that operators written with spaces become function symbols: "+" becomes plus, "*"
// becomes times, "@" becomes app. Chains nest to the right with no precedence, so "a * b + c" is
// times(a, plus(b, c)), and only brackets change that grouping. Written without spaces, "a+b" is
// one variable name. A binder "x ." reaches as far right as it can. A trailing comma in an
// argument list is dropped. A capital word with or without empty square brackets is a
// meta-variable with no arguments.
TEST(Native, Terms) {
  const std::vector<Case<Tm>> cases = {
      {"x", v("x")},
      {"f()", f("f", {})},
      {"f(x, g(y))", f("f", {v("x"), f("g", {v("y")})})},
      {"f(x,)", f("f", {v("x")})},
      {"M", m("M")},
      {"M[]", m("M")},
      {"M[x, f()]", m("M", {v("x"), f("f", {})})},
      {"((x))", v("x")},
      {"a @ b", f("app", {v("a"), v("b")})},
      {"a <> b", f("comp", {v("a"), v("b")})},
      {"a ? b", f("qu", {v("a"), v("b")})},
      {"a >>= b", f("bind", {v("a"), v("b")})},
      {"a := b", f("upd", {v("a"), v("b")})},
      {"a + b * c", f("plus", {v("a"), f("times", {v("b"), v("c")})})},
      {"a * b + c", f("times", {v("a"), f("plus", {v("b"), v("c")})})},
      {"(a * b) + c", f("plus", {f("times", {v("a"), v("b")}), v("c")})},
      {"a+b", v("a+b")},
      {"a*b", v("a*b")},
      {"x . a + b", lam("x", f("plus", {v("a"), v("b")}))},
      {"(x . a) + b", f("plus", {lam("x", v("a")), v("b")})},
      {"a + x . y . b @ x", f("plus", {v("a"), lam("x", lam("y", f("app", {v("b"), v("x")})))})},
      {"a ? <b> c + d", f("pqu", {v("b"), v("a"), f("plus", {v("c"), v("d")})})},
      {"a ? <b ? c> d", f("pqu", {f("qu", {v("b"), v("c")}), v("a"), v("d")})},
      {"a + b ? <c ~ d> e",
       f("plus", {v("a"), f("peq", {v("c"), v("d"), v("b"), v("e")})})},
      {"f(x . M[x], N)", f("f", {lam("x", m("M", {v("x")})), m("N")})},
      {" \t x ", v("x")},
  };
  // Every term is read through both parseTm and parse, so the two entry points must build equal
  // values.
  for (const auto& c : cases) {
    EXPECT_EQ(parseTm(c.text), c.value) << c.text;
    EXPECT_EQ(parse(c.text), c.value) << c.text;
  }
  // The conditional forms, in constructor text.
  EXPECT_EQ(ctorText(parseTm("a ? <b> c")), "\"pqu\" :< [V \"b\",V \"a\",V \"c\"]");
  // The condition in angle brackets comes first in the argument list, then the left operand, then
  // the right one. With "~" both sides of it lead, so "a ? <b ~ c> d" gives [b, c, a, d].
  EXPECT_EQ(ctorText(parseTm("a ? <b ~ c> d")), "\"peq\" :< [V \"b\",V \"c\",V \"a\",V \"d\"]");
}

// A parse error names the offending token and then the tokens that follow it, and running out of
// input has its own message. A line break is a token here, so even a trailing newline ends a term
// with an error. A lexical error gives the line and a 1-based column: in "a ! b" the "!" stands at
// column 3.
TEST(Native, TermErrors) {
  const std::vector<TextCase> cases = {
      {"f(x)(y)", "Happy Parse error: TParL [TWd \"y\",TParR]"},
      {"M(x)", "Happy Parse error: TParL [TWd \"x\",TParR]"},
      {"f[x]", "Happy Parse error: TSqL [TWd \"x\",TSqR]"},
      {"a ~ b", "Happy Parse error: TTilde [TWd \"b\"]"},
      {"a ? <b ~ c ~ d> e", "Happy Parse error: TTilde [TWd \"d\",TAngleR,TWd \"e\"]"},
      {"f(,)", "Happy Parse error: TComma [TParR]"},
      {"x\n", "Happy Parse error: TNL []"},
      {"a +\nb", "Happy Parse error: TNL [TWd \"b\"]"},
      {"a => b", "Happy Parse error: TDArrow [TWd \"b\"]"},
      {"{", "Happy Parse error: TCurL []"},
      {"", "Happy Parse error at EOF"},
      {"a ? <b> ", "Happy Parse error at EOF"},
      {"x . ", "Happy Parse error at EOF"},
      // the symbol words are not replaced: "!" and "/" begin no token
      {"a ! b", "lexical error at line 1, column 3"},
      {"f(a / b)", "lexical error at line 1, column 5"},
      {"f(x)) #", "lexical error at line 1, column 7"},
  };
  // Each message is compared whole, down to the quoting of the token names.
  for (const TextCase& c : cases) EXPECT_EQ(outcome<Tm>(parseTm, c.text), c.result) << c.text;
}

// "=>" and "=" both divide a rule into its two sides and build the same Rule. In "(x) => x" the
// bracket is plain grouping, because parseRule takes no label.
TEST(Native, Rules) {
  const std::vector<Case<Rule>> cases = {
      {"f(x) => x", Rule{f("f", {v("x")}), v("x")}},
      {"f(x) = x", Rule{f("f", {v("x")}), v("x")}},
      {"(x) => x", Rule{v("x"), v("x")}},
      {"x . M[x] => a + b", Rule{lam("x", m("M", {v("x")})), f("plus", {v("a"), v("b")})}},
  };
  // parseRule and mkrule must agree on every case.
  for (const auto& c : cases) {
    EXPECT_EQ(parseRule(c.text), c.value) << c.text;
    EXPECT_EQ(mkrule(c.text), c.value) << c.text;
  }
  // Only one arrow is allowed, and nothing may follow the right side. In the last case "(r)" is
  // read as the bracketed left side, so the word "a" arrives where "=>" was expected.
  const std::vector<TextCase> errors = {
      {"a = b = c", "Happy Parse error: TEq [TWd \"c\"]"},
      {"a => b => c", "Happy Parse error: TDArrow [TWd \"c\"]"},
      {"a => b\n", "Happy Parse error: TNL []"},
      {"a => b;", "Happy Parse error: TSemiColon []"},
      {"a", "Happy Parse error at EOF"},
      {"(r) a => b", "Happy Parse error: TWd \"a\" [TDArrow,TWd \"b\"]"},
  };
  for (const TextCase& c : errors) EXPECT_EQ(outcome<Rule>(parseRule, c.text), c.result) << c.text;
}

// A label is one word in brackets in front of the rule. A numeric word like "1" also counts, and a
// rule without a label gets the empty label. Double brackets or an operator term in brackets are
// read as the left side instead.
TEST(Native, LabelledRules) {
  const std::vector<Case<NRule>> cases = {
      {"a => b", rule("", v("a"), v("b"))},
      {"(r1) f(x) = x", rule("r1", f("f", {v("x")}), v("x"))},
      {"(1) a => b", rule("1", v("a"), v("b"))},
      {"((x)) => x", rule("", v("x"), v("x"))},
      {"(x + y) => x", rule("", f("plus", {v("x"), v("y")}), v("x"))},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNRule(c.text), c.value) << c.text;
  // A capital word in brackets, as in "(R)", is read as a term rather than a label, so the rule
  // then fails at "a".
  const std::vector<TextCase> errors = {
      // "( word )" in front is always a label
      {"(x) => x", "Happy Parse error: TDArrow [TWd \"x\"]"},
      {"(R) a => b", "Happy Parse error: TWd \"a\" [TDArrow,TWd \"b\"]"},
      {"a => b\n", "Happy Parse error: TNL []"},
  };
  for (const TextCase& c : errors)
    EXPECT_EQ(outcome<NRule>(parseNRule, c.text), c.result) << c.text;
}

// Rules are divided by ";" or by line breaks, and "\r\n" counts as one break. The empty text gives
// an empty list, but a lone separator is an error. Together with the error cases, these cases show
// what each separator count allows.
TEST(Native, LabelledRuleLists) {
  // Shared expectations for the unlabelled rules a => b and c => d.
  const NRule ab = rule("", v("a"), v("b"));
  const NRule cd = rule("", v("c"), v("d"));
  const std::vector<Case<NRules>> cases = {
      {"", {}},
      {"a => b", {ab}},
      {"a => b;", {ab}},
      {"a => b\n", {ab}},
      {"a => b;;", {ab}},
      {"a => b;c => d", {ab, cd}},
      {"a => b\nc => d\n", {ab, cd}},
      {"a => b\r\nc => d\r\n", {ab, cd}},
      {"a => b;;c => d;", {ab, cd}},
      {"a => b;\n;c => d\n", {ab, cd}},
      {"a => b;;;c => d;", {ab, cd}},
      {";a => b;", {ab}},
      {"\n\na => b\n\nc => d\n", {ab, cd}},
      {"(r) a => b\n(s) c = d", {rule("r", v("a"), v("b")), rule("s", v("c"), v("d"))}},
  };
  // Lists compare element by element, in order.
  for (const auto& c : cases) EXPECT_EQ(parseNRules(c.text), c.value) << c.text;
  // A comma is no separator for this grammar, and two rules on one line with nothing between them
  // fail at the second rule's first word.
  const std::vector<TextCase> errors = {
      {"\n", "Happy Parse error at EOF"},
      {";", "Happy Parse error at EOF"},
      {"a => b c => d", "Happy Parse error: TWd \"c\" [TDArrow,TWd \"d\"]"},
      // after a group of separators a rule needs a separator behind it
      {"a => b;;c => d", "Happy Parse error at EOF"},
      {"a => b\n\nc => d", "Happy Parse error at EOF"},
      {";a => b", "Happy Parse error at EOF"},
      {"a => b\r\nc => d", "Happy Parse error at EOF"},
      // a third separator makes the second one open a group, which needs a rule
      {"a => b\n\n\n", "Happy Parse error at EOF"},
      {"a => b;;;", "Happy Parse error at EOF"},
      {"a => b;;c => d e => f", "Happy Parse error: TWd \"e\" [TDArrow,TWd \"f\"]"},
      {"a => b, c => d", "Happy Parse error: TComma [TWd \"c\",TDArrow,TWd \"d\"]"},
  };
  for (const TextCase& c : errors)
    EXPECT_EQ(outcome<NRules>(parseNRules, c.text), c.result) << c.text;
}

// Declarations are divided by ";" or line breaks, with at most two line breaks in a row. Mixed
// runs such as "\n;" or ";;" are refused. Unlike a rule list, the empty text is an error. A
// declared name must begin in lower case, since "F" lexes as an upper-case token.
TEST(Native, Declarations) {
  // Shared expectations: f and g, each with one base type.
  const Decl fa{"f", b("a")};
  const Decl gb{"g", b("b")};
  const std::vector<Case<Sig>> cases = {
      {"f : a", {fa}},
      {"f : a; g : b", {fa, gb}},
      {"f : a\ng : b", {fa, gb}},
      {"f : a\n\ng : b", {fa, gb}},
      {"f : a;\ng : b", {fa, gb}},
      {"\nf : a", {fa}},
      {"f : a\n", {fa}},
      {"\nf : a;g : b\n", {fa, gb}},
      {"f : a, b -> c\ng : [a ---> b] --> c",
       {Decl{"f", arr({b("a"), b("b")}, b("c"))}, Decl{"g", arr({arr({b("a")}, b("b"))}, b("c"))}}},
  };
  // Every case is read as a whole signature, in order.
  for (const auto& c : cases) EXPECT_EQ(parseDecls(c.text), c.value) << c.text;
  const std::vector<TextCase> errors = {
      {"", "Happy Parse error at EOF"},
      {"f : a\n;g : b", "Happy Parse error: TSemiColon [TWd \"g\",TColon,TWd \"b\"]"},
      {"f : a\n\n\ng : b", "Happy Parse error: TNL [TWd \"g\",TColon,TWd \"b\"]"},
      {"f : a;;g : b", "Happy Parse error: TSemiColon [TWd \"g\",TColon,TWd \"b\"]"},
      {"f : a;", "Happy Parse error at EOF"},
      {"\nf : a\n", "Happy Parse error at EOF"},
      {"f : a\n\n", "Happy Parse error at EOF"},
      {"F : a", "Happy Parse error: TUpper \"F\" [TColon,TWd \"a\"]"},
  };
  for (const TextCase& c : errors) EXPECT_EQ(outcome<Sig>(parseDecls, c.text), c.result) << c.text;

  // parseDecl reads exactly one declaration with no separator around it. A capital type name
  // builds a type constructor, so "N" becomes mkTyCon("N", {}), while lower-case names build base
  // types. "-> N" has an empty argument list. "a -> b, c -> d" nests to the right, so the result
  // of the first arrow is a two-argument arrow.
  const std::vector<Case<Decl>> one = {
      {"f : a", fa},
      {"f : [a ---> b] --> c", Decl{"f", arr({arr({b("a")}, b("b"))}, b("c"))}},
      {"f : a -> b, c -> d", Decl{"f", arr({b("a")}, arr({b("b"), b("c")}, b("d")))}},
      {"nat : -> N", Decl{"nat", arr({}, mkTyCon("N", {}))}},
  };
  // Each single declaration must build exactly the Decl given.
  for (const auto& c : one) EXPECT_EQ(parseDecl(c.text), c.value) << c.text;
  const std::vector<TextCase> oneErrors = {
      // no bracket filter: an arrow inside brackets must be "--->"
      {"f : [a -> b] --> c", "Happy Parse error: TArrow [TWd \"b\",TSqR,TLongArrow,TWd \"c\"]"},
      {"F : a", "Happy Parse error: TUpper \"F\" [TColon,TWd \"a\"]"},
      {"f : a\n", "Happy Parse error: TNL []"},
      {"f : a; g : b", "Happy Parse error: TSemiColon [TWd \"g\",TColon,TWd \"b\"]"},
  };
  for (const TextCase& c : oneErrors)
    EXPECT_EQ(outcome<Decl>(parseDecl, c.text), c.result) << c.text;
}

// "[...] -->" makes the bracketed list the arguments, and inside the brackets both "->" and "--->"
// are accepted by parseTy. Outside square brackets, line breaks may stand between tokens. A
// bracketed list "(a, b)" is only valid with an arrow after it.
TEST(Native, Types) {
  const std::vector<Case<Ty>> cases = {
      {"a", b("a")},
      {"[a -> b] --> c", arr({arr({b("a")}, b("b"))}, b("c"))},
      {"[a ---> b] --> c", arr({arr({b("a")}, b("b"))}, b("c"))},
      {"a, b -> c", arr({b("a"), b("b")}, b("c"))},
      {"a\n-> b\n", arr({b("a")}, b("b"))},
      {"(a) -> c", arr({b("a")}, b("c"))},
      {"-> c", arr({}, b("c"))},
      {"List(a)", mkTyCon("List", {b("a")})},
  };
  // parseTy and paTy must agree.
  for (const auto& c : cases) {
    EXPECT_EQ(parseTy(c.text), c.value) << c.text;
    EXPECT_EQ(paTy(c.text), c.value) << c.text;
  }
  // Line breaks are refused inside square brackets, and ";" or "*" cannot continue a type.
  const std::vector<TextCase> errors = {
      {"", "Happy Parse error at EOF"},
      {"(a, b)", "Happy Parse error at EOF"},
      {"[a\n] --> b", "Happy Parse error: TNL [TSqR,TLongArrow,TWd \"b\"]"},
      {"a ; b", "Happy Parse error: TSemiColon [TWd \"b\"]"},
      {"a * b", "Happy Parse error: TTimes [TWd \"b\"]"},
  };
  for (const TextCase& c : errors) EXPECT_EQ(outcome<Ty>(parseTy, c.text), c.result) << c.text;
}

// These are the rule-file entry points. "f(x, y)" applies f to a right-nested sequence that ends
// in the end marker. Symbol characters become words, so "f*" is read as "fxtimes". A line break
// counts as plain space here, so "f*(x)\ny" applies the result to y. One backslash can bind
// several names.
TEST(Native, RuleFileEntries) {
  EXPECT_EQ(parseTrsTerm("f(x, y)"), rapp(rid("f"), rseq(rid("x"), rseq(rid("y"), mkREnd()))));
  EXPECT_EQ(parseTrsTerm("f*(x)\ny"), rapp(rapp(rid("fxtimes"), rid("x")), rid("y")));
  EXPECT_EQ(parseTrsTerm("\\x y . f x"),
            mkRLam({"x", "y"}, rapp(rid("f"), rid("x"))));
  // The empty text and a bare rule arrow are not terms.
  EXPECT_EQ(outcome<RTm>(parseTrsTerm, ""), "Happy Parse error at EOF");
  EXPECT_EQ(outcome<RTm>(parseTrsTerm, "a -> b"), "Happy Parse error: TArrow [TWd \"b\"]");

  // Rules are divided by commas, and a single trailing comma is allowed. A second comma needs a
  // rule after it.
  EXPECT_EQ(parseTrsRules(""), std::vector<RRule>{});
  EXPECT_EQ(parseTrsRules("a -> b,\nc! -> d,"),
            (std::vector<RRule>{RRule{rid("a"), rid("b")}, RRule{rid("cbang"), rid("d")}}));
  EXPECT_EQ(outcome<std::vector<RRule>>(parseTrsRules, "a -> b,,"),
            "Happy Parse error: TComma []");

  // no cut at "(COMMENT": the section is read like any other
  EXPECT_EQ(parsePTrs("(VAR x : o)(COMMENT x)\n(RULES a+ -> a)"),
            (RDecls{RVar{{Decl{"x", b("o")}}}, RComment{"comment"},
                    RRules{{RRule{rid("axplus"), rid("a")}}}}));
  // The empty text gives no sections.
  EXPECT_EQ(parsePTrs(""), RDecls{});
  // Read here, a comment section holds exactly one word. The case above shows that the word "x" is
  // stored as "comment", not as itself.
  EXPECT_EQ(outcome<RDecls>(parsePTrs, "(COMMENT x y)"), "Happy Parse error: TWd \"y\" [TParR]");
  EXPECT_EQ(outcome<RDecls>(parsePTrs, "(COMMENT)"), "Happy Parse error: TParR []");
}

// Right-nested operators, binders and unclosed brackets each add a level. Running past 1000 levels
// throws this message, which outcome then returns.
TEST(Native, DeepInput) {
  const std::string tooDeep =
      "rule file nested too deeply: terms and types may nest at most 1000 levels";
  std::string sum;
  for (int i = 0; i < 5000; ++i) sum += "a + ";
  EXPECT_EQ(outcome<Tm>(parseTm, sum + "a"), tooDeep);
  std::string lams;
  for (int i = 0; i < 5000; ++i) lams += "x . ";
  EXPECT_EQ(outcome<Tm>(parseTm, lams + "x"), tooDeep);
  // 100000 open brackets with nothing after them give the depth message, not the end-of-file one.
  EXPECT_EQ(outcome<Tm>(parseTm, std::string(100000, '(')), tooDeep);
  std::string args;
  for (int i = 0; i < 2000; ++i) args += "f(";
  // Unclosed argument lists nest as well: 2000 of them exceed the bound.
  EXPECT_EQ(outcome<Tm>(parseTm, args), tooDeep);
  std::string ok;
  for (int i = 0; i < 999; ++i) ok += "a + ";
  // 999 operators with 1000 operands stay within the bound.
  EXPECT_NO_THROW(parseTm(ok + "a"));
  // Long flat lists are no deeper than their elements.
  std::string rules;
  for (int i = 0; i < 20000; ++i) rules += "f(x) => x\n";
  // 20000 rules, each ended by one line break, all come back.
  EXPECT_EQ(parseNRules(rules).size(), 20000u);
}

}  // namespace
}  // namespace drim
