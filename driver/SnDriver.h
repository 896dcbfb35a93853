// The built-in termination driver: the General Schema text and the answers
// of `sn --drim` for rule files and XML problems.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "io/Files.h"
#include "model/Cells.h"
#include "model/Types.h"
#include "termination/SchemaCheck.h"

namespace drim {

// (verdict, failed labels, the General Schema text: header, log, mark).
struct GSTriple {
  bool verdict;
  FailedLabels failed;
  std::string text;
};

// Resets a's termination log, runs the check in a, and builds its text.
GSTriple generalSchema(Analysis& a, const NRules& rules, const Sig& sig);
// The same; without failedLabels they stay empty and the check keeps nothing for them.
GSTriple generalSchema(Analysis& a, const NRules& rules, const Sig& sig, bool failedLabels);
// Each event of the check as its entry in a's log mode, logged in a.
GSSink logIn(Analysis& a);

// A path to the file sections it holds.
using Loader = std::function<RDecls(const std::string&)>;
// Loads the file, sets a's log mode, and gives the rules and signature; the
// parsed sections are let go as they are translated, so that the check
// reuses their memory.
std::pair<NRules, Sig> loadRules(Analysis& a, const Loader& load, const std::string& file, LogMode logMode);

// Loads, sets the log mode, translates, checks and prints or writes DIR/BASE.sn.
void ckSNtrs(Analysis& a, LogMode logMode, const OutDir& outdir, const Loader& load, const std::string& file);
// ckSNtrs in Plain log mode for a rule file.
void ckSNtrsfile(Analysis& a, const OutDir& outdir, const std::string& file);
// ckSNtrs in Plain log mode for an XML problem.
void ckSNxml(Analysis& a, const OutDir& outdir, const std::string& file);

}  // namespace drim
