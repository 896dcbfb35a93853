// Constructor text: the generic text form of every core value, quoting
// constructor names with fixed precedences; error messages report values in it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Types.h"

namespace drim {

// Each overload appends the value's text at context precedence prec (0..11).
// The text forms of OVL and CP are the critical-pair pictures; they live with
// the pictures and join these overloads through argument-dependent lookup.
void ctorText(std::string& out, int prec, const std::string& s);  // quoted, with escapes
void ctorText(std::string& out, int prec, int n);                 // decimal, "(-n)" at prec >= 7
void ctorText(std::string& out, int prec, const Ty& t);           // B, :->, :<<, Unknown
void ctorText(std::string& out, int prec, const Tm& t);           // V, :<, :., :$, FLEX
void ctorText(std::string& out, int prec, const Term& t);         // W, O, C, :@, :.:, :#:, End
void ctorText(std::string& out, int prec, const Rule& r);         // l :=> r
void ctorText(std::string& out, int prec, const NRule& r);        // label :! rule
void ctorText(std::string& out, int prec, const Decl& d);         // name ::: type
void ctorText(std::string& out, int prec, const RTm& t);          // RID, RV, :@:, :.., :#::, REnd
void ctorText(std::string& out, int prec, const RRule& r);        // l :=>: r
void ctorText(std::string& out, int prec, const RDecl& d);        // FUN, VAR, RULES, COMMENT
void ctorText(std::string& out, int prec, Result r);              // YES, NO, MAYBE
void ctorText(std::string& out, int prec, TBool b);               // TTrue, TFalse, TUnknown
void ctorText(std::string& out, int prec, const POVL& o);         // POVL and its four fields
void ctorText(std::string& out, int prec, const PCP& c);          // PCP and its four fields

// "[" elements at precedence 0 separated by "," "]".
template <class T>
void ctorText(std::string& out, int /*prec*/, const std::vector<T>& xs) {
  out += '[';
  bool first = true;
  for (const auto& x : xs) {
    if (!first) out += ',';
    first = false;
    ctorText(out, 0, x);
  }
  out += ']';
}

// "(" first "," second ")".
template <class A, class B>
void ctorText(std::string& out, int /*prec*/, const std::pair<A, B>& p) {
  out += '(';
  ctorText(out, 0, p.first);
  out += ',';
  ctorText(out, 0, p.second);
  out += ')';
}

// "Nothing", or "Just" and the value at precedence 11.
template <class T>
void ctorText(std::string& out, int prec, const std::optional<T>& m) {
  if (!m) {
    out += "Nothing";
    return;
  }
  if (prec >= 11) out += '(';
  out += "Just ";
  ctorText(out, 11, *m);
  if (prec >= 11) out += ')';
}

// The constructor text of a value on its own (precedence 0).
template <class T>
std::string ctorText(const T& v) {
  std::string out;
  ctorText(out, 0, v);
  return out;
}

}  // namespace drim
