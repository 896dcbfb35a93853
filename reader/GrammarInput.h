// What the generated parser works with: its token input, the values of its
// non-terminals with their nesting depth, and the builders of those values.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/Types.h"
#include "reader/Trans.h"

namespace drim::grammar {

// The start symbols; each is announced to the parser by its own start token.
enum class Start { Trs };

// The parser's input: the start token, then the tokens of the source. The
// last token handed out is kept, since a syntax error is reported from it.
struct Input {
  Input(Start s, TokenSource& src) : start(s), source(src) {}
  Start start;
  TokenSource& source;
  bool startSent = false;
  std::optional<Token> last;  // none: the end of the tokens
  int open = 0;               // brackets opened and not yet closed
  RDecls result;
};

// A term or type with the depth of its value, so that nesting is bounded
// while it is built (deep values would overflow the stack later on).
struct PTm { RTm t; int d = 0; };
struct PTy { Ty t; int d = 0; };
struct PTys { Tys v; int d = 0; };  // in reverse order

// Ends the run when a value gets deeper than the reader allows.
int checkDepth(int d);

template <class T>
std::vector<T> reversed(std::vector<T> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

PTm lam(std::vector<Name> xs, const PTm& body);
PTm app(const PTm& s, const PTm& t);
PTm seq(const PTm& head, const PTm& rest);
PTys cons(PTy t, PTys ts);
PTy tyCon(std::string c, PTys args);
PTy arrow(PTys args, const PTy& result);

}  // namespace drim::grammar
