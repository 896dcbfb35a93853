// Short builders of meta-terms and rules for the tests of the core.
#pragma once

#include "model/Types.h"

namespace drim::test {

inline Tm v(const Name& x) { return mkV(x); }
inline Tm c(const Name& f) { return mkFun(f, {}); }
inline Tm f(const Name& g, Tms args) { return mkFun(g, std::move(args)); }
inline Tm lam(const Name& x, const Tm& b) { return mkAbs(x, b); }
inline Tm m(const Name& M, Tms args = {}) { return mkMeta(M, std::move(args)); }
inline NRule rule(const Name& label, const Tm& l, const Tm& r) { return NRule{label, Rule{l, r}}; }

}  // namespace drim::test
