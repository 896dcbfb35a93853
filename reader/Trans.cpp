// The bracket filter of the rule-file path.
#include "reader/Trans.h"

namespace drim {

// Pulls from in_ until a token is given. Outside brackets, line breaks are skipped and the loop
// goes on. Inside, they pass through. inside_ holds across calls.
std::optional<Token> TransSource::next() {
  for (;;) {
    std::optional<Token> t = in_.next();
    if (!t) return t;
    if (!inside_) {
      if (t->kind == Tok::TNL) continue;
      if (t->kind == Tok::TSqL) inside_ = true;
      return t;
    }
    // The first "]" leaves the brackets whatever the nesting.
    if (t->kind == Tok::TArrow) return mkTok(Tok::TLonglongArrow);
    // Nesting is not counted. In "[ [ ] ->" the arrow after the first "]" is outside and stays
    // TArrow.
    if (t->kind == Tok::TSqR) inside_ = false;
    return t;
  }
}

namespace {

// The same rules as TransSource::next, applied to a whole vector. inside is the starting state.
std::vector<Token> filter(const std::vector<Token>& ts, bool inside) {
  std::vector<Token> out;
  for (const Token& t : ts) {
    if (!inside) {
      if (t.kind == Tok::TNL) continue;
      if (t.kind == Tok::TSqL) inside = true;
      out.push_back(t);
    } else if (t.kind == Tok::TArrow) {
      out.push_back(mkTok(Tok::TLonglongArrow));
    } else {
      if (t.kind == Tok::TSqR) inside = false;
      out.push_back(t);
    }
  }
  return out;
}

}  // namespace

std::vector<Token> trans(const std::vector<Token>& ts) { return filter(ts, false); }
std::vector<Token> inBr(const std::vector<Token>& ts) { return filter(ts, true); }

}  // namespace drim
