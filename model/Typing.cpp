// Meta-variable typing: signature look-up and inference from argument positions.
#include "model/Typing.h"

namespace drim {

namespace {
[[noreturn]] void notYet() { throw Error("meta-variable typing: not built yet"); }
}  // namespace

Ty lookupSig(const Name&, const Sig&) { notYet(); }
Ty typeOf(const Name&, const Sig&) { notYet(); }
int arity(const Name&, const Sig&) { notYet(); }
Ty argTyAt(const Name&, int, const Sig&) { notYet(); }
NRule pickNRule(const Name&, const NRules&) { notYet(); }
bool occur(const Name&, const Tm&) { notYet(); }
std::vector<int> whichOccur(const Name&, const Tms&) { notYet(); }
bool occurMvar(const Name&, const Tm&) { notYet(); }
Sig collect(const Sig&, const ArgCtx&, const Tm&) { notYet(); }
Sig mvarSigTm(const Sig&, const Tm&) { notYet(); }
Sig mvarSigNRule(const Sig&, const NRules&) { notYet(); }
Ty inferMvarIn(const Name&, const Sig&, const Tm&) { notYet(); }
Ty inferMvar(const Name&, const NRules&, const Sig&) { notYet(); }
Ty typeOfTm(const Tm&, const Sig&, const Sig&) { notYet(); }

}  // namespace drim
