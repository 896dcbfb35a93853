// Constant values for interactive testing, each computed when first used;
// rus, s1, s2, s5, s5_, s6e, s7, s8 and tt2 read rule files relative to the
// working directory.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/Rewrite.h"
#include "model/Types.h"

namespace drim::fixtures {

const Tm& bot();            // bot
const Tm& fhha();           // f(h(h(a))), a an object variable
const Tm& s6();             // f(x.f(xd7.g(f(z2.H5, z2.H2), xd7), H5), z1.H2)
const Sig& sig();           // abs : (term -> term) -> term, app : term * term -> term
const NRules& re();         // three beta-like rules over abs and app
const NRules& rus();        // toDRIM of "ex/454.trs"
const Selections& s1();     // genMatched selectSimuPoss on fhha under rus
const Tms& s2();            // simusteps rus fhha
const Reduct& s3();         // rewritePoss of fhha with rule "3" h(X%) => h'(X%) at [1]
const Reduct& s5();         // rewritePoss of fhha with the third selection of s1
const Reduct& s5_();        // rewritePoss_ [] fhha with the third selection of s1
const RDecls& s6e();        // the sections of "hor/sttrs/Applicative_05__Ex6_11.trs"
const Selections& s7();     // genMatched selectOnePoss on s6 under toDRIM of s6e
const Tm& s8();             // etaExpand under sigDRIM s6e of f(f(Z, U, x), U)
// The directory that tt2 scans.
inline const std::string tt2Dir = "hor/sttrs";
const std::vector<std::pair<std::string, bool>>& tt2();  // dotrsdir bindingCRS of tt2Dir

}  // namespace drim::fixtures
