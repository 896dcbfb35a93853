// Tokens of the reader's scanner, scanner positions, and their text form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drim {

// AlexPosn = AlexPn offset line column (offset from 0, line and column from 1)
struct AlexPosn {
  int offset = 0, line = 1, column = 1;
  bool operator==(const AlexPosn&) const = default;
};

constexpr int alex_tab_size = 8;

// The position after reading one character (tabs jump to the next stop of 8).
AlexPosn alexMove(const AlexPosn& p, char c);
// "at line L, col C".
std::string prettyAlexPosn(const AlexPosn& p);

// The token constructors, in declaration order.
enum class Tok {
  TAt, TPlus, TQuestion, TAssign, TTilde, TNL, TComma, TAngleL, TAngleR, TRewrite,
  TSemiColon, TWd, TUpper, TSqL, TSqR, TCurL, TCurR, TEq, TBSlash, TAMP,
  TLongArrow, TLonglongArrow, TArrow, TDArrow, TDLongArrow, TBind, TColon, TDot,
  TParL, TParR, TTimes, TComp, TDiv, TFUN, TVAR, TRULES, TCOMMENT
};

// Token = TAt | ... | TWd String | TUpper String | ... | TDiv AlexPosn | ...
// Only TWd and TUpper use text, only TDiv uses pos; the others keep the defaults.
// The text is a view into the scanned text (or a literal), which outlives the
// token: tokens pass through the reader's layers without copying words.
struct Token {
  Tok kind = Tok::TAt;
  std::string_view text;
  AlexPosn pos;
  bool operator==(const Token&) const = default;
};

Token mkTok(Tok k);              // a token without fields
Token mkWd(std::string_view w);     // TWd w, viewing w
Token mkUpper(std::string_view w);  // TUpper w, viewing w
Token mkDiv(AlexPosn p);         // TDiv p

// The constructor name of a kind ("TParL").
const char* tokName(Tok k);
// The text form used in syntax errors: TParL, TWd "f", TDiv (AlexPn 0 1 1).
std::string tokenText(const Token& t);
// "[" token texts separated by "," "]".
std::string tokensText(const std::vector<Token>& ts);

}  // namespace drim
