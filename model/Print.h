// The system's notation for meta-terms, rules, labelled rules and
// substitutions; the shared bracket and parenthesis helpers; rule and
// overlap accessors; the three-valued conjunction. A printer that can meet
// a postponed pair or a highlight takes the log mode that colours it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/Ansi.h"
#include "model/Types.h"

namespace drim {

// Opening text, the text, then the matching closing text ("(" -> ")", "[o| " -> " |]", ...).
std::string bra(const std::string& open, const std::string& s);
// Drops one enclosing "(" ... ")" pair judged by the first and last character only.
std::string smartPar(const std::string& s);

// The printed elements joined by sep; "" for an empty list.
template <class T, class F>
std::string sepBy(const std::string& sep, F&& printer, const std::vector<T>& xs) {
  std::string out;
  for (size_t i = 0; i < xs.size(); ++i) {
    if (i) out += sep;
    out += printer(xs[i]);
  }
  return out;
}

// Indices (counting from start) of the elements x with rel(v, x), in order.
template <class T, class R>
std::vector<int> wh(R&& rel, int start, const T& v, const std::vector<T>& xs) {
  std::vector<int> out;
  for (size_t i = 0; i < xs.size(); ++i)
    if (rel(v, xs[i])) out.push_back(start + static_cast<int>(i));
  return out;
}
// wh with start index 1.
template <class T, class R>
std::vector<int> which(R&& rel, const T& v, const std::vector<T>& xs) {
  return wh(std::forward<R>(rel), 1, v, xs);
}

// Postponed pairs are green on the terminal.
std::string showTm_(LogMode m, const Tm& t);   // raw text: f(a,b), M[a,b], x.t, operators
std::string showTm(LogMode m, const Tm& t);    // smartPar of the raw text
// "" for no terms, else bra(open, terms by showTm joined by sep).
std::string showSeq(LogMode m, const Tms& ts, const std::string& open, const std::string& sep);
std::string showRule(LogMode m, const Rule& r);      // "l => r"
std::string showNRule(LogMode m, const NRule& r);    // "(label)  l => r\n"
std::string showNRule_(LogMode m, const NRule& r);   // showNRule without the final "\n"
std::string showRules(LogMode m, const NRules& rs);  // the showNRule texts concatenated
std::string showSubst(LogMode m, const MSubst& s);   // "x|-> a, y|-> f(b)"
// The term's text with the subterm at pos highlighted by ansi Match in the log mode m.
std::string showTmHat(LogMode m, const Position& pos, const Tm& t);
// AFSM identifier mangling: "+" -> "xplus", "*" -> "xtimes", "'" -> "d".
std::string showIdAFSM(const std::string& id);

const Tm& lhs(const NRule& r);        // left-hand side
const Tm& rhs(const NRule& r);        // right-hand side
const Name& label(const NRule& r);    // label
const MSubst& getenv(const OVL& o);   // the overlap's unifier
// The inner rule's label as shown: below binders followed by "_" and their
// names (green on the terminal).
std::string innerLabel(LogMode m, const OVL& o);
std::string innerLabel(LogMode m, const Name& label, const std::vector<Name>& binders);
POVL injPOVL(LogMode m, const OVL& o);  // the overlap as a parallel one with one inner rule (its label as shown)
PCP injPCP(LogMode m, const CP& cp);    // the critical pair as a parallel one
OVL getOVL(const POVL& p);            // back from a parallel overlap with exactly one inner rule
TBool andT(TBool a, TBool b);         // TUnknown wins over TFalse, TFalse over TTrue

}  // namespace drim
