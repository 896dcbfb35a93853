// The numbered pictures of critical pairs, each pair normalised as its
// picture finds it: the forms from the rewriting core, the text from render/.
#pragma once

#include <string>
#include <vector>

#include "core/Overlap.h"
#include "core/RuleSet.h"
#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

std::string showCPsE(NameSupply& ns, int mode, const NRules& rules, const NRules& axioms,
                     const std::vector<CP>& cps);  // numbered pictures with join lines
std::string showCPsEUnder(NameSupply& ns, int mode, const RuleSet& rules, const NRules& axioms,
                          const std::vector<CP>& cps);  // the same under the active rules of a set

}  // namespace drim
