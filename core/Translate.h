// From parsed rule files to labelled, eta-expanded meta-rules and their signature.
#pragma once

#include <string>
#include <vector>

#include "model/NameSupply.h"
#include "model/Types.h"
#include "model/Typing.h"

namespace drim {

NRules toDRIM(NameSupply& ns, const RDecls& ds);  // the RULES sections' rules labelled "1", "2", ... with "ap" rule copies
NRules toDRIM(NameSupply& ns, const RDecls& ds, const Sig& sig);  // the same with sig = sigDRIM(ds) at hand
// The same, emptying the parsed rules of ds on the way.
NRules toDRIMReleasing(NameSupply& ns, RDecls& ds, const Sig& sig);
Sig sigDRIM(const RDecls& ds);     // the FUN sections uncurried, each name once
Name metaName(Name var);           // a declared variable's meta-variable: its name in upper case
NRules trRrule(NameSupply& ns, const Sig& sig, const Name& label, const std::vector<Name>& vars, const RRule& r);
Tm trRTm(const std::vector<Name>& vars, const RTm& r);  // tr, each binder bound in its body
Tm tr(const std::vector<Name>& vars, const std::vector<Name>& bvs, const RTm& r);  // raw term to meta-term, bvs bound throughout
Tm etaExp(NameSupply& ns, const Sig& sig, const ArgCtx& c, const Tm& t);  // eta-expansion by the declared types
Tm etaExpand(NameSupply& ns, const Sig& sig, const Tm& t);  // etaExp with no context
Tm etaExpAP(NameSupply& ns, const Sig& sig, const ArgCtx& c, const Tm& t);  // the same into "ap" form
Tm etaExpandAP(NameSupply& ns, const Sig& sig, const Tm& t);  // etaExpAP with no context
Tm addAP_tr(const std::vector<Name>& vars, const RTm& r);   // variant translation
NRules trRruleAP(NameSupply& ns, const Sig& sig, const Name& label, const std::vector<Name>& vars, const RRule& r);
RDecls swap(const RDecls& ds);                // not defined for sections: ends the run

}  // namespace drim
