// The terminal colours and the highlight in each log mode.
#include "model/Ansi.h"

#include "model/Types.h"

namespace drim {

namespace {
// The opening sequence of ansi'; Match has none.
const char* openSeq(Color c) {
  // Each colour gives its ANSI escape sequence; the combined colours chain two sequences.
  switch (c) {
    case Color::Reverse: return "\x1b[7m";
    case Color::Bold: return "\x1b[1m";
    case Color::Underline: return "\x1b[4m";
    case Color::Red: return "\x1b[31m";
    case Color::Green: return "\x1b[32m";
    case Color::GreenBold: return "\x1b[32m\x1b[1m";
    case Color::Blue: return "\x1b[34m";
    case Color::Match: return "";
    case Color::RedUnderline: return "\x1b[31m\x1b[4m";
    case Color::RedBold: return "\x1b[31m\x1b[1m";
    case Color::Magenta: return "\x1b[35m";
    case Color::Cyan: return "\x1b[36m";
  }
  // Reached only for a value outside the enumerators, which then opens nothing.
  return "";
}
const char* const kReset = "\x1b[0m";
}  // namespace

std::string ansi_(Color c, const std::string& s) {
  // Match text comes back untouched, without even the reset.
  if (c == Color::Match) return s;
  return openSeq(c) + s + kReset;
}

std::pair<std::string, std::string> ansiParts(LogMode logMode, Color c) {
  // Match is the highlight, the one colour shown in every mode: blue on the terminal, "\h{x}" in
  // TeX and "|x|" in plain text.
  if (c == Color::Match) {
    switch (logMode) {
      case LogMode::Terminal: return {openSeq(Color::Blue), kReset};
      case LogMode::TeX: return {"\\h{", "}"};
      case LogMode::Plain: return {"|", "|"};
    }
    throw Error("ansi: a log mode outside Terminal, TeX and Plain");
  }
  // Every other colour shows only on the terminal; in TeX and Plain the text is left bare.
  if (logMode == LogMode::Terminal) return {openSeq(c), kReset};
  return {"", ""};
}

std::string ansi(LogMode m, Color c, const std::string& s) {
  auto [open, close] = ansiParts(m, c);
  return open + s + close;
}

}  // namespace drim
