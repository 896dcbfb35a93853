// The fixed entry points over the thread's name supply: each runs the
// explicit form, declared in the engine's own header, with threadNames()
// and, where it colours text, the thread's log mode.
#pragma once

#include <string>
#include <vector>

#include "core/Modulo.h"
#include "core/Normalise.h"
#include "core/Rewrite.h"
#include "core/Simul.h"
#include "core/Subst.h"
#include "core/Translate.h"
#include "api/PairPictures.h"
#include "render/Pictures.h"
#include "termination/SPoly.h"

namespace drim {

bool alphaEq(const Tm& s, const Tm& t);
MUnified matchT(const Tm& p, const Tm& t);
Selections genMatched(const Selector& select, const Tm& t, const NRules& rules);
Reduct rewritePoss(const Tm& t, const Selection& s);
Reduct rewritePoss_(const std::vector<Name>& labels, const Tm& t, const Selection& sorted);
JoinVerdict joinableE(Result a, const NRules& rules, const NRules& eqs, const std::vector<CP>& cps);
Tms simusteps(const NRules& rules, const Tm& t);
std::vector<OVL> overlapsE(const NRules& rules, const NRules& axioms);
std::vector<CP> cpairsE(const NRules& rules, const NRules& axioms);
NRules toDRIM(const RDecls& ds);
Tm etaExpand(const Sig& sig, const Tm& t);
Query mkq(const NRules& weak, const NRules& strict, const Sig& sig);
Query mkqB(const NRules& weak, const NRules& strict, const Sig& sig);
std::string showCPsE(int mode, const NRules& rules, const NRules& axioms, const std::vector<CP>& cps);

}  // namespace drim
