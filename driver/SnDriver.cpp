// The termination driver: General Schema text and the `sn --drim` answers.
#include "driver/SnDriver.h"

#include <iostream>

#include "core/Translate.h"
#include "io/Loaders.h"
#include "io/Xml.h"
#include "model/Cells.h"
#include "model/CtorText.h"
#include "model/PrintTy.h"
#include "reader/Parser.h"
#include "render/Afsm.h"
#include "render/SchemaText.h"

namespace drim {

namespace {
const char* mark(bool verdict) { return verdict ? "#SN!" : "#No idea.."; }
}  // namespace

GSTriple generalSchema(const NRules& rules, const Sig& sig) { return generalSchema(rules, sig, true); }

namespace {
// Resets the termination log, runs the check and hands its text on: the
// header, in Plain mode the log, and the mark. The text field stays empty.
GSTriple runGeneralSchema(const NRules& rules, const Sig& sig, bool failedLabels,
                          const std::function<void(std::string_view)>& put) {
  xxResetSNlog();
  // Each event is logged as it comes; in Plain mode the log keeps it and the
  // text takes the log once the check is done, the other modes print at once
  // and keep nothing.
  put("******** Modified General Schema criterion ********\n");
  auto log = [](const GSEvent& e) { lpr(showGSEvent(e, xxGetLogMode())); };
  GSTriple out{false, {}, {}};
  if (failedLabels) {
    GSOutcome gs = theGS(rules, sig, log);
    out.verdict = gs.verdict;
    out.failed = std::move(gs.failed);
  } else {
    out.verdict = theGSVerdict(rules, sig, log);
  }
  // The log was reset above: in Plain mode it holds this check's entries alone.
  if (xxGetLogMode() == LogMode::Plain) put(snLogView());
  put(mark(out.verdict));
  return out;
}
}  // namespace

GSTriple generalSchema(const NRules& rules, const Sig& sig, bool failedLabels) {
  std::string text;
  GSTriple out = runGeneralSchema(rules, sig, failedLabels, [&text](std::string_view s) { text += s; });
  out.text = std::move(text);
  return out;
}

Result ckSN(const NRules& rules, const Sig& sig) {
  xxResetSNlog();
  xxSetLogMode(LogMode::Plain);
  return bool2result(theGSVerdict(rules, sig, logGSEvent));
}

void sn(const NRules& rules, const Sig& sig) {
  // Only the constructor entry is logged in the mode in force; the rest of
  // the check goes to the terminal, before the mark.
  bool first = true;
  const bool v = theGSVerdict(rules, sig, [&first](const GSEvent& e) {
    logGSEvent(e);
    if (first) xxSetLogMode(LogMode::Terminal);
    first = false;
  });
  lprt(mark(v));
}

void sn_(const NRules& rules, const Sig& sig) {
  xxSetLogMode(LogMode::Terminal);
  const bool v = theGSVerdict(rules, sig, logGSEvent);
  std::cout << mark(v) << "\n";
}

void ckSNtrs(LogMode logMode, const OutDir& outdir, const Loader& load, const std::string& file) {
  // The parsed sections are let go once translated: the check reuses their memory.
  Sig sig;
  NRules rules;
  {
    RDecls ds = load(file);
    xxSetLogMode(logMode);
    sig = sigDRIM(ds);
    rules = toDRIMReleasing(ds, sig);
  }
  // The answer is spooled as it is made, not held whole.
  Spool text;
  const bool verdict = runGeneralSchema(rules, sig, false, [&text](std::string_view s) { text.put(s); }).verdict;
  text.put("\n******** Signature ********\n");
  for (const auto& d : sig) text.put(showDeclAFSM(d));
  text.put("\n");
  text.put(showRulesAxs(rules, {}));
  text.put("\n\n");
  text.put(ctorText(bool2result(verdict)));
  use_outdir(file, outdir, std::string("sn"), text);
}

void ckSNtrsfile(const OutDir& outdir, const std::string& file) { ckSNtrs(LogMode::Plain, outdir, safeLoadtrs, file); }

void ckSNxml(const OutDir& outdir, const std::string& file) { ckSNtrs(LogMode::Plain, outdir, safeLoadXMLasTRS, file); }

void sntrs(const std::string& file) { ckSNtrs(LogMode::Terminal, std::nullopt, safeLoadtrs, file); }

void snXML(const std::string& file) { ckSNtrs(LogMode::Plain, std::nullopt, safeLoadXMLasTRS, file); }

}  // namespace drim
