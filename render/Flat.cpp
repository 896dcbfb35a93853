// The fixed entry points of the pair pictures: each runs the explicit form
// over the thread's name supply.
#include "core/RuleSet.h"
#include "model/Cells.h"
#include "render/Pictures.h"

namespace drim {

std::string showCPsE(int mode, const NRules& rules, const NRules& axioms, const std::vector<CP>& cps) {
  return showCPsE(threadNames(), mode, rules, axioms, cps);
}
std::string showCPsEUnder(int mode, const RuleSet& rules, const NRules& axioms, const std::vector<CP>& cps) {
  return showCPsEUnder(threadNames(), mode, rules, axioms, cps);
}
std::string showJoin(int mode, const NormalForms& nfs, const NRules& axioms, const TmPairs& flex) {
  return showJoin(threadNames(), mode, nfs, axioms, flex);
}

}  // namespace drim
