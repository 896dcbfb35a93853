// The scanner: character classes, longest match, rule priorities.
#include "reader/Lexer.h"

#include <array>
#include <cstdint>

#include "model/Types.h"
#include "reader/ReadSource.h"

namespace drim {

namespace {

// Class bits of each byte; no byte above 127 belongs to any class.
enum : uint8_t { Blank = 1, LowerStart = 2, LowerCont = 4, UpperCont = 8, DigitCont = 16 };

// Builds the class table at compile time.
constexpr std::array<uint8_t, 256> makeClasses() {
  std::array<uint8_t, 256> t{};
  for (unsigned char c : std::string_view(" \t\v\f")) t[c] |= Blank;
  for (unsigned char c : std::string_view("%_-")) t[c] |= LowerStart;
  for (int c = 'a'; c <= 'z'; ++c) t[c] |= LowerStart;
  // Continuation classes differ: '+' continues only words that start lower-case, and '*' continues
  // lower-case and upper-case words but not digit words. So "a+b" is one word, while "A+b" stops
  // before '+'.
  auto conts = [&](unsigned char c) {
    t[c] |= LowerCont;
    if (c != '+') t[c] |= UpperCont;
    if (c != '+' && c != '*') t[c] |= DigitCont;
  };
  for (unsigned char c : std::string_view("!%'*+-/_")) conts(c);
  for (int c = '0'; c <= '9'; ++c) conts(static_cast<unsigned char>(c));
  for (int c = 'A'; c <= 'Z'; ++c) conts(static_cast<unsigned char>(c));
  for (int c = 'a'; c <= 'z'; ++c) conts(static_cast<unsigned char>(c));
  return t;
}

constexpr std::array<uint8_t, 256> kClass = makeClasses();

// The unsigned cast maps bytes above 127 to entries 128 to 255, which have no class.
bool is(char c, uint8_t cls) { return kClass[static_cast<unsigned char>(c)] & cls; }

// Characters that are a token alone whatever follows them.
std::optional<Tok> punctuation(char c) {
  switch (c) {
    case '(': return Tok::TParL;
    case ')': return Tok::TParR;
    case '@': return Tok::TAt;
    case '+': return Tok::TPlus;
    case '*': return Tok::TTimes;
    case '?': return Tok::TQuestion;
    case '[': return Tok::TSqL;
    case ']': return Tok::TSqR;
    case '{': return Tok::TCurL;
    case '}': return Tok::TCurR;
    case '\\': return Tok::TBSlash;
    case '&': return Tok::TAMP;
    case ';': return Tok::TSemiColon;
    case '.': return Tok::TDot;
    case ',': return Tok::TComma;
    case '~': return Tok::TTilde;
    default: return std::nullopt;
  }
}

}  // namespace

// Advances the cached line and column from the last asked-for offset to at_. Repeated calls only
// walk the characters read since then.
const AlexPosn& Lexer::position() const {
  for (; posAt_ < at_; ++posAt_) pos_ = alexMove(pos_, text_[posAt_]);
  return pos_;
}

std::optional<Token> Lexer::next() {
  const size_t n = text_.size();
  while (at_ < n && is(text_[at_], Blank)) advance(1);
  // Set after the blanks, so at() spans only the token; at the end of the text it is empty.
  begin_ = at_;
  if (at_ >= n) return std::nullopt;
  const std::string_view rest = text_.substr(at_);
  const char c = rest[0];
  auto single = [&](Tok k) {
    advance(1);
    return mkTok(k);
  };
  auto prefixed = [&](std::string_view p) { return rest.substr(0, p.size()) == p; };
  auto word = [&](uint8_t cont) {
    size_t len = 1;
    while (len < rest.size() && is(rest[len], cont)) ++len;
    return len;
  };
  auto take = [&](size_t len) {
    const std::string_view w = rest.substr(0, len);
    advance(len);
    return w;
  };

  // "\r\n" gives two newline tokens.
  if (c == '\n' || c == '\r') return single(Tok::TNL);
  if (c >= '0' && c <= '9') return mkWd(take(word(DigitCont)));
  if (c >= 'A' && c <= 'Z') {
    // An upper-case word that merely starts with a keyword, such as FUNX, stays an upper-case
    // word.
    const std::string_view w = take(word(UpperCont));
    // A keyword wins only when it is the whole word (same length, higher priority).
    if (w == "FUN") return mkTok(Tok::TFUN);
    if (w == "VAR") return mkTok(Tok::TVAR);
    if (w == "RULES") return mkTok(Tok::TRULES);
    if (w == "COMMENT") return mkTok(Tok::TCOMMENT);
    return mkUpper(w);
  }
  if (is(c, LowerStart)) {
    size_t len = word(LowerCont);
    // The dash word stops at '>'. So "->" (word length 1) and "-->" (word length 2) become arrows,
    // while "--a" stays a word.
    if (c == '-') {
      // An arrow beats the dash word only when it is strictly longer.
      std::pair<std::string_view, Tok> arrows[] = {
          {"--->", Tok::TLonglongArrow}, {"-->", Tok::TLongArrow}, {"->", Tok::TArrow}};
      for (auto& [a, k] : arrows)
        if (prefixed(a) && a.size() > len) {
          advance(a.size());
          return mkTok(k);
        }
    }
    return mkWd(take(len));
  }
  // '+' and '*' get here only when a token starts with them; inside a word they were already
  // taken.
  if (std::optional<Tok> k = punctuation(c)) return single(*k);
  switch (c) {
    case '<':
      if (prefixed("<>")) { advance(2); return mkTok(Tok::TComp); }
      return single(Tok::TAngleL);
    case ':':
      if (prefixed(":=")) { advance(2); return mkTok(Tok::TAssign); }
      return single(Tok::TColon);
    case '=':
      if (prefixed("==>")) { advance(3); return mkTok(Tok::TDLongArrow); }
      if (prefixed("=>")) { advance(2); return mkTok(Tok::TDArrow); }
      return single(Tok::TEq);
    case '>':
      if (prefixed(">>=")) { advance(3); return mkTok(Tok::TBind); }
      return single(Tok::TAngleR);
    default:
      break;
  }
  // Any other character is a lexical error.
  lexicalError();
}

// The message gives the line and column. When the source is known, it also shows the place in the
// file as written.
void Lexer::lexicalError() {
  const AlexPosn& p = position();
  std::string message = "lexical error at line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
  throw ReadError(message, source_ ? source_->where(at_, "unexpected " + characterAt(text_, at_)) : "");
}

// A lexical error thrown by next() ends the scan with no tokens returned.
std::vector<Token> alexScanTokens(std::string_view text) {
  Lexer lx(text);
  std::vector<Token> out;
  while (auto t = lx.next()) out.push_back(std::move(*t));
  return out;
}

}  // namespace drim
