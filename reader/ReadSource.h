// A rule file's text prepared for the scanner, with what the reader's errors
// need to point into the text as written: FILE:LINE:COLUMN.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Types.h"

namespace drim {

// The word that replaces "!", "*", "+" or "/" ("bang", "xtimes", "xplus",
// "xdiv"); null for any other character.
const char* symbolWord(char c);

// One character replaced by a word: where the word stands in the output,
// where the character stood in the text.
struct Replaced {
  uint32_t begin, end, original;
};
// Appends text to out with "!", "*", "+" and "/" replaced by the words
// "bang", "xtimes", "xplus" and "xdiv", noting each replacement when asked.
void replaceSymInto(std::string_view text, std::string& out, std::vector<Replaced>* replaced);

class ReadSource {
 public:
  // The text cut at its comments and with "!", "*", "+", "/" replaced by
  // words. file is the name errors show; empty: errors show no place.
  ReadSource(std::string_view text, std::string_view file);
  const std::string& prepared() const { return prepared_; }
  // The offset in the text as written of an offset of the prepared text.
  size_t original(size_t prepared) const;
  SourceSpan original(SourceSpan prepared) const;
  // Whether any offset moved.
  bool shifted() const { return !shifts_.empty(); }
  // "FILE:LINE:COLUMN: what" for a prepared offset; empty without a file.
  std::string where(size_t prepared, std::string_view what) const;
  // The text as written of a span of the prepared text.
  std::string_view written(SourceSpan prepared) const;

 private:
  std::string_view text_, file_;
  std::string prepared_;
  std::vector<Replaced> shifts_;
};

// "'#'", "a byte-order mark (U+FEFF)", "'é' (U+00E9)", "the byte 0xE9": the
// character of the text at offset, as an error names it.
std::string characterAt(std::string_view text, size_t offset);

}  // namespace drim
