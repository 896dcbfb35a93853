// Tokens, positions and their text form.
#include "reader/Token.h"

#include "model/CtorText.h"

namespace drim {

AlexPosn alexMove(const AlexPosn& p, char c) {
  switch (c) {
    case '\t':
      // The column jumps to the next stop after a multiple of 8. From column 5, (5 + 7) / 8 * 8 +
      // 1 gives 9. From 9 it gives 17.
      return {p.offset + 1, p.line, (p.column + alex_tab_size - 1) / alex_tab_size * alex_tab_size + 1};
    case '\n':
      // A line break starts the next line at column 1. A '\r' takes the default case and counts as
      // one column on the same line.
      return {p.offset + 1, p.line + 1, 1};
    default:
      return {p.offset + 1, p.line, p.column + 1};
  }
}

std::string prettyAlexPosn(const AlexPosn& p) {
  return "at line " + std::to_string(p.line) + ", col " + std::to_string(p.column);
}

// The text and position keep their defaults, so tokens of the same kind compare equal.
Token mkTok(Tok k) { return Token{k, {}, {}}; }
// Only the view is stored, so the text behind w must outlive the token.
Token mkWd(std::string_view w) { return Token{Tok::TWd, w, {}}; }
Token mkUpper(std::string_view w) { return Token{Tok::TUpper, w, {}}; }
Token mkDiv(AlexPosn p) { return Token{Tok::TDiv, {}, p}; }

const char* tokName(Tok k) {
  static const char* const names[] = {
      "TAt", "TPlus", "TQuestion", "TAssign", "TTilde", "TNL", "TComma", "TAngleL",
      "TAngleR", "TRewrite", "TSemiColon", "TWd", "TUpper", "TSqL", "TSqR", "TCurL",
      "TCurR", "TEq", "TBSlash", "TAMP", "TLongArrow", "TLonglongArrow", "TArrow",
      "TDArrow", "TDLongArrow", "TBind", "TColon", "TDot", "TParL", "TParR", "TTimes",
      "TComp", "TDiv", "TFUN", "TVAR", "TRULES", "TCOMMENT"};
  // The names stand in the order of the enum and are indexed by its value. A new kind needs its
  // name at the same place in this list.
  return names[static_cast<int>(k)];
}

namespace {

void appendToken(std::string& out, const Token& t) {
  out += tokName(t.kind);
  // Only TWd and TUpper show their word, which ctorText writes after a space. TDiv shows its
  // position as AlexPn offset line column.
  if (t.kind == Tok::TWd || t.kind == Tok::TUpper) {
    out += ' ';
    ctorText(out, 11, std::string(t.text));
  } else if (t.kind == Tok::TDiv) {
    out += " (AlexPn " + std::to_string(t.pos.offset) + ' ' + std::to_string(t.pos.line) + ' ' +
           std::to_string(t.pos.column) + ')';
  }
}

}  // namespace

std::string tokenText(const Token& t) {
  std::string out;
  appendToken(out, t);
  return out;
}

std::string tokensText(const std::vector<Token>& ts) {
  std::string out = "[";
  for (size_t i = 0; i < ts.size(); ++i) {
    // Tokens are joined by a bare comma, as in "[TParR,TWd \"x\"]".
    if (i) out += ',';
    appendToken(out, ts[i]);
  }
  out += ']';
  return out;
}

}  // namespace drim
