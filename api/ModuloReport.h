// Weak confluence modulo equational axioms: the printed report of the
// critical pairs and their joins, in each log and picture mode.
#pragma once

#include "model/Types.h"

namespace drim {

Result crimodE(int mode, const NRules& rules, const NRules& axioms);   // prints the report; the verdict
Result crimod(const NRules& rules, const NRules& axioms);              // crimodE in picture mode 0, log mode kept
Result crimodtex(const NRules& rules, const NRules& axioms);           // crimodE in picture mode 1, log mode kept
Result cri(const NRules& rules);                                        // Terminal log mode, picture mode 0, no axioms
Result critex(const NRules& rules);                                     // TeX log mode, picture mode 1, no axioms
Result ckWCR(const NRules& rules);                                      // Plain log mode, picture mode 0, no axioms

}  // namespace drim
