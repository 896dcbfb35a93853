// The line-break filter between scanner and rule-file grammar: line breaks
// go outside square brackets, and "->" inside them becomes "--->".
#pragma once

#include <optional>
#include <vector>

#include "reader/Lexer.h"
#include "reader/Token.h"

namespace drim {

// A source of tokens pulled one at a time by the parser.
class TokenSource {
 public:
  virtual ~TokenSource() = default;
  virtual std::optional<Token> next() = 0;  // none at the end
  // Where the token that next() gave last stands in the scanned text; after
  // the end, the empty span at the end of the text.
  virtual SourceSpan at() const = 0;
};

// The scanner's tokens as they are.
class LexerSource : public TokenSource {
 public:
  explicit LexerSource(Lexer& lx) : lx_(lx) {}
  std::optional<Token> next() override { return lx_.next(); }
  SourceSpan at() const override { return lx_.at(); }

 private:
  Lexer& lx_;
};

// The scanner's tokens through the bracket filter, lazily.
class TransSource : public TokenSource {
 public:
  explicit TransSource(TokenSource& in) : in_(in) {}
  std::optional<Token> next() override;
  // A dropped line break is never the last token given: the span is the scanner's.
  SourceSpan at() const override { return in_.at(); }

 private:
  TokenSource& in_;
  bool inside_ = false;
};

// The filter over a whole sequence, starting outside brackets.
std::vector<Token> trans(const std::vector<Token>& ts);
// The filter over a whole sequence, starting inside brackets.
std::vector<Token> inBr(const std::vector<Token>& ts);

}  // namespace drim
