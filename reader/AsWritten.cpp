// The names of a rule file as written, before the reader's replacements.
#include "reader/AsWritten.h"

#include <algorithm>
#include <iterator>

#include "reader/Parser.h"
#include "reader/ReadSource.h"

namespace drim {

namespace {
// The replaced characters, and the letter that stands for each after the marker.
const char kChars[] = {'!', '*', '+', '/'};
const char kLetters[] = {'b', 't', 'p', 'd'};

// Each marker occurrence followed by its letter, replaced by pick(index).
template <class Pick>
std::string decode(const std::string& marker, const std::string& name, Pick pick) {
  std::string out;
  size_t from = 0;
  for (size_t at; (at = name.find(marker, from)) != std::string::npos;) {
    out.append(name, from, at - from);
    const size_t letter = at + marker.size();
    size_t k = 0;
    while (k < 4 && (letter >= name.size() || name[letter] != kLetters[k])) ++k;
    DRIM_ASSERT(k < 4, "a marker is followed by its letter");
    out += pick(k);
    from = letter + 1;
  }
  out.append(name, from, std::string::npos);
  return out;
}
}  // namespace

std::string MarkedSections::asWritten(const std::string& name) const {
  return decode(marker, name, [](size_t k) { return std::string(1, kChars[k]); });
}

std::string MarkedSections::renamed(const std::string& name) const {
  return decode(marker, name, [](size_t k) { return std::string(symbolWord(kChars[k])); });
}

std::optional<MarkedSections> parseTrsMarked(const std::string& text) {
  // Removing comments adds no character: a text without the four is done
  // with at once, without copying it.
  if (std::none_of(std::begin(kChars), std::end(kChars),
                   [&](char c) { return text.find(c) != std::string::npos; }))
    return std::nullopt;
  const std::string cut = cutCOM(text);
  if (cut.find_first_of("!*+/") == std::string::npos) return std::nullopt;
  // Lower-case letters and a digit, like the words they stand for, so the
  // scanner splits the text as it splits the replaced one. No proper prefix
  // of a marker is also its suffix, so an occurrence in a name is always one
  // put there; the text itself holds none.
  std::string marker;
  for (int i = 0;; ++i) {
    marker = "qzx" + std::to_string(i) + "j";
    if (cut.find(marker) == std::string::npos) break;
  }
  std::string marked;
  marked.reserve(cut.size() + cut.size() / 8);
  for (char c : cut) {
    size_t k = 0;
    while (k < 4 && c != kChars[k]) ++k;
    if (k < 4) {
      marked += marker;
      marked += kLetters[k];
    } else {
      marked += c;
    }
  }
  return MarkedSections{parseTrs(marked), marker};
}

}  // namespace drim
