// Quoting of strings with the escapes of the constructor text.
#include "reader/Quote.h"

namespace drim {

namespace {

// Decodes one UTF-8 character at s[i]; an invalid byte stands for itself.
unsigned decodeAt(const std::string& s, size_t& i) {
  // Reads the character at s[i] and moves i past it. A lead byte 0xF0–0xF7 asks for four bytes,
  // any other byte from 0xE0 for three, and from 0xC0 for two. For "é", C3 A9: the mask keeps
  // 0x03, then (0x03 << 6) | 0x29 gives 0xE9, which is 233.
  unsigned char c = s[i];
  int len = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  // ASCII, or a sequence cut off by the end of the string, gives the single byte and moves one
  // place.
  if (c < 0x80 || len == 1 || i + len > s.size()) return s[i++] & 0xFFu;
  unsigned cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char d = s[i + k];
    if ((d & 0xC0) != 0x80) return s[i++] & 0xFFu;
    cp = (cp << 6) | (d & 0x3F);
  }
  i += len;
  return cp;
}

}  // namespace

void appendQuoted(std::string& out, const std::string& s) {
  // The escape names of code points 0 to 31, indexed by the code point.
  static const char* const ctrl[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",
                                     "b",   "t",   "n",   "v",   "f",   "r",   "SO",  "SI",
                                     "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                     "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    unsigned c = decodeAt(s, i);
    bool nextDigit = i < s.size() && s[i] >= '0' && s[i] <= '9';
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else if (c < 32) {
      out += '\\';
      out += ctrl[c];
      // "\SO" followed by 'H' would read back as "\SOH", so "\&" separates them.
      if (c == 14 && i < s.size() && s[i] == 'H') out += "\\&";
    } else if (c == 127) {
      out += "\\DEL";
    } else {
      // Everything from 128 is written as a decimal escape. When a digit follows, "\&" ends the
      // number, so "é1" becomes "\233\&1".
      out += '\\' + std::to_string(c);
      if (nextDigit) out += "\\&";
    }
  }
  out += '"';
}

}  // namespace drim
