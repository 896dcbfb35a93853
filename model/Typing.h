// Types of names in a signature and of meta-variables from their argument positions.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Types.h"

namespace drim {

// A signature with the first declaration of each name found by hash.
class IndexedSig {
 public:
  explicit IndexedSig(Sig sig);
  IndexedSig(const IndexedSig&) = delete;  // the index points into sig
  IndexedSig& operator=(const IndexedSig&) = delete;
  const Sig& sig() const { return sig_; }
  const Decl* find(std::string_view f) const {
    auto it = first_.find(f);
    return it == first_.end() ? nullptr : &sig_[it->second];
  }

 private:
  Sig sig_;
  std::unordered_map<std::string_view, std::size_t> first_;
};

// Argument position of a term: absent, or (function symbol, 1-based index).
using ArgCtx = std::optional<std::pair<Name, int>>;

Ty lookupSig(const Name& name, const Sig& sig);     // type of the first entry named so; Unknown if none
Ty lookupSig(const Name& name, const IndexedSig& sig);  // the same by hash
int arity(const Name& name, const Sig& sig);        // number of argument types (0 unless an arrow)
Ty argTyAt(const Name& f, int i, const Sig& sig);   // i-th argument type of f; index error if f has fewer
Ty argTyOf(const Name& f, int i, const Ty& fty);    // i-th argument type of f's type fty; the same error
NRule pickNRule(const Name& label, const NRules& rs);  // first rule with the label; error if none
bool occur(const Name& m, const Tm& t);                 // m occurs anywhere in t
std::vector<int> whichOccur(const Name& m, const Tms& ts);  // 1-based indices of the ts where m occurs
bool occurMvar(const Name& m, const Tm& t);   // t is m, under abstractions, possibly eta-expanded once
Sig collect(const Sig& sig, const ArgCtx& c, const Tm& t);  // one declaration per meta-variable occurrence
Sig mvarSigTm(const Sig& sig, const Tm& t);                 // collect with no context
Sig mvarSigTm(const IndexedSig& sig, const Tm& t);          // the same, symbols looked up by hash
Sig mvarSigNRule(const Sig& sig, const NRules& rs);         // collect over left sides, repeats dropped
Ty inferMvarIn(const Name& m, const Sig& sig, const Tm& t);       // m's type from its argument position
Ty inferMvar(const Name& m, const NRules& rs, const Sig& sig);   // first known inferMvarIn over the rules
Ty typeOfTm(const Tm& t, const Sig& fsig, const Sig& msig);      // result type of the term's head
Ty typeOfTm(const Tm& t, const IndexedSig& fsig, const Sig& msig);  // the same, symbols looked up by hash

}  // namespace drim
