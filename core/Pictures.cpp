// Texts and pictures of overlaps and critical pairs.
#include "core/Pictures.h"

namespace drim {

namespace {
// Always throws an Error whose message is the given name followed by a fixed note; being
// [[noreturn]], it lets the functions below end without returning a string.
[[noreturn]] void notYet(const char* what) { throw Error(std::string(what) + ": not built yet"); }
}  // namespace

// Each function here only calls notYet, so every call raises an Error naming it and none yields
// text.
std::string showCPsE(int, const NRules&, const NRules&, const std::vector<CP>&) { notYet("showCPsE"); }
std::string showCP(int, const CP&) { notYet("showCP"); }
std::string showJoin(int, const NormalForms&, const NRules&, const TmPairs&) { notYet("showJoin"); }
std::string showOVL(int, const OVL&) { notYet("showOVL"); }
std::string showPOVL(int, const POVL&) { notYet("showPOVL"); }
std::string fixed(const std::string&) { notYet("fixed"); }
std::string lastCenter(int, const std::string&) { notYet("lastCenter"); }
std::string showPos(const Position&) { notYet("showPos"); }
std::string ovlText(const OVL&) { notYet("ovlText"); }
std::string cpText(const CP&) { notYet("cpText"); }
std::string ovlsText(const std::vector<OVL>&) { notYet("ovlsText"); }
std::string cpsText(const std::vector<CP>&) { notYet("cpsText"); }

}  // namespace drim
