// Lambda-term toolkit of the pattern unifier: fresh names, freezing,
// variables, substitution with renaming, beta, composition and flex helpers.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/NameSupply.h"
#include "model/Types.h"
#include "model/Utils.h"

namespace drim {

// BinderCtx = [(kind, name)], newest first; kind 'B' both sides, 'L' left only, 'R' right only.
using BinderCtx = std::vector<std::pair<char, Name>>;

// ---------------------------------------------------------------------------
// Fresh names, trace and failure.
Name xxNewO(NameSupply& ns, const Name& base);  // base followed by the next counter value
Term xxNewW(NameSupply& ns, const Name& base);  // W of xxNewO base
// xxNewO base, drawn again while taken(name) holds; the counter advances once per draw.
Name freshName(NameSupply& ns, const Name& base, const std::function<bool(const Name&)>& taken);
// y is a meta-variable, object variable or binder of t (free or bound).
bool occursIn(const Name& y, const Term& t);
bool freeIn(const Name& x, const Term& t);  // x is among fv(t)

// The disabled trace hook: gives x and writes nothing.
template <class T>
T xxtrace(const std::string& /*msg*/, T x) { return x; }

LSubst xxFail(const std::string& msg);  // [("FAIL", O msg)]

// UnifFailure = AbsAgainstRigid s t | RigidClash h1 h2 | FlexFlexArity F
//              | Occurs F t | Escape (O y) allowed: why an equation has no
// unifier, with the terms concerned; its words are made only when shown.
struct UnifFailure {
  enum class Kind { AbsAgainstRigid, RigidClash, FlexFlexArity, Occurs, Escape };
  Kind kind;
  Terms terms;  // Escape: the escaping variable, then the terms it may not be among
};
std::string failureText(const UnifFailure& f);  // the message of the flat form's FAIL entry

// Unified = a substitution, and the failure when the problem has no solution.
// After a failure the unifier goes on with the other argument pairs: subst
// then holds the bindings made after the last failure, as the flat form
// lists them behind its FAIL entry.
struct Unified {
  std::optional<UnifFailure> failure;
  LSubst subst;
  bool failed() const { return failure.has_value(); }
};
LSubst flat(const Unified& u);  // u.subst, behind [("FAIL", O message)] when u failed
// Ends the run: "term nested more than <bound> levels deep in the unifier".
[[noreturn, gnu::noinline, gnu::cold]] void unifierTooDeep(int bound);
Name unO(const Term& t);                // x of O x; anything else ends the run

// Freezing for matching: W x <-> C "*x".
Term gr(const Term& t);  // every W x becomes C ('*' followed by x)
Term rg(const Term& t);  // every C "*x" becomes W x

// ---------------------------------------------------------------------------
// Lists.

// The value of the first pair with key k.
template <class K, class V>
std::optional<V> assoc(const K& k, const std::vector<std::pair<K, V>>& ps) {
  for (const auto& p : ps)
    if (p.first == k) return p.second;
  return std::nullopt;
}

// Left fold: f(...f(f(a, y1), y2)..., yn), f taking the pair (accumulator, element).
template <class A, class B, class F>
A foldlN(F&& f, const std::pair<A, std::vector<B>>& start) {
  A acc = start.first;
  for (const auto& y : start.second) acc = f(std::pair<A, B>(std::move(acc), y));
  return acc;
}

// Another name of subseteq.
template <class T>
bool subset(const std::vector<T>& xs, const std::vector<T>& ys) { return subseteq(xs, ys); }
template <class T>
bool supset(const std::vector<T>& xs, const std::vector<T>& ys) { return subset(ys, xs); }

// xs without its element at 0-based index i; an index beyond the list ends the run.
template <class T>
std::vector<T> del(size_t i, const std::vector<T>& xs) {
  DRIM_ASSERT(i < xs.size(), "del: index " + std::to_string(i) + " beyond a list of length " +
                                 std::to_string(xs.size()));
  std::vector<T> out;
  out.reserve(xs.size() - 1);
  for (size_t j = 0; j < xs.size(); ++j)
    if (j != i) out.push_back(xs[j]);
  return out;
}

// ---------------------------------------------------------------------------
// Variables (left to right, repeats kept); a :#: pair or End ends the run.
Names fv(const Term& t);   // free object variables
Names bdv(const Term& t);  // binder names
Names fmv(const Term& t);  // meta-variables

// Substitution and beta; unchanged subterms are shared, binders renamed with fresh names.
Term substvar(NameSupply& ns, const Term& t, const Name& x, const Term& s);  // t with s for free O x
Term rename(NameSupply& ns, const Name& y, const Name& x, const Term& t);  // t with O y for free O x
Term ap(NameSupply& ns, const Term& s, const Term& t);  // one beta step of s applied to t
Term betaNF(NameSupply& ns, const Term& t);  // one bottom-up beta pass
Term red(NameSupply& ns, const Term& s, const Terms& args);  // s applied to args, reducing at the head
Term subst(NameSupply& ns, const Term& t, const Name& m, const Term& s);  // t with s for W m, no beta

// Composition.
LSubst co(NameSupply& ns, const LSubst& th, const LSubst& acc);  // every binding of th applied to acc's values, in order
LSubst composeAll(NameSupply& ns, const LSubst& th);  // ordinary names oldest first, then the '%' pairs
// The same pairs with every bound meta-variable put into the values until none is left
// (a composed substitution may still name meta-variables bound before a binding was made).
LSubst idempotent(NameSupply& ns, LSubst th);
MSubst ltermsubTOmetasub(const LSubst& th);      // the same pairs with meta-term values

// Dereferencing and occurs check through a substitution (searched front to back).
Term devar(NameSupply& ns, const LSubst& th, const Term& t);  // head meta-variable replaced while bound
bool occ(const Name& m, const LSubst& th, const Term& t);  // m occurs in t, looking through th

// The same two over any lookup (the value of a name's binding, or null).
using SubstLookup = std::function<const Term*(const Name&)>;
Term devarBy(NameSupply& ns, const SubstLookup& look, const Term& t);
bool occBy(const Name& m, const SubstLookup& look, const Term& t);

// ---------------------------------------------------------------------------
// Flex building blocks.
// The most argument names there are: one byte after the 'z', code '0' + i below 256.
inline constexpr size_t kMaxArgs = 255 - '0';
Names mkvarsN(size_t n);  // z1 .. z9, z:, z;, ... (not drawn from the counter); more than kMaxArgs ends the run

// One argument name per element of xs.
template <class T>
Names mkvars(const std::vector<T>& xs) { return mkvarsN(xs.size()); }

// The O names of the arguments common to as and bs, in the order of the shorter list;
// where names runs parallel to the short list instead, by position in it (see the source).
Terms eqsel(const Names& names, const Terms& as, const Terms& bs);

Term discharge(const std::vector<std::pair<Term, Name>>& ps, const Term& t);  // listed subterms by O name
Term abst(const Names& xs, const Term& t);                          // xs1. xs2. ... t
Term hnf(const Names& xs, const Term& h, const Terms& args);        // xs. h applied to args
Term ext(const Names& vs, const Term& t);                           // vs as leading args of every W

// Subterm tests.
Terms subterms(const Term& t);         // t first, then the children's subterms in order
Terms strict_subterms(const Term& t);  // subterms without the leading t
bool isStrictSubterm(const Term& s, const Term& t);  // s among strict_subterms t, without listing them
bool global_restriction(const Name& h1, const Terms& as, const Name& h2, const Terms& bs);  // no arg strictly inside another
bool local_restriction(const Term& h, const Terms& as);  // true exactly when as is empty
// Side = FR | RF: which side of a flex-rigid equation holds the meta-variable.
enum class Side { FR, RF };
Side sideOf(const std::string& side);     // "FR" or "RF"; anything else ends the run
char whichSide(Side side);                // 'L' for FR, 'R' for RF
char whichSide(const std::string& side);  // 'L' for "FR", 'R' for "RF"
bool flexSymbol(const Name& n);           // n begins with '%'

}  // namespace drim
