// Higher-order pattern unification and matching.
#include "unify/Unif.h"

namespace drim {

#define NOT_YET(n) throw Error(n " not built yet")
LSubst punify(const BinderCtx&, const Term&, const Term&) { NOT_YET("punify"); }
LSubst pmatch(const BinderCtx&, const Term&, const Term&) { NOT_YET("pmatch"); }
LSubst unif(const BinderCtx&, const LSubst&, const Term&, const Term&) { NOT_YET("unif"); }
LSubst cases(const BinderCtx&, const LSubst&, const Term&, const Term&) { NOT_YET("cases"); }
LSubst rigidrigid(const BinderCtx&, const Term&, const Terms&, const Term&, const Terms&, const LSubst&) { NOT_YET("rigidrigid"); }
LSubst flexflex(const BinderCtx&, const Name&, const Terms&, const Name&, const Terms&, const LSubst&) { NOT_YET("flexflex"); }
LSubst flexflex1(const Name&, const Terms&, const Terms&, const LSubst&) { NOT_YET("flexflex1"); }
LSubst flexflex2(const BinderCtx&, const Name&, const Terms&, const Name&, const Terms&, const LSubst&) { NOT_YET("flexflex2"); }
LSubst flexflex2_(const BinderCtx&, const Name&, const Terms&, const Name&, const Terms&, const LSubst&) { NOT_YET("flexflex2_"); }
LSubst flexrigid(const std::string&, const BinderCtx&, const Name&, const Terms&, const Term&, const LSubst&) { NOT_YET("flexrigid"); }
LSubst prune(const std::string&, const BinderCtx&, const Terms&, const LSubst&, const Term&) { NOT_YET("prune"); }

}  // namespace drim
