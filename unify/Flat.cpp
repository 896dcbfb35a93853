// The fixed entry points of the unifier and its toolkit: each runs the
// explicit form over the thread's name supply.
#include "model/Cells.h"
#include "unify/Lambda.h"
#include "unify/Unif.h"

namespace drim {

// Each wrapper below forwards to its explicit form with this thread's name supply, so the names a
// call invents depend on the calls made before it on the same thread.
Name xxNewO(const Name& base) { return xxNewO(threadNames(), base); }
Term xxNewW(const Name& base) { return xxNewW(threadNames(), base); }
// taken is passed through unchanged; it decides which candidate names are already in use.
Name freshName(const Name& base, const std::function<bool(const Name&)>& taken) {
  return freshName(threadNames(), base, taken);
}
Term substvar(const Term& t, const Name& x, const Term& s) { return substvar(threadNames(), t, x, s); }
Term rename(const Name& y, const Name& x, const Term& t) { return rename(threadNames(), y, x, t); }
Term ap(const Term& s, const Term& t) { return ap(threadNames(), s, t); }
Term betaNF(const Term& t) { return betaNF(threadNames(), t); }
Term red(const Term& s, const Terms& args) { return red(threadNames(), s, args); }
Term subst(const Term& t, const Name& m, const Term& s) { return subst(threadNames(), t, m, s); }
LSubst co(const LSubst& th, const LSubst& acc) { return co(threadNames(), th, acc); }
LSubst composeAll(const LSubst& th) { return composeAll(threadNames(), th); }
// th is taken by value so it can be moved into the explicit form.
LSubst idempotent(LSubst th) { return idempotent(threadNames(), std::move(th)); }
Term devar(const LSubst& th, const Term& t) { return devar(threadNames(), th, t); }
Term devarBy(const SubstLookup& look, const Term& t) { return devarBy(threadNames(), look, t); }

// The binder context and both terms go through unchanged; only the name supply is added.
LSubst punify(const BinderCtx& ctx, const Term& s, const Term& t) { return punify(threadNames(), ctx, s, t); }
LSubst pmatch(const BinderCtx& ctx, const Term& p, const Term& t) { return pmatch(threadNames(), ctx, p, t); }
Unified unifyT(const BinderCtx& ctx, const Term& s, const Term& t) { return unifyT(threadNames(), ctx, s, t); }
Unified matchT(const BinderCtx& ctx, const Term& p, const Term& t) { return matchT(threadNames(), ctx, p, t); }
LSubst unif(const BinderCtx& ctx, const LSubst& th, const Term& s, const Term& t) {
  return unif(threadNames(), ctx, th, s, t);
}
LSubst cases(const BinderCtx& ctx, const LSubst& th, const Term& s, const Term& t) {
  return cases(threadNames(), ctx, th, s, t);
}
LSubst rigidrigid(const BinderCtx& ctx, const Term& h1, const Terms& as, const Term& h2, const Terms& bs,
                  const LSubst& th) {
  return rigidrigid(threadNames(), ctx, h1, as, h2, bs, th);
}
LSubst flexflex(const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                const LSubst& th) {
  return flexflex(threadNames(), ctx, f1, as, f2, bs, th);
}
// Unlike the other flexflex forms this one takes no binder context, only the single meta-variable
// name f.
LSubst flexflex1(const Name& f, const Terms& as, const Terms& bs, const LSubst& th) {
  return flexflex1(threadNames(), f, as, bs, th);
}
LSubst flexflex2(const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                 const LSubst& th) {
  return flexflex2(threadNames(), ctx, f1, as, f2, bs, th);
}
// Forwards to the explicit flexflex2, the same target as the wrapper above, so both names give the
// same result.
LSubst flexflex2_(const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                  const LSubst& th) {
  return flexflex2(threadNames(), ctx, f1, as, f2, bs, th);
}
// side is passed through as given, alongside the context, the flex head f with its arguments and
// the rigid term t.
LSubst flexrigid(const std::string& side, const BinderCtx& ctx, const Name& f, const Terms& as, const Term& t,
                 const LSubst& th) {
  return flexrigid(threadNames(), side, ctx, f, as, t, th);
}
// Arguments are forwarded in the order given: side, context, allowed terms, substitution, then the
// term.
LSubst prune(const std::string& side, const BinderCtx& ctx, const Terms& allowed, const LSubst& th,
             const Term& t) {
  return prune(threadNames(), side, ctx, allowed, th, t);
}

}  // namespace drim
