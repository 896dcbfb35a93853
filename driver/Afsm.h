// AFSM text (the WANDA input format) of terms, types, declarations, rules and rule files.
#pragma once

#include <string>
#include <vector>

#include "model/Types.h"

namespace drim {

std::string showTmAFSM(const Tm& t);                               // AFSM text of a term
std::string showTmAFSM_(const Tm& t);                              // the same text
std::string showTmFun(const Name& h, const Tms& ts);               // (h t1 ... tn), or h alone
std::string showSeqAFSM(const Tms& ts, const std::string& open, const std::string& sep);  // texts joined
std::string showRuleAFSM(const NRule& r);                          // "l => r\n"
std::vector<Name> funsTm(const Tm& t);                             // function symbols, preorder, repeats kept
std::vector<Name> funsRule(const NRule& r);                        // those of the left then the right side
std::string showTyAFSM_(const Ty& t);                              // type text, outer parentheses kept
std::string showTyAFSM(const Ty& t);                               // the same with one outer pair dropped
std::string showProdTy(const Tys& ts);                             // product of argument types
std::string showTySeqAFSM(const Tys& ts, const std::string& open, const std::string& sep);  // types joined
std::string showDeclAFSM(const Decl& d);                           // "NAME : curried type\n"
std::string showDeclP(const Decl& d);                              // "NAME : type", not curried
std::string showSigAFSM(const std::string& prefix, const Sig& sig);  // declaration lines with a prefix
std::string drimtoAFSM(const NRules& rs, const Sig& decls);        // AFSM file of rules and used declarations
std::string trs2afsm(const RDecls& sections);                      // AFSM file of a parsed rule file
Sig sigAFSM(const RDecls& sections);                               // first FUN section with mangled names

}  // namespace drim
