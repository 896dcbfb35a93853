// The fixed entry points over the thread's name supply.
#include "api/Flat.h"

#include "api/Cells.h"

namespace drim {

// Every wrapper passes the same threadNames(), so names drawn in one call advance the supply for
// all later calls in the thread, including xxCountUp and xxNewVar.
bool alphaEq(const Tm& s, const Tm& t) { return alphaEq(threadNames(), s, t); }
MUnified matchT(const Tm& p, const Tm& t) { return matchT(threadNames(), p, t); }
Selections genMatched(const Selector& select, const Tm& t, const NRules& rules) {
  return genMatched(threadNames(), select, t, rules);
}
Reduct rewritePoss(const Tm& t, const Selection& s) { return rewritePoss(threadNames(), t, s); }
// The labels and the selection are forwarded unchanged; only the supply is added.
Reduct rewritePoss_(const std::vector<Name>& labels, const Tm& t, const Selection& sorted) {
  return rewritePoss_(threadNames(), labels, t, sorted);
}
JoinVerdict joinableE(Result a, const NRules& rules, const NRules& eqs, const std::vector<CP>& cps) {
  return joinableE(threadNames(), a, rules, eqs, cps);
}
Tms simusteps(const NRules& rules, const Tm& t) { return simusteps(threadNames(), rules, t); }
std::vector<OVL> overlapsE(const NRules& rules, const NRules& axioms) {
  return overlapsE(threadNames(), rules, axioms);
}
std::vector<CP> cpairsE(const NRules& rules, const NRules& axioms) { return cpairsE(threadNames(), rules, axioms); }
NRules toDRIM(const RDecls& ds) { return toDRIM(threadNames(), ds); }
Tm etaExpand(const Sig& sig, const Tm& t) { return etaExpand(threadNames(), sig, t); }
// mkq and mkqB also take the log mode, read when they are called, so a mode set later does not
// reach a query that has already been built.
Query mkq(const NRules& weak, const NRules& strict, const Sig& sig) {
  return mkq(threadNames(), xxGetLogMode(), weak, strict, sig);
}
Query mkqB(const NRules& weak, const NRules& strict, const Sig& sig) {
  return mkqB(threadNames(), xxGetLogMode(), weak, strict, sig);
}
// The picture mode is passed through unchanged, and the log mode is taken from the thread at this
// call.
std::string showCPsE(int mode, const NRules& rules, const NRules& axioms, const std::vector<CP>& cps) {
  return showCPsE(threadNames(), mode, xxGetLogMode(), rules, axioms, cps);
}

}  // namespace drim
