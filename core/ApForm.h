// The "ap" vocabulary, raw-term spines, binder operations, the value
// restriction and shape predicates on meta-terms.
#pragma once

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "model/Types.h"

namespace drim {

inline const Name AP_ = "ap";    // _AP: the two-argument application symbol
inline const Name SUB_ = "sub";  // _SUB: unused by the system

// LOG = ON | OFF: the rewriting trace switch.
enum class LOG { ON, OFF };
std::string showLOG(LOG sw);  // "ON" or "OFF"

const NRule& apRule();                         // ap(x.M[x],N) => M[N], labelled "ap"
bool hasAP(const Tm& t);                       // "ap" heads some function application in t
Tm mkAPtm(const Name& m, const Tms& ts);       // "ap" form of m applied to ts
bool isAP(const std::string& s);               // s is "ap"

// mytrace: x; under ON also writes " msg\n" on standard error.
template <class T>
T mytrace(LOG sw, const std::string& msg, T x) {
  if (sw == LOG::ON) std::cerr << ' ' << msg << '\n';
  return x;
}

bool isAtomicR(const RTm& r);                  // RID or RV
RTm sappendR(const RTm& a, const RTm& b);      // two argument sequences joined
RTm flatR(const RTm& r);                       // the application spine as one sequence

// smapR: f applied to each element of an argument sequence.
template <class F>
auto smapR(F f, const RTm& r) -> std::vector<decltype(f(r))> {
  std::vector<decltype(f(r))> out;
  RTm cur = r;
  while (true) {
    if (std::holds_alternative<REnd>(cur->v)) return out;
    if (const auto* s = std::get_if<RSeq>(&cur->v)) {
      out.push_back(f(s->head));
      cur = s->rest;
      continue;
    }
    out.push_back(f(cur));
    return out;
  }
}

// init_last: (all but the last, the last) of a non-empty list.
template <class T>
std::pair<std::vector<T>, T> init_last(const std::vector<T>& xs) {
  DRIM_ASSERT(!xs.empty(), "init_last: empty list");
  return {std::vector<T>(xs.begin(), xs.end() - 1), xs.back()};
}

std::string space(int n);                              // n blanks
bool linearOvar(const Tm& t);                          // no free object variable twice
std::vector<Name> binders(long n, const Tm& t);        // names of the first n leading binders
Tm stripBinders(long n, const Tm& t);                  // t without its first n leading binders
Tm stripBinders_(const Tm& t);                         // t without all its leading binders
bool binderHeaded(const Tm& t);                        // t is an abstraction
bool subsetvars(const Tms& ts, const std::vector<Name>& vs);  // each t is a variable named in vs

bool valueVar(const std::string& s);     // begins with 'V'
bool nonvalueVar(const std::string& s);  // begins with 'P'
bool usualVar(const std::string& s);     // neither of the two
bool isA(const std::string& s);          // begins with 'A'
bool isB(const std::string& s);          // begins with 'B'
bool value(const Tm& t);                 // the value test
bool nonvalue(const Tm& t);              // its negation
bool valueUnifier(const MSubst& th);     // every pair respects the value restriction

template <class T>
bool ckInj(const T&) { return true; }    // always true

bool isMetaApp(const Tm& t);        // V or :$
bool isMetaAppTruely(const Tm& t);  // :$ only
bool isAbs(const Tm& t);            // :. only
bool isVar(const Tm& t);            // V, or :$ without arguments

// last2: the last two elements (the whole list when shorter).
template <class T>
std::vector<T> last2(const std::vector<T>& xs) {
  return std::vector<T>(xs.size() > 2 ? xs.end() - 2 : xs.begin(), xs.end());
}

// hasSame: some key occurs again later in the list.
template <class K, class V>
bool hasSame(const std::vector<std::pair<K, V>>& ps) {
  for (size_t i = 0; i < ps.size(); ++i)
    for (size_t j = i + 1; j < ps.size(); ++j)
      if (ps[i].first == ps[j].first) return true;
  return false;
}

}  // namespace drim
