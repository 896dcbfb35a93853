// The fixed entry points of the polynomial prover: each runs the explicit
// form over the thread's name supply.
#include "model/Cells.h"
#include "termination/Interp.h"
#include "termination/SPoly.h"
#include "termination/Schema.h"

namespace drim {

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
  return gtSt(threadNames(), sig, msig, vars, s, t);
}
bool sup_(const std::vector<Name>& set, const Tm& s, const Tm& t) { return sup_(threadNames(), set, s, t); }
bool csup(const Tm& s, const Tm& t) { return csup(threadNames(), s, t); }

}  // namespace drim
