// Matching of linear first-order patterns directly on meta-terms, without
// the round trip through lambda-terms that the general matcher makes.
#pragma once

#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/Depth.h"
#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

// QuickMatch = Fails | Matches th | Undecided
struct QuickMatch {
  enum class Kind { Fails, Matches, Undecided };
  Kind kind;
  MSubst th;  // the match, for Matches
};

// Whether p is a linear first-order pattern: function symbols (none beginning
// with '*') and meta-variables without arguments, each meta-variable once.
bool quickPattern(const Tm& p);

// For a pattern that passes quickPattern, on terms nested well within the
// unifier's limits: Fails when matchTm(p, t) fails without drawing a fresh
// name, Matches with exactly the substitution of matchTm(p, t), or Undecided
// when only matchTm can tell (a meta-variable against an abstraction, a value
// that the freezing of meta-variables would change).
QuickMatch quickMatch(const Tm& p, const Tm& t);

// Whether p is a first-order pattern as quickPattern asks but for one thing:
// some meta-variable occurs more than once.
bool repeatingPattern(const Tm& p);

// For a pattern that passes repeatingPattern, on a term without abstractions,
// starred symbols or postponed pairs, nested well within the unifier's
// limits: as quickMatch. The matcher binds a meta-variable where it meets it
// first and compares the subterm at each later occurrence with that value;
// Undecided where the two differ in the number of arguments somewhere.
QuickMatch quickMatchRepeating(const Tm& p, const Tm& t);

// A ground part of a pattern (function symbols only) nested at least this
// deep is compared by its hash (TmNode::shape) first.
inline constexpr int kGroundPartHeight = 16;
// quickMatch, failing at once at a deep ground part whose hash the term's
// subterm there lacks. A ground part matches exactly where the term holds an
// equal subterm, provided every symbol of those parts has one argument count
// in them and in the term (the matcher pairs arguments up to the shorter list):
// the caller makes sure of that.
QuickMatch quickMatchByShape(const Tm& p, const Tm& t);

// Nesting of a meta-term: as a meta-term (arguments and bodies one level
// down), and as a lambda-term (argument i of n sits under n - i + 1 applications).
struct Depth {
  int tm = 0;
  int lambda = 0;
};
Depth depthOf(const Tm& t);
// The deepest pattern and term together that stay well within the unifier's
// bound on meta-term nesting and the conversions' and toolkit's bound on
// lambda-term nesting.
inline constexpr Depth kQuickDepth{kMaxUnifierDepth - kMaxUnifierDepth / 6, kMaxTermDepth - kMaxTermDepth / 10};
// Whether a pattern and a term are within kQuickDepth together: then a
// failure that quickMatch finds hides no error, and an attempt skipped at a
// clash of head symbols would have raised none.
bool quickDepth(Depth a, Depth b);

// TermFacts = the object-variable and binder names of a term, and whether it
// is clean: no binder below another of its name, no name "FAIL".
struct TermFacts {
  std::unordered_set<std::string_view> names;  // views into the term, which must outlive them
  bool clean = true;
};
TermFacts termFacts(const Tm& t);

// SilentPattern = whether a left side suits silentAttempt, with its binder and
// free-variable names. It suits when its meta-variables occur once each and
// are applied to object variables only, its binder names are pairwise
// distinct and apart from its free variables, and it holds no postponed pair,
// no symbol beginning with '*' and no name "FAIL".
struct SilentPattern {
  bool ok = false;
  std::vector<Name> binders, free;
};
SilentPattern silentPattern(const Tm& p);

// For a pattern p that suits (facts sp) and a subterm t of a clean term none
// of whose names is a binder name of p, both nested within kQuickDepth
// together: true only when matchTm(p, t) draws no fresh name and raises no
// error. The same holds then for the variants of p that rename its free
// variables to binders above t.
bool silentAttempt(const Tm& p, const SilentPattern& sp, const Tm& t);
// The most arguments (with the binders opened before them) a meta-variable
// of such a pattern may take: the matcher names them z1, z2, ... from a short list.
inline constexpr size_t kMaxArgNames = 200;

// matchTm(p, t) made directly on the meta-terms, where silentAttempt holds
// and t has no symbol beginning with '*': Fails or Matches with exactly the
// matcher's answer (never Undecided there).
QuickMatch silentMatch(const Tm& p, const Tm& t);

// Whether matching p at the root of a clean term's subterm, wherever p's
// first argument fails to meet its head symbol, draws no fresh name and
// raises no error: p suits silentPattern, is headed by a function symbol,
// its first argument is headed by one, and every other argument is a
// meta-variable without arguments or a function symbol over such arguments.
bool silentBesideFirst(const Tm& p);

// matchTm(p, t), or nullopt where it fails (quickMatch's failures drawing nothing).
std::optional<MSubst> matchRedex(NameSupply& ns, const Tm& p, const Tm& t);
// matchRedex(ns, p, t) where th is what matchTm(p, t) gave before: th itself
// when the matcher surely draws nothing there (it gives the same answer again).
std::optional<MSubst> matchRedexAgain(NameSupply& ns, const Tm& p, const Tm& t, const MSubst& th);

}  // namespace drim
