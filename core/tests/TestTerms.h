// Short builders of meta-terms and raw terms for the core tests.
#pragma once

#include "model/Types.h"

namespace drim::test {

inline Tm V(const Name& x) { return mkV(x); }
inline Tm F(const Name& f, Tms ts = {}) { return mkFun(f, std::move(ts)); }
inline Tm M(const Name& m, Tms ts = {}) { return mkMeta(m, std::move(ts)); }
inline Tm L(const Name& x, Tm b) { return mkAbs(x, std::move(b)); }
inline Ty B(const Name& b) { return mkB(b); }
inline Ty A(Tys as, Ty r) { return mkArrow(std::move(as), std::move(r)); }
inline NRule R(const Name& l, Tm a, Tm b) { return NRule{l, Rule{std::move(a), std::move(b)}}; }

inline RTm Id(const Name& x) { return mkRID(x); }
inline RTm App(RTm s, RTm t) { return mkRApp(std::move(s), std::move(t)); }
inline RTm Lam(std::vector<Name> xs, RTm b) { return mkRLam(std::move(xs), std::move(b)); }
// The parenthesised argument sequence (a1, ..., an).
inline RTm Seq(std::vector<RTm> as) {
  RTm r = mkREnd();
  for (auto it = as.rbegin(); it != as.rend(); ++it) r = mkRSeq(*it, r);
  return r;
}
// f(a1, ..., an) as the reader builds it.
inline RTm Call(const Name& f, std::vector<RTm> as) { return App(Id(f), Seq(std::move(as))); }

}  // namespace drim::test
