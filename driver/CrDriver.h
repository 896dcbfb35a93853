// The built-in confluence check of a rule file and its answer text.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/Criteria.h"
#include "driver/SnDriver.h"
#include "io/Files.h"
#include "model/Cells.h"
#include "model/Types.h"

namespace drim {

// Verdict and proof text in the analysis a, which prints nothing meanwhile.
std::pair<Result, std::string> ckCR(Analysis& a, const NRules& rules, const Sig& sig);
// The same; outside Plain mode the termination check's log goes to a's echo as it is made.
std::pair<Result, std::string> confluenceAnswer(Analysis& a, const NRules& rules, const Sig& sig);
// Loads the file for the confluence check, sets a's log mode, and gives the
// rules and signature; the parsed sections are let go as they are translated,
// so that the check reuses their memory. A rule in the judged form that is
// ill-typed ends the run.
std::pair<NRules, Sig> loadRules(Analysis& a, const Loader& load, const std::string& file, LogMode logMode);
// The `cr --drim` step of one file: Plain log mode, the answer printed or
// written to DIR/BASE.cr; the reason of a "not valid form" answer.
std::optional<FormFault> ckCRtrsfile(Analysis& a, const OutDir& outdir, const std::string& file, const Loader& load);
void ckCRtrsfile(Analysis& a, const OutDir& outdir, const std::string& file);  // with safeLoadtrs

}  // namespace drim
