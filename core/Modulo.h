// Confluence modulo equational axioms by critical pairs, with a printed report.
#pragma once

#include <vector>

#include "model/Cells.h"
#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

std::vector<OVL> overlapsE(NameSupply& ns, const NRules& rules, const NRules& axioms);  // rule-rule, then rule-axiom both ways
std::vector<CP> cpairsE(NameSupply& ns, const NRules& rules, const NRules& axioms);  // computeCP of each overlapsE, in order
Result crimodE(NameSupply& ns, int mode, const NRules& rules, const NRules& axioms);  // prints the report; the verdict
Result crimod(const NRules& rules, const NRules& axioms);              // crimodE in picture mode 0, log mode kept
Result crimodtex(const NRules& rules, const NRules& axioms);           // crimodE in picture mode 1, log mode kept
Result cri(const NRules& rules);                                        // Terminal log mode, picture mode 0, no axioms
inline Result wcr(const NRules& rules) { return cri(rules); }          // another name of cri
Result critex(const NRules& rules);                                     // TeX log mode, picture mode 1, no axioms
inline Result wcrtex(const NRules& rules) { return critex(rules); }    // another name of critex
Result ckWCR(const NRules& rules);                                      // Plain log mode, picture mode 0, no axioms

// The fixed entry points over the thread's name supply.
std::vector<OVL> overlapsE(const NRules& rules, const NRules& axioms);
std::vector<CP> cpairsE(const NRules& rules, const NRules& axioms);
Result crimodE(int mode, const NRules& rules, const NRules& axioms);

}  // namespace drim
