// The scanner: text to tokens on demand, longest match with rule priorities.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Types.h"
#include "reader/Token.h"

namespace drim {

class ReadSource;

// A lazy token stream over a text that outlives it and its tokens, which view
// their words in it; a lexical error is raised
// only when the token that would begin at the offending character is asked for.
class Lexer {
 public:
  // source, when given, is what text was prepared from: the lexical error
  // then also shows the place in the file as written.
  explicit Lexer(std::string_view text, const ReadSource* source = nullptr) : text_(text), source_(source) {}
  // The next token, none at the end of the text; throws the lexical error.
  std::optional<Token> next();
  // Position of the next unread character.
  const AlexPosn& position() const;
  // Where the token that next() gave last stands; at the end, the end of the text.
  SourceSpan at() const { return {static_cast<uint32_t>(begin_), static_cast<uint32_t>(at_)}; }

 private:
  void advance(size_t n) { at_ += n; }
  [[noreturn]] void lexicalError();
  std::string_view text_;
  const ReadSource* source_;
  size_t at_ = 0;
  size_t begin_ = 0;  // of the last token
  // Lines and columns are counted only when asked for (errors), up to at_.
  mutable size_t posAt_ = 0;
  mutable AlexPosn pos_;
};

// Every token of the text in order, or the first lexical error; the tokens view the text.
std::vector<Token> alexScanTokens(std::string_view text);

}  // namespace drim
