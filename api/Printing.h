// The printing entry points of the interactive layer: a value's text and a
// line break on standard output.
#pragma once

#include <string>

#include "model/Types.h"

namespace drim {

void pr(const NRule& r);    // showNRule, then "\n"
void pr(const NRules& rs);  // showRules, then "\n"
void pr(const Tm& t);       // showTm, then "\n"
void pr(const Decl& d);     // showDecl, then "\n"
void pr(const Sig& s);      // showSig, then "\n"
void pr(const Ty& t);       // showTy, then "\n"
void pr(const RDecls& ds);  // pr of toDRIM of the sections
void prin(const std::string& s);  // s and a line break
void pri(const std::string& s);   // s alone

}  // namespace drim
