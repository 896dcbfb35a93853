// The whole checks that no command runs: on a system in memory or on a
// file, printing on the terminal or giving the answer.
#pragma once

#include <string>
#include <utility>

#include "driver/SnDriver.h"
#include "io/Files.h"
#include "model/Cells.h"
#include "model/Types.h"

namespace drim {

// The General Schema check alone, in Plain log mode with a fresh log: YES or MAYBE.
Result ckSN(Analysis& a, const NRules& rules, const Sig& sig);
// The check with its first entry in the log mode in force and the rest on
// the terminal, then "#SN!" or "#No idea..".
void sn(Analysis& a, const NRules& rules, const Sig& sig);
// The check on the terminal, then its mark as a line.
void sn_(Analysis& a, const NRules& rules, const Sig& sig);
// The termination answer of a rule file in Terminal log mode, printed.
void sntrs(Analysis& a, const std::string& file);
// The termination answer of an XML problem in Plain log mode, printed.
void snXML(Analysis& a, const std::string& file);

// The confluence answer of a loaded file in the log mode given; the outdir is not used.
std::pair<Result, std::string> ckCRtrs(Analysis& a, LogMode logMode, const OutDir& outdir, const Loader& load,
                                       const std::string& file);
void crtrs(Analysis& a, const std::string& file);            // a rule file's answer, printed in Terminal log mode
void cr(Analysis& a, const NRules& rules, const Sig& sig);   // a system's answer, printed in Terminal log mode

}  // namespace drim
