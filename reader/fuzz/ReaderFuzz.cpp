// libFuzzer target of the reader: any byte sequence must end in sections or
// in one of the reader's messages, and the scanner must agree with itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/Types.h"
#include "reader/Lexer.h"
#include "reader/Parser.h"

namespace {

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Every token scanned alone from the text it came from gives itself back.
void checkScanner(const std::string& text) {
  drim::Lexer lx(text);
  for (;;) {
    std::optional<drim::Token> t;
    size_t before = static_cast<size_t>(lx.position().offset);
    try {
      t = lx.next();
    } catch (const drim::Error&) {
      return;
    }
    if (!t) return;
    size_t after = static_cast<size_t>(lx.position().offset);
    std::string piece = text.substr(before, after - before);
    size_t lead = piece.find_first_not_of(" \t\v\f");
    const std::string alone = piece.substr(lead);  // the tokens view it
    std::vector<drim::Token> again = drim::alexScanTokens(alone);
    if (again.size() != 1 || !(again[0] == *t)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkScanner(text);
  try {
    drim::parseTrs(text);
  } catch (const drim::Error& e) {
    const std::string m = e.what();
    if (!startsWith(m, "lexical error at line ") && !startsWith(m, "Happy Parse error: ") &&
        m != "Happy Parse error at EOF" && !startsWith(m, "rule file nested too deeply"))
      std::abort();
  }
  return 0;
}
