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
// A loaded file's system: its translated rules, signature and declared variables.
struct LoadedSystem {
  NRules rules;
  Sig sig;
  Sig vars;
};
// Loads file, sets the log mode and translates, letting the parsed rules go.
// A name applied to arguments that no section declares ends the run.
LoadedSystem loadSystem(Analysis& a, const Loader& load, const std::string& file, LogMode logMode);
// Ends the run, naming the rule, when a rule is ill-typed.
void refuseIllTyped(const LoadedSystem& s);
// Whether every left side is headed by a function symbol (else the check refuses it).
bool headedLeftSides(const NRules& rules);

// Loads, sets the log mode, translates, checks and prints or writes DIR/BASE.sn.
void ckSNtrs(Analysis& a, LogMode logMode, const OutDir& outdir, const Loader& load, const std::string& file);
// ckSNtrs in Plain log mode for a rule file.
void ckSNtrsfile(Analysis& a, const OutDir& outdir, const std::string& file);
// ckSNtrs in Plain log mode for an XML problem.
void ckSNxml(Analysis& a, const OutDir& outdir, const std::string& file);

}  // namespace drim
