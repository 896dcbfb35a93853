// The rule-file reader: preparation of the text, parsing, syntax errors.
#include "reader/Parser.h"

#include <string_view>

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

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

// A character that, after "FUN" and the like, makes the keyword part of a longer word.
bool wordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!%'*+-/_").find(c) != std::string_view::npos;
}

// Index just past the ")" that closes the "(" at open; none when the text ends first.
std::optional<size_t> closingParen(const std::string& s, size_t open) {
  size_t depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == '(') {
      ++depth;
    } else if (s[i] == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return std::nullopt;
}

// Whether, after blanks, a section starts at i: "(" and a section keyword.
bool sectionFollows(const std::string& s, size_t i) {
  auto skipBlanks = [&] {
    while (i < s.size() && blank(s[i])) ++i;
  };
  skipBlanks();
  if (i == s.size() || s[i] != '(') return false;
  ++i;
  skipBlanks();
  for (std::string_view kw : {"FUN", "VAR", "RULES", "COMMENT"}) {
    const size_t end = i + kw.size();
    if (s.compare(i, kw.size(), kw) == 0 && (end == s.size() || !wordChar(s[end]))) return true;
  }
  return false;
}

}  // namespace

std::string cutCOM(const std::string& text) {
  static const std::string kComment = "(COMMENT";
  std::string out = text;
  for (size_t i = out.find(kComment); i != std::string::npos; i = out.find(kComment, i)) {
    // A comment that closes the file may hold any text: everything from it on is dropped.
    std::optional<size_t> end = closingParen(out, i);
    if (!end || !sectionFollows(out, *end)) return out.substr(0, i);
    // Sections follow: blank the comment alone, keeping its line breaks and tabs so
    // that the lines and columns of later errors stay those of the file.
    for (size_t k = i; k < *end; ++k)
      if (out[k] != '\n' && out[k] != '\r' && out[k] != '\t') out[k] = ' ';
    i = *end;
  }
  return out;
}

std::string replaceSym(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // The text between two replaced characters is copied in one piece.
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* word = nullptr;
    switch (text[i]) {
      case '!': word = "bang"; break;
      case '*': word = "xtimes"; break;
      case '+': word = "xplus"; break;
      case '/': word = "xdiv"; break;
      default: continue;
    }
    out.append(text, from, i - from);
    out += word;
    from = i + 1;
  }
  out.append(text, from, std::string::npos);
  return out;
}

void parseError(const std::vector<Token>& rest) {
  if (rest.empty()) throw Error("Happy Parse error at EOF");
  std::vector<Token> after(rest.begin() + 1,
                           rest.begin() + std::min(rest.size(), kErrorContext + 1));
  throw Error("Happy Parse error: " + tokenText(rest[0]) + " " + tokensText(after));
}

RDecls parseTrs(const std::string& text) {
  // Most files have no comment section: then the text goes on as it is.
  const std::string prepared =
      text.find("(COMMENT") == std::string::npos ? replaceSym(text) : replaceSym(cutCOM(text));
  Lexer lexer(prepared);
  LexerSource scanned(lexer);
  TransSource filtered(scanned);
  return std::get<RDecls>(grammar::runGrammar(grammar::Start::Trs, filtered));
}

}  // namespace drim
