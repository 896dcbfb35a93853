// The numbered pictures of critical pairs and the text forms of overlaps.
#include "api/PairPictures.h"

#include "api/Cells.h"
#include "core/ConfluenceProof.h"
#include "core/RuleSet.h"
#include "render/Pictures.h"

namespace drim {

std::string showCPsE(NameSupply& ns, int mode, LogMode log, const NRules& rules, const NRules& axioms,
                     const std::vector<CP>& cps) {
  // The rule set and the remembered forms are built once and shared across the loop, so forms
  // found while normalising one pair stay available for the next. Pictures are numbered from 1.
  const RuleSet set(rules);
  RememberedForms memo;
  std::string out;
  for (size_t i = 0; i < cps.size(); ++i)
    out += showCPNumbered(mode, log, i + 1, cps[i], shownForms(ns, cps[i], set, memo, axioms));
  return out;
}

// The precedence argument is ignored, and both overloads always draw in picture mode 0.
void ctorText(std::string& out, int, const OVL& o) { out += showOVL(0, xxGetLogMode(), o); }
void ctorText(std::string& out, int, const CP& c) { out += showCP(0, xxGetLogMode(), c); }

}  // namespace drim
