// The termination driver: General Schema text and the `sn --drim` answers.
#include "driver/SnDriver.h"

#include <algorithm>
#include <iostream>

#include "core/Translate.h"
#include "core/WellFormed.h"
#include "io/Loaders.h"
#include "io/NotedError.h"
#include "io/Xml.h"
#include "model/Cells.h"
#include "reader/Parser.h"
#include "render/Answers.h"
#include "render/SchemaText.h"

namespace drim {

GSTriple generalSchema(const NRules& rules, const Sig& sig) { return generalSchema(rules, sig, true); }

GSTriple generalSchema(const NRules& rules, const Sig& sig, bool failedLabels) {
  xxResetSNlog();
  // Each event is logged as it comes; in Plain mode the text keeps what the
  // log gets, the other modes print at once and keep nothing.
  std::string text = schemaHeader();
  auto log = [&text](const GSEvent& e) {
    const LogMode m = xxGetLogMode();
    std::string entry = showGSEvent(e, m);
    if (m == LogMode::Plain) text += entry;
    lpr(entry);
  };
  GSTriple out{false, {}, {}};
  if (failedLabels) {
    GSOutcome gs = theGS(threadNames(), rules, sig, log);
    out.verdict = gs.verdict;
    out.failed = std::move(gs.failed);
  } else {
    out.verdict = theGSVerdict(threadNames(), rules, sig, log);
  }
  text += schemaMark(out.verdict);
  out.text = std::move(text);
  return out;
}

Result ckSN(const NRules& rules, const Sig& sig) {
  xxResetSNlog();
  xxSetLogMode(LogMode::Plain);
  return bool2result(theGSVerdict(threadNames(), rules, sig, logGSEvent));
}

void sn(const NRules& rules, const Sig& sig) {
  // Only the constructor entry is logged in the mode in force; the rest of
  // the check goes to the terminal, before the mark.
  bool first = true;
  const bool v = theGSVerdict(threadNames(), rules, sig, [&first](const GSEvent& e) {
    logGSEvent(e);
    if (first) xxSetLogMode(LogMode::Terminal);
    first = false;
  });
  lprt(schemaMark(v));
}

void sn_(const NRules& rules, const Sig& sig) {
  xxSetLogMode(LogMode::Terminal);
  const bool v = theGSVerdict(threadNames(), rules, sig, logGSEvent);
  std::cout << schemaMark(v) << "\n";
}

LoadedSystem loadSystem(NameSupply& ns, const Loader& load, const std::string& file, LogMode logMode) {
  // The parsed sections are let go once translated: the check reuses their memory.
  RDecls ds = load(file);
  xxSetLogMode(logMode);
  const Undeclared undeclared = undeclaredNames(ds);
  LoadedSystem s;
  s.sig = sigDRIM(ds);
  s.vars = getVAR(ds);
  // The translation's own refusals come first.
  s.rules = toDRIMReleasing(ns, ds, s.sig);
  if (undeclared.applied) {
    auto [message, place] = undeclaredMessage(file, undeclared.applied->first, undeclared.applied->second);
    throw NotedError(message, {}, {place});
  }
  for (const auto& [rule, name] : undeclared.constants) std::cerr << constantWarning(file, rule, name) << '\n';
  return s;
}

void refuseIllTyped(const LoadedSystem& s, const std::string& file) {
  if (auto message = illTyped(s.rules, s.sig, s.vars)) throw Error(file + ": " + *message);
}

bool headedLeftSides(const NRules& rules) {
  return std::all_of(rules.begin(), rules.end(),
                     [](const NRule& r) { return std::holds_alternative<TmFun>(r.rule.lhs->v); });
}

void ckSNtrs(LogMode logMode, const OutDir& outdir, const Loader& load, const std::string& file) {
  LoadedSystem loaded = loadSystem(threadNames(), load, file, logMode);
  // A left side headed by a variable keeps the check's own refusal.
  if (headedLeftSides(loaded.rules)) refuseIllTyped(loaded, file);
  const NRules rules = std::move(loaded.rules);
  const Sig sig = std::move(loaded.sig);
  GSTriple gs = generalSchema(rules, sig, false);
  std::string text = std::move(gs.text);
  text += terminationTail(rules, sig, bool2result(gs.verdict));
  use_outdir(file, outdir, std::string("sn"), text);
}

void ckSNtrsfile(const OutDir& outdir, const std::string& file) { ckSNtrs(LogMode::Plain, outdir, safeLoadtrs, file); }

void ckSNxml(const OutDir& outdir, const std::string& file) { ckSNtrs(LogMode::Plain, outdir, safeLoadXMLasTRS, file); }

void sntrs(const std::string& file) { ckSNtrs(LogMode::Terminal, std::nullopt, safeLoadtrs, file); }

void snXML(const std::string& file) { ckSNtrs(LogMode::Plain, std::nullopt, safeLoadXMLasTRS, file); }

}  // namespace drim
