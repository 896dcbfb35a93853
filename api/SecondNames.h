// The second names of entry points: each gives what its first name gives.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "api/Cells.h"
#include "api/Flat.h"
#include "api/ModuloReport.h"
#include "core/Subst.h"
#include "core/Translate.h"
#include "io/Loaders.h"
#include "model/Print.h"
#include "model/Typing.h"
#include "render/Afsm.h"
#include "render/Writers.h"
#include "termination/Poly.h"

namespace drim {

// showNRules only renames showRules and keeps its mode argument.
inline std::string showNRules(LogMode m, const NRules& rs) { return showRules(m, rs); }
inline Ty typeOf(const Name& name, const Sig& sig) { return lookupSig(name, sig); }
inline LogMode setLogMode(LogMode m) { return xxSetLogMode(m); }
// xxlprt forwards to xxlpr, so it logs nothing and only returns v, unlike lprt.
template <class T> T xxlprt(const std::string& msg, T v) { return xxlpr(msg, std::move(v)); }
inline PolyTm poly2PolyTm(const Poly& p, const std::vector<Name>& names) { return toPolyTm(p, names); }
// Through cri, wcr sets the log mode to Terminal and wcrtex sets it to TeX before reporting, so
// the mode change persists after the call.
inline Result wcr(const NRules& rules) { return cri(rules); }
inline Result wcrtex(const NRules& rules) { return critex(rules); }
inline std::string showTmAFSM_(const Tm& t) { return showTmAFSM(t); }
inline RDecls loadtrs(const std::string& path) { return safeLoadtrs(path); }
// safeloadptrs returns the text of loadptrs unchanged.
inline std::string safeloadptrs(const std::string& path) { return loadptrs(path); }
inline Sig toSig(const RDecls& ds) { return sigDRIM(ds); }
// One alpha overload takes an explicit name supply, the other uses the thread's supply through the
// flat alphaEq.
inline bool alpha(NameSupply& ns, const Tm& s, const Tm& t) { return alphaEq(ns, s, t); }
inline bool alpha(const Tm& s, const Tm& t) { return alphaEq(s, t); }
// showAppseqAFS with the opening as separator too (which it does not use).
inline std::string showSeqAFS(const Tms& ts, const std::string& open) { return showAppseqAFS(ts, open, open); }

}  // namespace drim
