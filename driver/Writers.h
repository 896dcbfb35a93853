// The AFS, TRS and HTRS texts of labelled rules and their signature, and the
// interactive entry points that write or print them.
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
// showAppseqAFS with the opening as separator too (which it does not use).
inline std::string showSeqAFS(const Tms& ts, const std::string& open) { return showAppseqAFS(ts, open, open); }
std::string showRuleAFS(const NRule& r);                           // "l => r\n"
std::string showTyAFS_(const Ty& t);                               // type text, outer parentheses kept
std::string showTyAFS(const Ty& t);                                // the same with one outer pair dropped
std::string showTySeqAFS(const Tys& ts, const std::string& open, const std::string& sep);  // types joined inside bra(open, ...)
std::string showDeclAFS(const Decl& d);                            // "NAME : uncurried type\n"
std::string drimtoAFS(const NRules& rs, const Sig& sig);           // used declarations, meta-variables, rules
std::string trs2afs(const RDecls& ds);                             // drimtoAFS of toDRIM and the first FUN section
void toafs(const std::string& name);                               // prints trs2afs of "hor/toTPDB/" + name, no line break

// TRS: a VAR section and the rules in lambda-term text.
std::string showRuleTRS(const NRule& r);                           // "  l -> r", no line break
std::string drimtoTRS(const NRules& rs);                           // "(VAR ...)\n(RULES\n...)"
void toTRS(const NRules& rs, const Sig& unused, const std::string& name);  // writes ./NAME.trs and echoes it
inline void prtrs_(const RDecls& ds) { pr(ds); }                   // pr of the toDRIM rules
void prtrs(const std::string& path);                               // prtrs_ of the rule file at path

// HTRS: FUN, VAR and RULES sections with AFSM declarations.
std::string drimtoHTRS(const NRules& rs, const Sig& sig);          // the HTRS text
void toHTRS(const NRules& rs, const Sig& sig, const std::string& name);  // writes ./NAME.trs and echoes it
std::string showTRSvarsig1(const NRules& rs, const Sig& sig);      // "  V : inferred type\n" per meta-variable

}  // namespace drim
