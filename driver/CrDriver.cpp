// The built-in confluence check of a rule file and its answer text.
#include "driver/CrDriver.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* what) { throw Error(std::string(what) + ": not built yet"); }
}  // namespace

std::pair<Result, std::string> ckCR(const NRules&, const Sig&) { notYet("ckCR"); }
std::string showResult(const std::pair<Result, std::string>&) { notYet("showResult"); }
void ckCRtrsfile(const OutDir&, const std::string&) { notYet("cr --drim"); }
std::pair<Result, std::string> ckCRtrs(int, const OutDir&, const Loader&, const std::string&) { notYet("ckCRtrs"); }
void crtrs(const std::string&) { notYet("crtrs"); }
void cr(const NRules&, const Sig&) { notYet("cr"); }

}  // namespace drim
