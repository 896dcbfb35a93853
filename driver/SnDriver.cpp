// The termination driver: General Schema text and the `sn --drim` answers.
#include "driver/SnDriver.h"

#include <algorithm>

#include "core/Translate.h"
#include "core/WellFormed.h"
#include "io/Loaders.h"
#include "io/Xml.h"
#include "model/Cells.h"
#include "reader/Parser.h"
#include "render/Answers.h"
#include "render/SchemaText.h"

namespace drim {

GSTriple generalSchema(Analysis& a, const NRules& rules, const Sig& sig) { return generalSchema(a, rules, sig, true); }

GSSink logIn(Analysis& a) {
  return [&a](const GSEvent& e) { lpr(a, showGSEvent(e, a.mode)); };
}

namespace {
// Resets the termination log, runs the check and hands its text on: the
// header, in Plain mode the log, and the mark. The text field stays empty.
// Without logged, Plain mode hands each entry on at once and keeps none: a
// command's answer is the only place that shows them.
GSTriple runGeneralSchema(Analysis& a, const NRules& rules, const Sig& sig, bool failedLabels,
                          const std::function<void(std::string_view)>& put, bool logged = true) {
  resetLog(a);
  // Each event is logged as it comes; in Plain mode the log keeps it and the
  // text takes the log once the check is done, the other modes print at once
  // and keep nothing.
  put(schemaHeader());
  const bool direct = !logged && a.mode == LogMode::Plain;
  const GSSink log = direct ? GSSink([&](const GSEvent& e) { put(showGSEvent(e, a.mode)); }) : logIn(a);
  GSTriple out{false, {}, {}};
  if (failedLabels) {
    GSOutcome gs = theGS(a.names, rules, sig, log);
    out.verdict = gs.verdict;
    out.failed = std::move(gs.failed);
  } else {
    out.verdict = theGSVerdict(a.names, rules, sig, log);
  }
  // The log was reset above: in Plain mode it holds this check's entries alone.
  if (a.mode == LogMode::Plain && !direct) put(a.log.text);
  put(schemaMark(out.verdict));
  return out;
}
}  // namespace

GSTriple generalSchema(Analysis& a, const NRules& rules, const Sig& sig, bool failedLabels) {
  std::string text;
  GSTriple out = runGeneralSchema(a, rules, sig, failedLabels, [&text](std::string_view s) { text += s; });
  out.text = std::move(text);
  return out;
}

LoadedSystem loadSystem(Analysis& a, const Loader& load, const std::string& file, LogMode logMode) {
  // The parsed sections are let go once translated: the check reuses their memory.
  RDecls ds = load(file);
  a.mode = logMode;
  const auto applied = undeclaredApplied(ds);
  LoadedSystem s;
  s.sig = sigDRIM(ds);
  s.vars = getVAR(ds);
  // The translation's own refusals come first.
  s.rules = toDRIMReleasing(a.names, ds, s.sig);
  if (applied) throw RuleError(undeclaredMessage(applied->second), applied->first);
  return s;
}

void refuseIllTyped(const LoadedSystem& s) {
  if (auto fault = illTyped(s.rules, s.sig, s.vars)) throw RuleError(fault->message, fault->rule);
}

bool headedLeftSides(const NRules& rules) {
  return std::all_of(rules.begin(), rules.end(),
                     [](const NRule& r) { return std::holds_alternative<TmFun>(r.rule.lhs->v); });
}

void ckSNtrs(Analysis& a, LogMode logMode, const OutDir& outdir, const Loader& load, const std::string& file) {
  LoadedSystem loaded = loadSystem(a, load, file, logMode);
  // A left side headed by a variable keeps the check's own refusal.
  if (headedLeftSides(loaded.rules)) refuseIllTyped(loaded);
  const NRules rules = std::move(loaded.rules);
  const Sig sig = std::move(loaded.sig);
  // The answer is spooled as it is made, not held whole.
  Spool text;
  const bool verdict =
      runGeneralSchema(a, rules, sig, false, [&text](std::string_view s) { text.put(s); }, false).verdict;
  terminationTail(a.mode, rules, sig, bool2result(verdict), [&text](std::string_view s) { text.put(s); });
  use_outdir(file, outdir, std::string("sn"), text);
}

void ckSNtrsfile(Analysis& a, const OutDir& outdir, const std::string& file) {
  ckSNtrs(a, LogMode::Plain, outdir, safeLoadtrs, file);
}

void ckSNxml(Analysis& a, const OutDir& outdir, const std::string& file) {
  ckSNtrs(a, LogMode::Plain, outdir, safeLoadXMLasTRS, file);
}

}  // namespace drim
