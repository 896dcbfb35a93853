// Overlaps of labelled rules and their critical pairs.
#include "core/Overlap.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* what) { throw Error(std::string(what) + ": not built yet"); }
}  // namespace

std::vector<OVL> overlaps(const NRules&) { notYet("overlaps"); }
std::vector<OVL> overlap(const NRule&, const NRule&) { notYet("overlap"); }
NRules numbering(const NRules&) { notYet("numbering"); }
NRules markeq(const NRules&) { notYet("markeq"); }
Tm fvExt(const std::vector<Name>&, const Tm&) { notYet("fvExt"); }
MSubst unifyB(const std::vector<std::pair<char, Name>>&, const Tm&, const Tm&) { notYet("unifyB"); }
MSubst unifyTm(const Tm&, const Tm&) { notYet("unifyTm"); }
std::string unify(const Tm&, const Tm&) { notYet("unify"); }
CP computeCP(const OVL&) { notYet("computeCP"); }
Tm only(const std::vector<std::pair<Tm, std::vector<Name>>>&) { notYet("only"); }

}  // namespace drim
