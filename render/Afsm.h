// AFSM text (the WANDA input format) of terms, types, declarations, rules and rule files.
#pragma once

#include <string>
#include <vector>

#include "model/Print.h"
#include "model/Types.h"

namespace drim {

std::string showTmAFSM(const Tm& t);                               // AFSM text of a term
std::string showTmFun(const Name& h, const Tms& ts);               // (h t1 ... tn), or h alone
std::string showSeqAFSM(const Tms& ts, const std::string& open, const std::string& sep);  // texts joined
std::string showRuleAFSM(const NRule& r);                          // "l => r\n"
std::string showTyAFSM_(const Ty& t);                              // type text, outer parentheses kept
std::string showTyAFSM(const Ty& t);                               // the same with one outer pair dropped
std::string showProdTy(const Tys& ts);                             // product of argument types
std::string showTySeqAFSM(const Tys& ts, const std::string& open, const std::string& sep);  // types joined
std::string showDeclAFSM(const Decl& d);                           // "NAME : curried type\n"
std::string showDeclP(const Decl& d);                              // "NAME : type", not curried
std::string showSigAFSM(const std::string& prefix, const Sig& sig);  // declaration lines with a prefix
std::string drimtoAFSM(const NRules& rs, const Sig& decls);        // AFSM file of rules and used declarations
Sig sigAFSM(const RDecls& sections);                               // first FUN section with mangled names

// What the AFS writer shares with this one; the parts where the two
// notations differ are passed in.

// How a notation writes applications and what it says for a postponed pair;
// variables and abstractions ("(/\x.body)") both notations write alike.
struct TmNotation {
  void (*fun)(std::string& out, const Name& f, const Tms& ts, int depth);   // a symbol applied
  void (*meta)(std::string& out, const Name& m, const Tms& ts, int depth);  // a meta-variable applied
  const char* flexError;                                                     // the error of a FLEX node
};
void appendTmIn(const TmNotation& n, std::string& out, const Tm& t, int depth);  // a term at this depth
void appendRuleIn(const TmNotation& n, std::string& out, const NRule& r);        // "l => r\n"
// h alone without arguments, else "(h", lead, each argument after `before`, ")".
void appendHeadApp(const TmNotation& n, std::string& out, const Name& h, const Tms& ts, int depth,
                   const char* lead, char before);
// Type text with the given arrow, outer parentheses kept; argument products
// are always in AFSM text.
std::string tyTextWithArrow(const Ty& t, const std::string& arrow);
Sig usedDecls(const NRules& rs, const Sig& decls);  // the declarations of symbols the rules use, in order

// bra(open, ...) around the texts of xs joined by sep; "" for no xs.
template <class T, class F>
std::string braJoin(const std::vector<T>& xs, const std::string& open, const std::string& sep, F&& text) {
  if (xs.empty()) return "";
  std::string body;
  for (size_t i = 0; i < xs.size(); ++i) {
    if (i) body += sep;
    text(body, xs[i]);
  }
  return bra(open, body);
}

}  // namespace drim
