// Places in a file's text, and the lines that point at them on standard
// error: "FILE:LINE:COLUMN: what", as editors and compilers write them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/Types.h"

namespace drim {

// Line and column (both from 1) of a byte offset of a text: a tab moves to
// the next stop of 8, a character above 127 counts once.
struct LineColumn {
  int line = 1, column = 1;
  bool operator==(const LineColumn&) const = default;
};
LineColumn lineColumn(std::string_view text, size_t offset);

// "FILE:LINE:COLUMN: what" for the byte offset of the file's text.
std::string locationLine(std::string_view file, std::string_view text, size_t offset, std::string_view what);

// The rule's text as written, on one line: each run of blanks and line
// breaks becomes one blank.
std::string writtenRule(std::string_view text, SourceSpan at);

// "FILE:LINE:COLUMN: rule N: TEXT", the rule as written in text; without
// place (text is a conversion of the file, not the file) "FILE: rule N: TEXT".
std::string ruleLocation(std::string_view file, std::string_view text, SourceSpan at, size_t number,
                         bool place = true);

}  // namespace drim
