// The names of a rule file as written, before "!", "*", "+" and "/" become words.
#pragma once

#include <optional>
#include <string>

#include "model/Types.h"

namespace drim {

// The file's sections with each of the four characters kept apart: a name
// holds the marker followed by one letter where the character stood.
struct MarkedSections {
  RDecls sections;
  std::string marker;
  std::string asWritten(const std::string& name) const;  // the characters back
  std::string renamed(const std::string& name) const;    // the words of replaceSym
};

// None when the text holds none of the four characters (before its comments):
// then the names as written are the names parseTrs gives.
std::optional<MarkedSections> parseTrsMarked(const std::string& text);

}  // namespace drim
