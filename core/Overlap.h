// Overlaps of labelled rules and the critical pairs they give.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/Types.h"

namespace drim {

std::vector<OVL> overlaps(const NRules& rs);                       // every ordered pair of the numbered rules
std::vector<OVL> overlap(const NRule& r1, const NRule& r2);         // numbered outer r1, numbered inner r2
NRules numbering(const NRules& rs);                                  // label gets marker character 48 + i (the 53rd: "e")
NRules markeq(const NRules& rs);                                     // label gets the equation marker "e"
Tm fvExt(const std::vector<Name>& vs, const Tm& t);                 // meta-variable applications raised over vs
MSubst unifyB(const std::vector<std::pair<char, Name>>& ctx, const Tm& s,
              const Tm& t);                                         // pattern unification under ctx, meta-terms back
MSubst unifyTm(const Tm& s, const Tm& t);                           // unifyB with the empty context
std::string unify(const Tm& s, const Tm& t);                        // showSubst of unifyTm
CP computeCP(const OVL& o);                                          // peak and its two one-step reducts
Tm only(const std::vector<std::pair<Tm, std::vector<Name>>>& rs);   // the term of the single reduct, else an Error

}  // namespace drim
