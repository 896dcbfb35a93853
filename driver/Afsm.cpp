// AFSM writer: WANDA's notation of terms, types, declarations and rules.
#include "driver/Afsm.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* what) { throw Error(std::string(what) + ": not built yet"); }
}  // namespace

std::string showTmAFSM(const Tm&) { notYet("showTmAFSM"); }
std::string showTmAFSM_(const Tm& t) { return showTmAFSM(t); }
std::string showTmFun(const Name&, const Tms&) { notYet("showTmFun"); }
std::string showSeqAFSM(const Tms&, const std::string&, const std::string&) { notYet("showSeqAFSM"); }
std::string showRuleAFSM(const NRule&) { notYet("showRuleAFSM"); }
std::vector<Name> funsTm(const Tm&) { notYet("funsTm"); }
std::vector<Name> funsRule(const NRule&) { notYet("funsRule"); }
std::string showTyAFSM_(const Ty&) { notYet("showTyAFSM'"); }
std::string showTyAFSM(const Ty&) { notYet("showTyAFSM"); }
std::string showProdTy(const Tys&) { notYet("showProdTy"); }
std::string showTySeqAFSM(const Tys&, const std::string&, const std::string&) { notYet("showTySeqAFSM"); }
std::string showDeclAFSM(const Decl&) { notYet("showDeclAFSM"); }
std::string showDeclP(const Decl&) { notYet("showDeclP"); }
std::string showSigAFSM(const std::string&, const Sig&) { notYet("showSigAFSM"); }
std::string drimtoAFSM(const NRules&, const Sig&) { notYet("drimtoAFSM"); }
std::string trs2afsm(const RDecls&) { throw Error("print --format afsm: not built yet"); }
Sig sigAFSM(const RDecls&) { notYet("sigAFSM"); }

}  // namespace drim
