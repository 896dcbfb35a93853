// Translation of parsed rules into labelled, eta-expanded meta-rules.
#include "core/Translate.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* what) { throw Error(std::string(what) + ": not built yet"); }
}  // namespace

NRules toDRIM(const RDecls&) { notYet("toDRIM"); }
Sig sigDRIM(const RDecls&) { notYet("sigDRIM"); }
Sig toSig(const RDecls& ds) { return sigDRIM(ds); }
NRules trRrule(const Sig&, const Name&, const std::vector<Name>&, const RRule&) { notYet("trRrule"); }
Tm trRTm(const std::vector<Name>&, const RTm&) { notYet("trRTm"); }
Tm tr(const std::vector<Name>&, const std::vector<Name>&, const RTm&) { notYet("tr"); }
Tm etaExp(const Sig&, const ArgCtx&, const Tm&) { notYet("etaExp"); }
Tm etaExpand(const Sig& sig, const Tm& t) { return etaExp(sig, std::nullopt, t); }
Tm etaExpAP(const Sig&, const ArgCtx&, const Tm&) { notYet("etaExpAP"); }
Tm etaExpandAP(const Sig& sig, const Tm& t) { return etaExpAP(sig, std::nullopt, t); }
Tm addAP_tr(const std::vector<Name>&, const RTm&) { notYet("addAP_tr"); }
NRules trRruleAP(const Sig&, const Name&, const std::vector<Name>&, const RRule&) { notYet("trRruleAP"); }

std::string centering(const std::string& s) {
  long n = 38 - static_cast<long>(s.size()) / 2;
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') + s : s;
}

void pr(const RDecls&) { notYet("pr"); }
RDecls swap(const RDecls&) { throw Error("swap: not defined for file sections"); }

}  // namespace drim
