// The termination driver: General Schema text and the `sn --drim` answers.
#include "driver/SnDriver.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* f) { throw Error(std::string(f) + ": not built yet"); }
}  // namespace

GSTriple generalSchema(const NRules&, const Sig&) { notYet("generalSchema"); }
void ckSNtrs(int, const OutDir&, const Loader&, const std::string&) { notYet("sn --drim"); }
void ckSNtrsfile(const OutDir&, const std::string&) { notYet("sn --drim"); }
void ckSNxml(const OutDir&, const std::string&) { notYet("sn --drim on XML problems"); }
void sntrs(const std::string&) { notYet("sntrs"); }
void snXML(const std::string&) { notYet("snXML"); }
RDecls safeLoadtrs(const std::string&) { notYet("safeLoadtrs"); }
RDecls safeLoadXMLasTRS(const std::string&) { notYet("safeLoadXMLasTRS"); }

}  // namespace drim
