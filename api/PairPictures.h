// The numbered pictures of critical pairs, each pair normalised as its
// picture finds it: the forms from the rewriting core, the text from render/.
#pragma once

#include <string>
#include <vector>

#include "model/Ansi.h"
#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

// Numbered pictures with join lines in picture mode `mode`, coloured as the log mode `log` shows colours.
std::string showCPsE(NameSupply& ns, int mode, LogMode log, const NRules& rules, const NRules& axioms,
                     const std::vector<CP>& cps);
// Text forms, joining the constructor-text overloads: the pictures in mode 0
// at every precedence, coloured by the thread's log mode.
void ctorText(std::string& out, int prec, const OVL& o);
void ctorText(std::string& out, int prec, const CP& c);

}  // namespace drim
