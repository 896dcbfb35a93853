// The AFS, TRS and HTRS texts of labelled rules and their signature.
#pragma once

#include <string>

#include "core/Translate.h"
#include "model/Types.h"

namespace drim {

// AFS: functional notation, meta-applications with "*", " => " rules.
std::string showTmAFS(const Tm& t);                                // AFS text of a term; FLEX ends the run
std::string showTmAFSFun(const Name& f, const Tms& ts);            // f alone, or f(t1,...,tn)
std::string showTmAFSApp(const Name& m, const Tms& ts);            // M, (M*t) or (M *t1*...*tn)
std::string showAppseqAFS(const Tms& ts, const std::string& open, const std::string& sep);  // "*t" pieces in bra(open, ...); sep unused
std::string showRuleAFS(const NRule& r);                           // "l => r\n"
std::string showTyAFS_(const Ty& t);                               // type text, outer parentheses kept
std::string showTyAFS(const Ty& t);                                // the same with one outer pair dropped
std::string showTySeqAFS(const Tys& ts, const std::string& open, const std::string& sep);  // types joined inside bra(open, ...)
std::string showDeclAFS(const Decl& d);                            // "NAME : uncurried type\n"
std::string drimtoAFS(const NRules& rs, const Sig& sig);           // used declarations, meta-variables, rules

// TRS: a VAR section and the rules in lambda-term text.
std::string showRuleTRS(const NRule& r);                           // "  l -> r", no line break
std::string drimtoTRS(const NRules& rs);                           // "(VAR ...)\n(RULES\n...)"

// HTRS: FUN, VAR and RULES sections with AFSM declarations.
std::string drimtoHTRS(const NRules& rs, const Sig& sig);          // the HTRS text
std::string showTRSvarsig1(const NRules& rs, const Sig& sig);      // "  V : inferred type\n" per meta-variable

}  // namespace drim
