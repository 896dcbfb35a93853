// The termination driver: General Schema text and the `sn --drim` answers.
#include "driver/SnDriver.h"

#include "core/Translate.h"
#include "driver/Afsm.h"
#include "driver/Xml.h"
#include "model/Cells.h"
#include "model/CtorText.h"
#include "model/PrintTy.h"
#include "reader/Parser.h"

namespace drim {

GSTriple generalSchema(const NRules& rules, const Sig& sig) {
  xxResetSNlog();
  GSOutcome out = theGS(rules, sig);
  // The log is read only now that the check has finished.
  std::string text = "******** Modified General Schema criterion ********\n";
  text += snLogText();
  text += out.verdict ? "#SN!" : "#No idea..";
  return GSTriple{out.verdict, out.failed, std::move(text)};
}

void ckSNtrs(int logMode, const OutDir& outdir, const Loader& load, const std::string& file) {
  const RDecls ds = load(file);
  xxSetLogMode(logMode);
  const NRules rules = toDRIM(ds);
  const Sig sig = sigDRIM(ds);
  GSTriple gs = generalSchema(rules, sig);
  std::string text = std::move(gs.text);
  text += "\n******** Signature ********\n";
  for (const auto& d : sig) text += showDeclAFSM(d);
  text += "\n";
  text += showRulesAxs(rules, {});
  text += "\n\n";
  text += ctorText(bool2result(gs.verdict));
  use_outdir(file, outdir, std::string("sn"), text);
}

void ckSNtrsfile(const OutDir& outdir, const std::string& file) { ckSNtrs(2, outdir, safeLoadtrs, file); }

void ckSNxml(const OutDir& outdir, const std::string& file) { ckSNtrs(2, outdir, safeLoadXMLasTRS, file); }

void sntrs(const std::string& file) { ckSNtrs(0, std::nullopt, safeLoadtrs, file); }

void snXML(const std::string& file) { ckSNtrs(2, std::nullopt, safeLoadXMLasTRS, file); }

RDecls safeLoadtrs(const std::string& path) { return parseTrs(readFileText(path)); }

RDecls safeLoadXMLasTRS(const std::string& path) { return ptrs2xtrs(xmlToPtrs(path)); }

}  // namespace drim
