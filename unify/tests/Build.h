// Short builders of lambda-terms for the unifier's tests.
#pragma once

#include <initializer_list>
#include <string>

#include "model/CtorText.h"
#include "model/Types.h"

namespace drim::test {

inline Term W(const std::string& m) { return mkW(m); }
inline Term O(const std::string& x) { return mkO(x); }
inline Term C(const std::string& c) { return mkC(c); }

// h applied to the arguments, left-nested.
inline Term A(Term h, std::initializer_list<Term> args) {
  for (const auto& a : args) h = mkApp(h, a);
  return h;
}
inline Term L(const std::string& x, Term body) { return mkLam(x, body); }

template <class T>
std::string text(const T& v) {
  std::string out;
  ctorText(out, 0, v);
  return out;
}

}  // namespace drim::test
