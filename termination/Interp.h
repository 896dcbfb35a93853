// Parametric linear interpretations of a signature: argument masks, fresh
// coefficient names, the model and its text, and the polynomial of a meta-term.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/CtorText.h"
#include "model/NameSupply.h"
#include "model/Types.h"
#include "model/Utils.h"
#include "termination/Poly.h"

namespace drim {

// Model = [(symbol, (Poly, coefficient names))] in signature order.
using ModelEntry = std::pair<Name, std::pair<Poly, Names>>;
using Model = std::vector<ModelEntry>;
// Selected model: [(symbol, Poly)].
using SelModel = std::vector<std::pair<Name, Poly>>;
// Mask list: (symbol, 1-based argument position) pairs.
using Masks = std::vector<std::pair<Name, int>>;
// Masks grouped per symbol (toAdj): positions in order of appearance.
using GroupedMasks = Adj<Name, int>;

// The value of the first pair with the key; else ends the run with
// "trustLookup: no " + key text + " in " + context.
template <class K, class V>
const V& trustLookup(const K& key, const std::vector<std::pair<K, V>>& al, const std::string& context) {
  for (const auto& [k, v] : al)
    if (k == key) return v;
  std::string msg = "trustLookup: no ";
  ctorText(msg, 0, key);
  throw Error(msg + " in " + context);
}

// prefix + (the next counter value - 1): a0, a1, ... after a counter reset (a-1 after a98).
Name xxNewCoff(NameSupply& ns, const std::string& prefix);

// Exponent vectors of a linear polynomial in n variables: one per index not
// in masked (indices counted from n down), then the constant's all-zero vector.
std::vector<Exps> mkVars_(int n, const std::vector<int>& masked);
// Each position k in 1..n becomes n - k + 1; any other ends the run.
std::vector<int> correct(int n, const std::vector<int>& ks);
// (linear Poly over the unmasked positions, its n + 1 coefficient names, all drawn).
std::pair<Poly, Names> mkPoly(NameSupply& ns, const Name& f, int n, const std::vector<int>& masked);

// Argument positions that hold an abstraction or a meta-variable with arguments.
Masks mask(const std::optional<std::pair<Name, int>>& ctx, const Tm& t);
Masks cm(const NRule& r);                  // masks of the left side, then of the right side
GroupedMasks computeMasks(const NRules& rs);  // cm of every rule, grouped per symbol
GroupedMasks maskArgs(const Tm& t);           // mask without context, grouped per symbol

Model filModel(NameSupply& ns, const Sig& sig, const GroupedMasks& masks);  // mkPoly per declaration, in order
SelModel selModel(const Model& m);   // the polynomials without the names
Names coffs(const Model& m);         // every coefficient name, symbol by symbol
// "f(x,y)=a0x+a1y+a2, c=a3": arity from the signature, polynomial by showpoly.
std::string showModel(const Sig& sig, const SelModel& m);

// Polynomial of t over variables names (variable i is names[i]), with the name-to-index map.
std::pair<Poly, std::map<Name, int>> interpPoly(const Names& names,
                                                const std::map<Name, Poly>& model, const Tm& t);
Poly interp(const Names& names, const SelModel& model, const Tm& t);  // normalised interpPoly
std::pair<Poly, std::pair<Poly, std::map<Name, int>>> interp_(const Names& names,
                                                              const SelModel& model, const Tm& t);

}  // namespace drim
