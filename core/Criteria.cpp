// The left-linear confluence criteria and the form check of a system.
#include "core/Criteria.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* what) { throw Error(std::string(what) + ": not built yet"); }
}  // namespace

ConfCond confCond(const NRules&) { notYet("confCond"); }
bool triv(const NRules&, const std::vector<CP>&) { notYet("triv"); }
bool linear(const Tm&) { notYet("linear"); }
bool left_linearRule(const NRule&) { notYet("left_linearRule"); }
bool left_linearRules(const NRules&) { notYet("left_linearRules"); }
bool linearRule(const NRule&) { notYet("linearRule"); }
bool linearRules(const NRules&) { notYet("linearRules"); }
bool non2ndTm(const Tm&) { notYet("non2ndTm"); }
bool non2nd(const NRules&) { notYet("non2nd"); }

}  // namespace drim
