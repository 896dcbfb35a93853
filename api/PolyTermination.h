// Termination by polynomial interpretations alone: every rule must decrease
// strictly; answer texts in the style of the sn answer; the
// explicit-substitution translation oriented by them.
#pragma once

#include <string>
#include <tuple>
#include <utility>

#include "model/Cells.h"
#include "model/Types.h"

namespace drim {

// Sets the log mode, queries the solver; the verdict, signature, rules and model text.
std::string ckSNb(LogMode logMode, const NRules& rs, const Sig& sig);
// Sets the log mode, queries the solver; (verdict, the solver's answer text).
std::pair<Result, std::string> funSNb(LogMode logMode, const NRules& rs, const Sig& sig);
// (verdict, report text, new rules) of the explicit-substitution translation
// oriented by the polynomial prover, its traces coloured as the log mode shows colours.
std::tuple<Result, std::string, NRules> xsubMeth(NameSupply& ns, LogMode mode, const NRules& rs, const Sig& sig);
std::string ckSNtrsB(const RDecls& ds);  // ckSNb in Plain log mode of the translated file
void bsn(const NRules& rs, const Sig& sig);  // ckSNb in Terminal log mode, printed
void snbtrs(const std::string& path);        // 52 "-", the path, the answer of the file, printed
void good(const std::string& dir);           // snbtrs of every binding system of the directory

}  // namespace drim
