// Places in a file's text and the lines that point at them.
#include "model/SourcePlace.h"

namespace drim {

LineColumn lineColumn(std::string_view text, size_t offset) {
  LineColumn p;
  // An offset past the end counts to the end of the text.
  const size_t end = offset < text.size() ? offset : text.size();
  for (size_t i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++p.line;
      p.column = 1;
    } else if (c == '\t') {
      // The column moves to the next tab stop: 1 or 3 goes to 9, and 9 goes to 17.
      p.column = (p.column + 7) / 8 * 8 + 1;
    } else if ((c & 0xC0) != 0x80) {  // a UTF-8 continuation byte adds nothing
      ++p.column;
    }
  }
  return p;
}

std::string locationLine(std::string_view file, std::string_view text, size_t offset, std::string_view what) {
  const LineColumn p = lineColumn(text, offset);
  std::string out(file);
  out += ':' + std::to_string(p.line) + ':' + std::to_string(p.column) + ": ";
  out += what;
  return out;
}

std::string writtenRule(std::string_view text, SourceSpan at) {
  std::string out;
  bool blank = false;
  // Scanning stops at the span's end or the text's end, whichever comes first.
  for (size_t i = at.begin; i < at.end && i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      blank = true;
      continue;
    }
    // A blank is written only before a following character, so leading and trailing blanks are
    // dropped.
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string ruleLocation(std::string_view file, std::string_view text, SourceSpan at, size_t number,
                         bool place) {
  const std::string rule = "rule " + std::to_string(number) + ": " + writtenRule(text, at);
  // Without place the line gives no line or column.
  if (!place) return std::string(file) + ": " + rule;
  return locationLine(file, text, at.begin, rule);
}

}  // namespace drim
