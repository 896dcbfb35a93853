// The rule-file reader: preparation of the text, parsing, syntax errors.
#include "reader/Parser.h"

#include <algorithm>
#include <string_view>

#include "Grammar.hpp"
#include "reader/GrammarInput.h"
#include "reader/Lexer.h"
#include "reader/ReadSource.h"
#include "reader/Trans.h"

namespace drim {

namespace {

// At most this many tokens after the offending one are quoted in a syntax error.
constexpr size_t kErrorContext = 10;

std::string parseErrorText(const std::vector<Token>& rest) {
  if (rest.empty()) return "Happy Parse error at EOF";
  std::vector<Token> after(rest.begin() + 1, rest.begin() + std::min(rest.size(), kErrorContext + 1));
  return "Happy Parse error: " + tokenText(rest[0]) + " " + tokensText(after);
}

// A token as the file shows it.
std::string shown(Tok k) {
  switch (k) {
    case Tok::TWd:
    case Tok::TUpper: return "a name";
    case Tok::TNL: return "a line break";
    case Tok::TParL: return "'('";
    case Tok::TParR: return "')'";
    case Tok::TSqL: return "'['";
    case Tok::TSqR: return "']'";
    case Tok::TComma: return "','";
    case Tok::TColon: return "':'";
    case Tok::TDot: return "'.'";
    case Tok::TBSlash: return "'\\'";
    case Tok::TArrow:
    case Tok::TLonglongArrow: return "'->'";  // the arrow inside brackets is written "->"
    case Tok::TLongArrow: return "'-->'";
    case Tok::TFUN: return "FUN";
    case Tok::TVAR: return "VAR";
    case Tok::TRULES: return "RULES";
    case Tok::TCOMMENT: return "COMMENT";
    default: return std::string("'") + tokName(k) + "'";
  }
}

// "a, b or c".
std::string either(const std::vector<std::string>& xs) {
  std::string out;
  for (size_t i = 0; i < xs.size(); ++i) {
    if (i) out += i + 1 == xs.size() ? " or " : ", ";
    out += xs[i];
  }
  return out;
}

// What the reader met where it stopped and, where the grammar knows, what
// it expected there.
std::string stopText(const grammar::Input& in, const ReadSource& source) {
  std::string met = "end of file";
  if (in.last) {
    if (in.last->kind == Tok::TNL) {
      met = "line break";
    } else {
      std::string_view w = source.written(in.lastAt);
      met = "'" + std::string(w.substr(0, 40)) + (w.size() > 40 ? "...'" : "'");
    }
  }
  std::string out = "unexpected " + met;
  // A rule's right side runs on into the next rule when the comma between them is missing.
  auto expects = [&](Tok k) { return std::find(in.expected.begin(), in.expected.end(), k) != in.expected.end(); };
  if (in.last && in.last->kind == Tok::TArrow && in.section == Tok::TRULES && in.open == in.sectionOpen &&
      expects(Tok::TComma) && expects(Tok::TParR))
    return out + ": expected ',' or ')' between rules";
  std::vector<Tok> rest = in.expected;
  std::vector<std::string> wanted;
  auto take = [&](std::initializer_list<Tok> starts, std::initializer_list<Tok> also, const char* what) {
    for (Tok k : starts)
      if (!expects(k)) return;
    std::erase_if(rest, [&](Tok k) {
      return std::find(starts.begin(), starts.end(), k) != starts.end() ||
             std::find(also.begin(), also.end(), k) != also.end();
    });
    wanted.push_back(what);
  };
  take({Tok::TWd, Tok::TBSlash, Tok::TParL}, {Tok::TUpper}, "a term");
  take({Tok::TWd, Tok::TParL, Tok::TSqL}, {Tok::TUpper, Tok::TArrow}, "a type");
  // Inside square brackets, the "]" that ended them included.
  if (in.square || (in.last && in.last->kind == Tok::TSqR)) take({Tok::TWd, Tok::TParL}, {Tok::TUpper}, "a type");
  for (Tok k : rest) {
    std::string s = shown(k);
    if (std::find(wanted.begin(), wanted.end(), s) == wanted.end()) wanted.push_back(std::move(s));
  }
  if (in.expectsEnd) wanted.push_back("end of file");
  if (!wanted.empty()) out += ": expected " + either(wanted);
  if (in.last && in.last->kind == Tok::TNL) out += " (a type in square brackets stays on one line)";
  return out;
}

}  // namespace

grammar::Value grammar::runGrammar(Start start, TokenSource& src, const ReadSource* source) {
  Input in(start, src);
  GrammarParser parser(in);
  if (parser.parse() == 0) return std::move(in.result);
  // Where reading stopped, told before the following tokens are read.
  const std::string where = source ? source->where(in.lastAt.begin, stopText(in, *source)) : "";
  if (!in.last) throw ReadError(parseErrorText({}), where);
  // Collecting the following tokens may meet a lexical error, which then wins.
  std::vector<Token> rest{*in.last};
  while (rest.size() <= kErrorContext) {
    std::optional<Token> t = src.next();
    if (!t) break;
    rest.push_back(std::move(*t));
  }
  throw ReadError(parseErrorText(rest), where);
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
  replaceSymInto(text, out, nullptr);
  return out;
}

void parseError(const std::vector<Token>& rest) { throw Error(parseErrorText(rest)); }

RDecls parseTrs(const std::string& text) { return parseTrs(text, ""); }

RDecls parseTrs(const std::string& text, std::string_view file) {
  const ReadSource source(text, file);
  Lexer lexer(source.prepared(), &source);
  LexerSource scanned(lexer);
  TransSource filtered(scanned);
  RDecls sections = std::get<RDecls>(grammar::runGrammar(grammar::Start::Trs, filtered, &source));
  // Each rule's place in the text as written.
  if (source.shifted())
    for (RDecl& d : sections)
      if (auto* rs = std::get_if<RRules>(&d))
        for (RRule& r : rs->rules) r.at = source.original(r.at);
  return sections;
}

}  // namespace drim
