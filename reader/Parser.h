// The rule-file reader: text to file sections, or the reader's errors.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Types.h"
#include "reader/Token.h"

namespace drim {

// cutCOM, replaceSym, scanner, trans and the rule-file grammar.
RDecls parseTrs(const std::string& text);
// The same for the text of a file: an error (a ReadError) also shows where
// in the file reading stopped, and each rule keeps its place in the text.
RDecls parseTrs(const std::string& text, std::string_view file);

// The text prepared for scanning: a "(COMMENT" section whose parentheses close and
// that is followed by another section is blanked; at any other "(COMMENT" the text
// is cut (the whole text without one).
std::string cutCOM(const std::string& text);
// "!" -> "bang", "*" -> "xtimes", "+" -> "xplus", "/" -> "xdiv".
std::string replaceSym(const std::string& text);
// Index of the first occurrence of pat in s, none without one.
std::optional<size_t> findstr(const std::string& pat, const std::string& s);
// The syntax error for the remaining tokens (offending one first); empty: at EOF.
[[noreturn]] void parseError(const std::vector<Token>& rest);

}  // namespace drim
