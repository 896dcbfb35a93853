// Fixtures for interactive testing.
#include "api/Fixtures.h"

#include "api/Flat.h"
#include "api/Printing.h"
#include "api/Utilities.h"
#include "core/Simul.h"
#include "core/Translate.h"
#include "io/Loaders.h"
#include "model/Utils.h"
#include "termination/ExplicitSubst.h"

namespace drim::fixtures {

namespace {
// V, F, M and L wrap mkV, mkFun, mkMeta and mkAbs, with F and M defaulting to no arguments; R
// pairs a label with a rule built from its two sides.
Tm V(const Name& x) { return mkV(x); }
Tm F(const Name& f, Tms ts = {}) { return mkFun(f, std::move(ts)); }
Tm M(const Name& m, Tms ts = {}) { return mkMeta(m, std::move(ts)); }
Tm L(const Name& x, Tm b) { return mkAbs(x, std::move(b)); }
NRule R(const Name& l, Tm a, Tm b) { return NRule{l, Rule{std::move(a), std::move(b)}}; }
}  // namespace

// Each fixture is a function-local static, so it is built on the first call only, once even if
// first calls race, and then returned by reference.
const Tm& bot() {
  static const Tm v = F("bot");
  return v;
}

const Tm& fhha() {
  static const Tm v = F("f", {F("h", {F("h", {V("a")})})});
  return v;
}

const Tm& s6() {
  static const Tm v = F("f", {L("x", F("f", {L("xd7", F("g", {F("f", {L("z2", M("H5")), L("z2", M("H2"))}), V("xd7")})),
                                             M("H5")})),
                              L("z1", M("H2"))});
  return v;
}

const Sig& sig() {
  static const Ty term = mkB("term");
  // abs takes a single argument of type term -> term, so its argument is written as an
  // abstraction, as in re().
  static const Sig v{{"abs", mkArrow({mkArrow({term}, term)}, term)}, {"app", mkArrow({term, term}, term)}};
  return v;
}

const NRules& re() {
  static const NRules v{
      R("1", F("app", {F("abs", {L("x", M("T", {V("x")}))}), M("S")}), M("T", {M("S")})),
      R("2", F("app", {F("abs", {L("y", F("abs", {L("x", M("M", {V("y"), V("x")}))}))}), M("S")}),
        F("abs", {L("x", F("app", {F("abs", {L("y", M("M", {V("y"), V("x")}))}), M("S")}))})),
      R("3", F("app", {F("app", {F("abs", {L("x", M("T", {V("x")}))}), M("S")}), M("U")}),
        F("app", {F("abs", {L("x", F("app", {M("T", {V("x")}), M("U")}))}), M("S")}))};
  return v;
}

const NRules& rus() {
  // The file is read relative to the working directory on the first call only; s1, s2 and s5
  // depend on it through this static.
  static const NRules v = toDRIM(safeLoadtrs("ex/454.trs"));
  return v;
}

const Selections& s1() {
  static const Selections v = genMatched(Selector(selectSimuPoss), fhha(), rus());
  return v;
}

const Tms& s2() {
  static const Tms v = simusteps(rus(), fhha());
  return v;
}

const Reduct& s3() {
  // The selection is built by hand and not taken from genMatched: rule "3" at position {1}, with
  // X% bound to the object variable a.
  static const Reduct v = rewritePoss(
      fhha(), Selection{MatchedRule{R("3", F("h", {M("X%")}), F("h'", {M("X%")})), Position{1}, MSubst{{"X%", V("a")}}}});
  return v;
}

const Reduct& s5() {
  // nth(s1(), 3) requires s1 to have enough selections; s5 and s5_ share that selection, and s5_
  // passes an empty label list.
  static const Reduct v = rewritePoss(fhha(), nth(s1(), 3));
  return v;
}

const Reduct& s5_() {
  static const Reduct v = rewritePoss_({}, fhha(), nth(s1(), 3));
  return v;
}

const RDecls& s6e() {
  static const RDecls v = safeLoadtrs("hor/sttrs/Applicative_05__Ex6_11.trs");
  return v;
}

const Selections& s7() {
  // toDRIM of s6e runs only once, inside this static's initialiser, and draws its names from the
  // thread's supply at that moment.
  static const Selections v = genMatched(Selector(selectOnePoss), s6(), toDRIM(s6e()));
  return v;
}

const Tm& s8() {
  // The signature for the eta-expansion comes from the same file as s7, through sigDRIM of s6e.
  static const Tm v = etaExpand(sigDRIM(s6e()), F("f", {F("f", {M("Z"), M("U"), V("x")}), M("U")}));
  return v;
}

const std::vector<std::pair<std::string, bool>>& tt2() {
  // Each pair holds a file name from tt2Dir and whether bindingCRS holds for it.
  static const std::vector<std::pair<std::string, bool>> v = dotrsdir(bindingCRS, tt2Dir);
  return v;
}

}  // namespace drim::fixtures
