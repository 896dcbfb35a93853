// The rule-file reader: preparation of the text, parsing, syntax errors.
#include "reader/Parser.h"

#include "Grammar.hpp"
#include "reader/GrammarInput.h"
#include "reader/Lexer.h"
#include "reader/Trans.h"

namespace drim {

namespace {

// At most this many tokens after the offending one are quoted in a syntax error.
constexpr size_t kErrorContext = 10;

}  // namespace

grammar::Value grammar::runGrammar(Start start, TokenSource& src) {
  Input in(start, src);
  GrammarParser parser(in);
  if (parser.parse() == 0) return std::move(in.result);
  if (!in.last) parseError({});
  // Collecting the following tokens may meet a lexical error, which then wins.
  std::vector<Token> rest{*in.last};
  while (rest.size() <= kErrorContext) {
    std::optional<Token> t = src.next();
    if (!t) break;
    rest.push_back(std::move(*t));
  }
  parseError(rest);
}

std::optional<size_t> findstr(const std::string& pat, const std::string& s) {
  size_t i = s.find(pat);
  if (i == std::string::npos) return std::nullopt;
  return i;
}

std::string cutCOM(const std::string& text) {
  std::optional<size_t> i = findstr("(COMMENT", text);
  return i ? text.substr(0, *i) : text;
}

std::string replaceSym(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '!': out += "bang"; break;
      case '*': out += "xtimes"; break;
      case '+': out += "xplus"; break;
      case '/': out += "xdiv"; break;
      default: out += c;
    }
  }
  return out;
}

void parseError(const std::vector<Token>& rest) {
  if (rest.empty()) throw Error("Happy Parse error at EOF");
  std::vector<Token> after(rest.begin() + 1,
                           rest.begin() + std::min(rest.size(), kErrorContext + 1));
  throw Error("Happy Parse error: " + tokenText(rest[0]) + " " + tokensText(after));
}

RDecls parseTrs(const std::string& text) {
  const std::string prepared = replaceSym(cutCOM(text));
  Lexer lexer(prepared);
  LexerSource scanned(lexer);
  TransSource filtered(scanned);
  return std::get<RDecls>(grammar::runGrammar(grammar::Start::Trs, filtered));
}

}  // namespace drim
