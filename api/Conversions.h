// The interactive entry points that print or write rule files in the AFS,
// TRS and HTRS notations.
#pragma once

#include <string>

#include "api/Printing.h"
#include "core/Translate.h"
#include "model/Types.h"

namespace drim {

void toafs(const std::string& name);                               // prints trs2afs of "hor/toTPDB/" + name, no line break
void toTRS(const NRules& rs, const Sig& unused, const std::string& name);  // writes ./NAME.trs and echoes it
inline void prtrs_(const RDecls& ds) { pr(ds); }                   // pr of the toDRIM rules
void prtrs(const std::string& path);                               // prtrs_ of the rule file at path
void toHTRS(const NRules& rs, const Sig& sig, const std::string& name);  // writes ./NAME.trs and echoes it

}  // namespace drim
