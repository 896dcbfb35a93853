// The builders: one call of the model's factory each.
#include "tests/support/Build.h"

#include <utility>

namespace drim::test {

Tm v(const Name& x) { return mkV(x); }
Tm c(const Name& f) { return mkFun(f, {}); }
Tm f(const Name& g, Tms ts) { return mkFun(g, std::move(ts)); }
Tm lam(const Name& x, Tm body) { return mkAbs(x, std::move(body)); }
Tm m(const Name& M, Tms ts) { return mkMeta(M, std::move(ts)); }
// Wraps t one layer per step, so n = 2 gives g(g(t)) and n <= 0 gives t back unchanged.
Tm chain(const Name& g, int n, Tm t) {
  for (int i = 0; i < n; ++i) t = mkFun(g, {std::move(t)});
  return t;
}

Ty b(const Name& base) { return mkB(base); }
Ty arr(Tys args, Ty result) { return mkArrow(std::move(args), std::move(result)); }

NRule rule(const Name& label, Tm l, Tm r) { return NRule{label, Rule{std::move(l), std::move(r)}}; }

Term W(const Name& m) { return mkW(m); }
Term O(const Name& x) { return mkO(x); }
Term C(const Name& c) { return mkC(c); }
// Folds the arguments from the left: A(h, {a, b}) is App(App(h, a), b), and no arguments give h
// itself.
Term A(Term h, std::initializer_list<Term> args) {
  for (const auto& a : args) h = mkApp(h, a);
  return h;
}
Term L(const Name& x, Term body) { return mkLam(x, std::move(body)); }

RTm rid(const Name& x) { return mkRID(x); }
RTm rapp(RTm s, RTm t) { return mkRApp(std::move(s), std::move(t)); }
RTm rlam(std::vector<Name> xs, RTm body) { return mkRLam(std::move(xs), std::move(body)); }
RTm rseq(RTm head, RTm rest) { return mkRSeq(std::move(head), std::move(rest)); }
RTm rend() { return mkREnd(); }
// Built from the last argument back to the first so the list reads in order: {a, b} gives rseq(a,
// rseq(b, rend())).
RTm rargs(std::vector<RTm> as) {
  RTm r = rend();
  for (auto it = as.rbegin(); it != as.rend(); ++it) r = rseq(*it, r);
  return r;
}
// A call is the name applied to its whole argument list, not curried one argument at a time.
RTm rcall(const Name& f, std::vector<RTm> as) { return rapp(rid(f), rargs(std::move(as))); }

}  // namespace drim::test
