// The fixed entry points of the termination techniques: each runs the
// explicit form over the thread's name supply.
#include "model/Cells.h"
#include "termination/ExplicitSubst.h"
#include "termination/Interp.h"
#include "termination/SPoly.h"
#include "termination/Schema.h"
#include "termination/SchemaCheck.h"

namespace drim {

// Each overload passes threadNames() to its explicit form. Coefficient names drawn through any of
// them therefore advance one shared counter, so a later mkPoly continues after names already drawn
// by filModel.
Name xxNewCoff(const std::string& prefix) { return xxNewCoff(threadNames(), prefix); }
std::pair<Poly, Names> mkPoly(const Name& f, int n, const std::vector<int>& masked) {
  return mkPoly(threadNames(), f, n, masked);
}
Model filModel(const Sig& sig, const GroupedMasks& masks) { return filModel(threadNames(), sig, masks); }
Query mkq(const NRules& weak, const NRules& strict, const Sig& sig) { return mkq(threadNames(), weak, strict, sig); }
Query mkqB(const NRules& weak, const NRules& strict, const Sig& sig) { return mkqB(threadNames(), weak, strict, sig); }
Query mkQuery(const NRules& weak, const Sig& sig) { return mkQuery(threadNames(), weak, sig); }

bool sup(const Tm& s, const Tm& t) { return sup(threadNames(), s, t); }
bool gtSt(const Sig& sig, const Sig& msig, const std::vector<Name>& vars, const Tm& s, const Tm& t) {
  // The plain signature is wrapped into an IndexedSig on every call.
  return gtSt(threadNames(), IndexedSig(sig), msig, vars, s, t);
}
bool sup_(const std::vector<Name>& set, const Tm& s, const Tm& t) { return sup_(threadNames(), set, s, t); }
bool csup(const Tm& s, const Tm& t) { return csup(threadNames(), s, t); }

GSOutcome theGS(const NRules& rules, const Sig& sig, const GSSink& sink) { return theGS(threadNames(), rules, sig, sink); }
bool theGSVerdict(const NRules& rules, const Sig& sig, const GSSink& sink) {
  return theGSVerdict(threadNames(), rules, sig, sink);
}
// The member forwards to its own overload that takes the name supply.
const std::vector<Name>& FailedLabels::get(const GSSink& sink) const { return get(threadNames(), sink); }
RuleResult ccRule(const StatusTable& tb, const NRule& r, const GSSink& emit) { return ccRule(threadNames(), tb, r, emit); }
RuleResult ccRu(const StatusTable& tb, const Name& label, const Rule& r, const GSSink& emit) {
  return ccRu(threadNames(), tb, label, r, emit);
}
// Returns the verdict, its text and the rules that the explicit form produces.
std::tuple<Result, std::string, NRules> xsubMeth(const NRules& rs, const Sig& sig) {
  return xsubMeth(threadNames(), rs, sig);
}
bool cc(const StatusTable& tb, const Name& f, const Tms& ls, const Tm& rhs, const GSSink& emit) {
  return cc(threadNames(), tb, f, ls, rhs, emit);
}

}  // namespace drim
