// The prepared text of a rule file and the way back to the text as written.
#include "reader/ReadSource.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "model/SourcePlace.h"
#include "reader/Parser.h"

namespace drim {

const char* symbolWord(char c) {
  switch (c) {
    case '!': return "bang";
    case '*': return "xtimes";
    case '+': return "xplus";
    case '/': return "xdiv";
    default: return nullptr;
  }
}

void replaceSymInto(std::string_view text, std::string& out, std::vector<Replaced>* replaced) {
  // The text between two replaced characters is copied in one piece. Each of
  // the four characters is looked for on its own, by the library's fast
  // search; most texts hold few of them or none.
  const char chars[] = {'!', '*', '+', '/'};
  size_t next[std::size(chars)];
  for (size_t k = 0; k < std::size(chars); ++k) next[k] = text.find(chars[k]);
  size_t from = 0;
  for (;;) {
    size_t* first = std::min_element(std::begin(next), std::end(next));
    const size_t i = *first;
    if (i == std::string_view::npos) break;
    out.append(text, from, i - from);
    const auto begin = static_cast<uint32_t>(out.size());
    out += symbolWord(text[i]);
    if (replaced) replaced->push_back({begin, static_cast<uint32_t>(out.size()), static_cast<uint32_t>(i)});
    from = i + 1;
    *first = text.find(text[i], from);
  }
  out.append(text, from, std::string_view::npos);
}

ReadSource::ReadSource(std::string_view text, std::string_view file) : text_(text), file_(file) {
  // Most files have no comment section: then the text goes on as it is.
  std::string cut;
  std::string_view from = text;
  if (text.find("(COMMENT") != std::string_view::npos) {
    cut = cutCOM(std::string(text));
    from = cut;
  }
  // Blanked and cut comments keep every offset: only the replaced words move them.
  prepared_.reserve(from.size());
  replaceSymInto(from, prepared_, &shifts_);
}

size_t ReadSource::original(size_t prepared) const {
  auto it = std::upper_bound(shifts_.begin(), shifts_.end(), prepared,
                             [](size_t p, const Replaced& s) { return p < s.begin; });
  if (it == shifts_.begin()) return prepared;
  const Replaced& s = *--it;
  // Inside a replacement word: the character it replaced.
  return prepared < s.end ? s.original : s.original + 1 + (prepared - s.end);
}

SourceSpan ReadSource::original(SourceSpan prepared) const {
  if (prepared.end <= prepared.begin) {
    const auto at = static_cast<uint32_t>(original(prepared.begin));
    return {at, at};
  }
  // The end is just past the last character: map that character.
  return {static_cast<uint32_t>(original(prepared.begin)), static_cast<uint32_t>(original(prepared.end - 1) + 1)};
}

std::string ReadSource::where(size_t prepared, std::string_view what) const {
  if (file_.empty()) return "";
  return locationLine(file_, text_, original(prepared), what);
}

std::string_view ReadSource::written(SourceSpan prepared) const {
  const SourceSpan at = original(prepared);
  return text_.substr(std::min<size_t>(at.begin, text_.size()), at.end - at.begin);
}

namespace {

std::string hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

// The code point of a UTF-8 sequence at text[i] and its length; 0 bytes when
// the sequence is not valid UTF-8.
std::pair<unsigned, size_t> decode(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned c = byte(i);
  size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (c >= 0xF5) n = 0;
  if (n == 0 || i + n > text.size()) return {c, 0};
  unsigned cp = c & (0xFF >> (n + 1));
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {c, 0};
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return {c, 0};
  return {cp, n};
}

}  // namespace

std::string characterAt(std::string_view text, size_t offset) {
  if (offset >= text.size()) return "end of file";
  const auto c = static_cast<unsigned char>(text[offset]);
  if (c >= 0x20 && c < 0x7F) return c == '\'' ? "character \"'\"" : std::string("character '") + char(c) + "'";
  if (c < 0x80) return "control character U+" + hex(c, 4);
  const auto [cp, n] = decode(text, offset);
  if (n == 0) return "byte 0x" + hex(c, 2) + " (not UTF-8 text)";
  if (cp == 0xFEFF) return "byte-order mark (U+FEFF): save the file without it";
  return "character '" + std::string(text.substr(offset, n)) + "' (U+" + hex(cp, 4) + "): only ASCII characters are read";
}

}  // namespace drim
