// The numbered pictures of critical pairs.
#include "api/PairPictures.h"

#include "core/ConfluenceProof.h"
#include "render/Pictures.h"

namespace drim {

std::string showCPsE(NameSupply& ns, int mode, const NRules& rules, const NRules& axioms, const std::vector<CP>& cps) {
  return showCPsEUnder(ns, mode, RuleSet(rules), axioms, cps);
}

std::string showCPsEUnder(NameSupply& ns, int mode, const RuleSet& rules, const NRules& axioms,
                          const std::vector<CP>& cps) {
  std::string out;
  for (size_t i = 0; i < cps.size(); ++i)
    out += showCPNumbered(mode, i + 1, cps[i], shownForms(ns, cps[i], rules, axioms));
  return out;
}

}  // namespace drim
