// Higher-order semantic labelling: a second try of the General Schema after
// the first failing rule's root symbol is labelled on its right side, with
// its report.
#pragma once

#include <string>
#include <tuple>

#include "model/Types.h"

namespace drim {

// The first rule failing the General Schema has a function symbol at the root of both sides.
bool isHSLpossible(const NRules& rs, const Sig& sig);
// (verdict, report text, rules) of the labelling attempt.
std::tuple<Result, std::string, NRules> hsl_(const NRules& rs, const Sig& sig);
// hsl_ when possible, else (MAYBE, "", rs).
std::tuple<Result, std::string, NRules> hsl(const NRules& rs, const Sig& sig);

}  // namespace drim
