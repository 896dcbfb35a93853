// The scanner: token rules, priorities, longest match, positions, errors.
#include <gtest/gtest.h>

#include "model/Types.h"
#include "reader/Lexer.h"
#include "reader/Trans.h"
#include "tests/support/ErrorOf.h"

namespace drim {
namespace {
using test::errorOf;

// Shorthands for expected tokens. W and U view string literals, which live as long as the program.
Token T(Tok k) { return mkTok(k); }
Token W(const char* w) { return mkWd(w); }
Token U(const char* w) { return mkUpper(w); }

// One scanner input and the whole token list it must give.
struct LexCase {
  std::string text;
  std::vector<Token> tokens;
};

TEST(Lexer, TokenRules) {
  // Among these cases, "x->y" gives W("x-") because a word may end in "-" and the longer word wins
  // over "->". "---->" likewise gives "----" and then ">".
  const std::vector<LexCase> cases = {
      {"", {}},
      {" \t\v\f  ", {}},
      // dashes and arrows
      {"-", {W("-")}},
      {"--", {W("--")}},
      {"---", {W("---")}},
      {"->", {T(Tok::TArrow)}},
      {"-->", {T(Tok::TLongArrow)}},
      {"--->", {T(Tok::TLonglongArrow)}},
      {"---->", {W("----"), T(Tok::TAngleR)}},
      {"-a", {W("-a")}},
      {"x->y", {W("x-"), T(Tok::TAngleR), W("y")}},
      {"x -> y", {W("x"), T(Tok::TArrow), W("y")}},
      {"->>", {T(Tok::TArrow), T(Tok::TAngleR)}},
      // words with "+" and "*"
      {"a+b", {W("a+b")}},
      {"a*b", {W("a*b")}},
      {"A*b", {U("A*b")}},
      {"A+b", {U("A"), T(Tok::TPlus), W("b")}},
      {"1+2", {W("1"), T(Tok::TPlus), W("2")}},
      {"1*2", {W("1"), T(Tok::TTimes), W("2")}},
      {"+ *", {T(Tok::TPlus), T(Tok::TTimes)}},
      {"%x _y 0a' x'-/!", {W("%x"), W("_y"), W("0a'"), W("x'-/!")}},
      {"A'-b X9", {U("A'-b"), U("X9")}},
      // keywords stand alone
      {"FUN VAR RULES COMMENT", {T(Tok::TFUN), T(Tok::TVAR), T(Tok::TRULES), T(Tok::TCOMMENT)}},
      {"fun FUNx FUN1 FUN_ Fun RULESS", {W("fun"), U("FUNx"), U("FUN1"), U("FUN_"), U("Fun"), U("RULESS")}},
      {"(FUN)", {T(Tok::TParL), T(Tok::TFUN), T(Tok::TParR)}},
      // symbols and their longest matches
      {"==>", {T(Tok::TDLongArrow)}},
      {"=>", {T(Tok::TDArrow)}},
      {"==", {T(Tok::TEq), T(Tok::TEq)}},
      {"==x", {T(Tok::TEq), T(Tok::TEq), W("x")}},
      {"<>", {T(Tok::TComp)}},
      {"<", {T(Tok::TAngleL)}},
      {":= :", {T(Tok::TAssign), T(Tok::TColon)}},
      {">>=", {T(Tok::TBind)}},
      {">>", {T(Tok::TAngleR), T(Tok::TAngleR)}},
      {">>x", {T(Tok::TAngleR), T(Tok::TAngleR), W("x")}},
      {"@?[]{}\\&;.,~", {T(Tok::TAt), T(Tok::TQuestion), T(Tok::TSqL), T(Tok::TSqR),
                         T(Tok::TCurL), T(Tok::TCurR), T(Tok::TBSlash), T(Tok::TAMP),
                         T(Tok::TSemiColon), T(Tok::TDot), T(Tok::TComma), T(Tok::TTilde)}},
      // line breaks
      {"a\r\nb", {W("a"), T(Tok::TNL), T(Tok::TNL), W("b")}},
      {"\n\r", {T(Tok::TNL), T(Tok::TNL)}},
  };
  // Scans each whole text at once. The streamed text names the failing case.
  for (const LexCase& c : cases) EXPECT_EQ(alexScanTokens(c.text), c.tokens) << c.text;
}

struct LexError {
  std::string text;
  std::string message;
};

TEST(Lexer, Errors) {
  // Columns follow alexMove. After "\t" the column is 9. After "abcdefgh\t" it is 17, and after
  // "abcdefg\t" it is 9. '\r' counts one column, so "a\rb\"" fails at 4. A multibyte character
  // fails at its first byte. A lone "/" is an error, although "/" is allowed inside a word.
  const std::vector<LexError> cases = {
      {"'", "lexical error at line 1, column 1"},
      {"!", "lexical error at line 1, column 1"},
      {"\t#", "lexical error at line 1, column 9"},
      {"abcdefgh\t#", "lexical error at line 1, column 17"},
      {"abcdefg\t#", "lexical error at line 1, column 9"},
      {"a\nb\r\n  $", "lexical error at line 3, column 3"},
      {"a\rb\"", "lexical error at line 1, column 4"},
      {"ab\xC3\xA9", "lexical error at line 1, column 3"},
      {"x\n\xE2\x86\x92", "lexical error at line 2, column 1"},
      {std::string("a\0b", 3), "lexical error at line 1, column 2"},
      {"a\x7f", "lexical error at line 1, column 2"},
      {"a\x01", "lexical error at line 1, column 2"},
      {"^", "lexical error at line 1, column 1"},
      {"|", "lexical error at line 1, column 1"},
      {"`", "lexical error at line 1, column 1"},
      {"/", "lexical error at line 1, column 1"},
  };
  // The message of the error thrown while scanning is compared with the expected text.
  for (const LexError& c : cases) {
    EXPECT_EQ(errorOf([&] { alexScanTokens(c.text); }), c.message) << c.text;
  }
}

TEST(Lexer, LazyStream) {
  // Tokens before the offending character are handed out first.
  Lexer lx("a b #");
  EXPECT_EQ(lx.next(), W("a"));
  EXPECT_EQ(lx.next(), W("b"));
  // The error comes only when next() reaches '#', not when the lexer is built.
  EXPECT_THROW(lx.next(), Error);
  // Words are views into the text, not copies of it.
  const std::string text = "(FUN fun7 : Nat)";
  const std::vector<Token> ts = alexScanTokens(text);
  ASSERT_EQ(ts.size(), 6u);
  EXPECT_EQ(ts[2], W("fun7"));
  // "fun7" starts at offset 5 of "(FUN fun7", which shows the token points into text itself.
  EXPECT_EQ(ts[2].text.data(), text.data() + 5);
}

TEST(Lexer, Positions) {
  // Tabs from columns 1 and 8 both reach 9. From 9, a tab reaches 17.
  EXPECT_EQ(alexMove({0, 1, 1}, '\t'), (AlexPosn{1, 1, 9}));
  EXPECT_EQ(alexMove({0, 1, 8}, '\t'), (AlexPosn{1, 1, 9}));
  EXPECT_EQ(alexMove({0, 1, 9}, '\t'), (AlexPosn{1, 1, 17}));
  EXPECT_EQ(alexMove({4, 2, 5}, '\n'), (AlexPosn{5, 3, 1}));
  // '\r' moves one column and keeps the line.
  EXPECT_EQ(alexMove({4, 2, 5}, '\r'), (AlexPosn{5, 2, 6}));
  EXPECT_EQ(prettyAlexPosn({3, 2, 7}), "at line 2, col 7");
}

TEST(Lexer, TokenText) {
  EXPECT_EQ(tokenText(T(Tok::TParL)), "TParL");
  EXPECT_EQ(tokenText(W("f")), "TWd \"f\"");
  EXPECT_EQ(tokenText(U("FOO")), "TUpper \"FOO\"");
  // TDiv is the only kind that prints its position.
  EXPECT_EQ(tokenText(mkDiv({0, 1, 1})), "TDiv (AlexPn 0 1 1)");
  // The quote and the backslash inside a word are escaped.
  EXPECT_EQ(tokenText(W("a\"b\\")), "TWd \"a\\\"b\\\\\"");
  EXPECT_EQ(tokensText({}), "[]");
  EXPECT_EQ(tokensText({T(Tok::TParR), W("x"), T(Tok::TLonglongArrow)}),
            "[TParR,TWd \"x\",TLonglongArrow]");
  EXPECT_EQ(tokenText(T(Tok::TCOMMENT)), "TCOMMENT");
}

TEST(Lexer, Trans) {
  // The leading TNL is dropped and the outer TArrow is kept. After TSqL, the TNL stays and the
  // arrow becomes TLonglongArrow. The second TSqL changes nothing, and the first TSqR leaves the
  // brackets. So the next TArrow stays and the TNL before the final TSqR is dropped.
  const std::vector<Token> in = {T(Tok::TNL), T(Tok::TArrow), T(Tok::TSqL), T(Tok::TNL),
                                 T(Tok::TArrow), T(Tok::TSqL), T(Tok::TSqR), T(Tok::TArrow),
                                 T(Tok::TNL), T(Tok::TSqR)};
  EXPECT_EQ(trans(in), (std::vector<Token>{T(Tok::TArrow), T(Tok::TSqL), T(Tok::TNL),
                                           T(Tok::TLonglongArrow), T(Tok::TSqL), T(Tok::TSqR),
                                           T(Tok::TArrow), T(Tok::TSqR)}));
  // inBr starts inside the brackets. The arrow is converted, the TNL stays until "]", and the TNL
  // after it is dropped.
  EXPECT_EQ(inBr({T(Tok::TArrow), T(Tok::TNL), T(Tok::TSqR), T(Tok::TNL)}),
            (std::vector<Token>{T(Tok::TLonglongArrow), T(Tok::TNL), T(Tok::TSqR)}));
}

}  // namespace
}  // namespace drim
