// The overlaps and critical pairs of rules modulo equational axioms.
#pragma once

#include <vector>

#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

std::vector<OVL> overlapsE(NameSupply& ns, const NRules& rules, const NRules& axioms);  // rule-rule, then rule-axiom both ways
std::vector<CP> cpairsE(NameSupply& ns, const NRules& rules, const NRules& axioms);  // computeCP of each overlapsE, in order

}  // namespace drim
