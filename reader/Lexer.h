// The scanner: text to tokens on demand, longest match with rule priorities.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/Token.h"

namespace drim {

// A lazy token stream over a text that outlives it and its tokens, which view
// their words in it; a lexical error is raised
// only when the token that would begin at the offending character is asked for.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}
  // The next token, none at the end of the text; throws the lexical error.
  std::optional<Token> next();
  // Position of the next unread character.
  const AlexPosn& position() const;

 private:
  void advance(size_t n) { at_ += n; }
  std::string_view text_;
  size_t at_ = 0;
  // Lines and columns are counted only when asked for (errors), up to at_.
  mutable size_t posAt_ = 0;
  mutable AlexPosn pos_;
};

// Every token of the text in order, or the first lexical error; the tokens view the text.
std::vector<Token> alexScanTokens(std::string_view text);

}  // namespace drim
