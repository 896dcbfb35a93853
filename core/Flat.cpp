// The fixed entry points of the rewriting core: each runs the explicit form
// over the thread's name supply.
#include "core/Criteria.h"
#include "core/Modulo.h"
#include "core/Normalise.h"
#include "core/Overlap.h"
#include "core/RedexSearch.h"
#include "core/Rewrite.h"
#include "core/Simul.h"
#include "core/RuleSet.h"
#include "core/Subst.h"
#include "core/Translate.h"
#include "model/Cells.h"

namespace drim {

// Every function here calls its overload that takes a NameSupply, passing threadNames(), so calls
// made one after another on the same thread share one supply and the fresh names each draws depend
// on the calls before it.
Tm mrename(const Name& y, const Name& x, const Tm& t) { return mrename(threadNames(), y, x, t); }
Tm msubstvar(const Tm& t, const MSubst& th) { return msubstvar(threadNames(), t, th); }
Tm msubst(const Tm& t, const MSubst& th) { return msubst(threadNames(), t, th); }
bool alphaEq(const Tm& s, const Tm& t) { return alphaEq(threadNames(), s, t); }
bool alphaWith(const std::vector<Name>& syms, const Tm& s, const Tm& t) {
  return alphaWith(threadNames(), syms, s, t);
}
MSubst matchTm(const Tm& p, const Tm& t) { return matchTm(threadNames(), p, t); }
MSubst matchB(const BinderCtx& ctx, const Tm& p, const Tm& t) { return matchB(threadNames(), ctx, p, t); }
MSubst matchLterms(const Term& p, const Term& t) { return matchLterms(threadNames(), p, t); }
MUnified matchT(const Tm& p, const Tm& t) { return matchT(threadNames(), p, t); }
MUnified matchLtermsT(const Term& p, const Term& t) { return matchLtermsT(threadNames(), p, t); }
MUnified unifyBT(const std::vector<std::pair<char, Name>>& ctx, const Tm& s, const Tm& t) {
  return unifyBT(threadNames(), ctx, s, t);
}
std::string match(const Tm& p, const Tm& t) { return match(threadNames(), p, t); }

MatchedRules allMatches(const Tm& t, const NRules& rules) { return allMatches(threadNames(), t, rules); }
MatchedRules allMatches(const Tm& t, const RuleSet& rules) { return allMatches(threadNames(), t, rules); }
std::optional<MatchedRule> firstMatch(const Tm& t, const NRules& rules) { return firstMatch(threadNames(), t, rules); }
std::optional<MatchedRule> firstMatch(const Tm& t, const RuleSet& rules) { return firstMatch(threadNames(), t, rules); }
Selections genMatched(const Selector& select, const Tm& t, const NRules& rules) {
  return genMatched(threadNames(), select, t, rules);
}
std::vector<std::pair<Tm, Tm>> variation(const Tm& l, const Tm& r, const Position& p, const Tm& t) {
  return variation(threadNames(), l, r, p, t);
}
Reducts genRewrite(const Selector& select, LOG log, const NRules& rules, const Tm& t) {
  return genRewrite(threadNames(), select, log, rules, t);
}
ReductStream genRewriteStream(const Selector& select, const NRules& rules, const Tm& t) {
  return genRewriteStream(threadNames(), select, rules, t);
}
Reduct rewritePoss(const Tm& t, const Selection& s) { return rewritePoss(threadNames(), t, s); }
std::optional<Reduct> rewritePossRefs(const Tm& t, std::vector<const MatchedRule*> s) {
  return rewritePossRefs(threadNames(), t, std::move(s));
}
Reduct rewritePoss_(const std::vector<Name>& labels, const Tm& t, const Selection& sorted) {
  return rewritePoss_(threadNames(), labels, t, sorted);
}
Tm rewrite1(const Tm& t, const NRule& e) { return rewrite1(threadNames(), t, e); }
Tm rewriteN(const Tm& t, const NRules& rules) { return rewriteN(threadNames(), t, rules); }
Tm rewriteN(const Tm& t, const RuleSet& rules) { return rewriteN(threadNames(), t, rules); }
Tms onesteps(const NRules& rules, const Tm& t) { return onesteps(threadNames(), rules, t); }

// The step count starts at 0, so at most ten rewrite steps are made before nullopt; nullopt also
// comes once the current term has more than 250000 nodes as a tree.
std::optional<Tm> normalise(const Tm& t, const NRules& rules) { return normalise(threadNames(), t, rules); }
std::optional<Tm> normalise(const Tm& t, const RuleSet& rules) { return normalise(threadNames(), t, rules); }
// n counts the steps already spent and the search stops when the count reaches 10: n = 7 leaves
// steps at counts 7, 8 and 9, three rewrites, before nullopt. A step that leaves the term
// alpha-equal triggers a second search, so a rule mapping a term to itself is not taken for a
// normal form.
std::optional<Tm> normalise_(int n, const Tm& t, const NRules& rules) {
  return normalise_(threadNames(), n, t, rules);
}
std::optional<Tm> normalise_(int n, const Tm& t, const RuleSet& rules) {
  return normalise_(threadNames(), n, t, rules);
}
// True when s and t are alpha-equal, or when one step of some equation, read either way, makes
// them alpha-equal when applied to s, to t, or to both; longer chains of equations are not tried.
bool decideEq(const Tm& s, const Tm& t, const NRules& eqs, const TmPairs& flex) {
  return decideEq(threadNames(), s, t, eqs, flex);
}
// Both sides are normalised under the rules with a fresh memo, t only if s has a normal form; if
// either has none within the bound, the outcome is not equal with verdict MAYBE. Otherwise, with a
// = YES the verdict is YES or NO as decideEq finds, and with a = MAYBE an unequal pair gives NO.
JoinOutcome isJoinE(Result a, const Tm& s, const Tm& t, const NRules& rules, const NRules& eqs,
                    const TmPairs& flex) {
  return isJoinE(threadNames(), a, s, t, rules, eqs, flex);
}
JoinOutcome isJoinEUnder(Result a, const Tm& s, const Tm& t, const RuleSet& rules, const NRules& eqs,
                         const TmPairs& flex) {
  return isJoinEUnder(threadNames(), a, s, t, rules, eqs, flex);
}
// The pairs are judged in order and share one memo, so a large side common to many pairs is
// normalised only once. Verdicts are combined with resAnd starting from a, and notEqual counts the
// pairs whose normal forms decideEq does not equate.
JoinVerdict joinableE(Result a, const NRules& rules, const NRules& eqs, const std::vector<CP>& cps) {
  return joinableE(threadNames(), a, rules, eqs, cps);
}
JoinVerdict joinableEUnder(Result a, const RuleSet& rules, const NRules& eqs, const std::vector<CP>& cps) {
  return joinableEUnder(threadNames(), a, rules, eqs, cps);
}
// The first copy equal to r is taken out of the rules. r's left side must then join, under the
// rest and with YES assumed, its right side with each bare meta-variable in eta-long form.
Result redun(const NRule& r, const NRules& rules) { return redun(threadNames(), r, rules); }
// Rules are judged in order, each masked while it is judged and restored unless found redundant,
// so later rules are judged without those already dropped; of two equal copies one stays.
NRules redundant(const NRules& rules) { return redundant(threadNames(), rules); }
// A term streamed from g over t1 is first sought among f's reducts of t2, which are held once
// produced. With sym, f over t1 is then tried against g over t2, which is replayed from a saved
// supply rather than held, and the counter is set to where the first meeting term of f was made.
bool isJoin(const Tm& t1, const ReductFn& g, const ReductFn& f, const Tm& t2, bool sym) {
  return isJoin(threadNames(), t1, g, f, t2, sym);
}
// Every critical pair must have a common one-step reduct of its outer and inner reducts, searched
// in both directions.
bool joinable(const NRules& rules, const std::vector<CP>& cps) { return joinable(threadNames(), rules, cps); }
// Subterms equal to a key are replaced by its value, outermost first. An abstraction whose bound
// name is free in some value is first renamed to a fresh name that occurs in no key, value or
// body. A flex subterm that no key replaces throws Error.
Tm disch(const TmPairs& al, const Tm& t) { return disch(threadNames(), al, t); }

Tms simusteps(const NRules& rules, const Tm& t) {
  return simusteps(threadNames(), rules, t);
}
TmStream simustepStream(const NRules& rules, const Tm& t) {
  return simustepStream(threadNames(), rules, t);
}
TmStream simustepStream(const RuleSet& rules, const Tm& t) {
  return simustepStream(threadNames(), rules, t);
}
bool dev_closed(const NRules& rules, const std::vector<CP>& cps) {
  return dev_closed(threadNames(), rules, cps);
}
Closure devClosure(const NRules& rules, const CP& cp) {
  return devClosure(threadNames(), rules, cp);
}
Closure devClosure(std::shared_ptr<const RuleSet> rules, const CP& cp) {
  return devClosure(threadNames(), rules, cp);
}
bool innerToOuter(const NRules& rules, const CP& cp) {
  return innerToOuter(threadNames(), rules, cp);
}
bool innerToOuter(std::shared_ptr<const RuleSet> rules, const CP& cp) {
  return innerToOuter(threadNames(), rules, cp);
}
bool innerToOuterAll(const NRules& rules, const std::vector<const CP*>& cps) {
  return innerToOuterAll(threadNames(), rules, cps);
}
bool innerToOuterAll(std::shared_ptr<const RuleSet> rules, const std::vector<const CP*>& cps) {
  return innerToOuterAll(threadNames(), rules, cps);
}
Tms uptoNsteps_(int n, const NRules& rules, const Tm& t) {
  return uptoNsteps_(threadNames(), n, rules, t);
}
Tms nsteps_(int n, const NRules& rules, const Tm& t) {
  return nsteps_(threadNames(), n, rules, t);
}
Tms uptoNsteps(int n, const NRules& rules, const Tm& t) {
  return uptoNsteps(threadNames(), n, rules, t);
}
Tms nsteps(int n, const NRules& rules, const Tm& t) {
  return nsteps(threadNames(), n, rules, t);
}

std::vector<OVL> overlaps(const NRules& rs) {
  return overlaps(threadNames(), rs);
}
std::vector<OVL> overlap(const NRule& r1, const NRule& r2) {
  return overlap(threadNames(), r1, r2);
}
MSubst unifyB(const std::vector<std::pair<char, Name>>& ctx, const Tm& s, const Tm& t) {
  return unifyB(threadNames(), ctx, s, t);
}
MSubst unifyTm(const Tm& s, const Tm& t) {
  return unifyTm(threadNames(), s, t);
}
std::string unify(const Tm& s, const Tm& t) {
  return unify(threadNames(), s, t);
}
CP computeCP(const OVL& o) {
  return computeCP(threadNames(), o);
}
CP computeCP(const OVL& o, bool& matched) {
  return computeCP(threadNames(), o, matched);
}
bool verifiedUnifier(const Tm& s, const Tm& t, const MSubst& th, const std::vector<Name>& global) {
  return verifiedUnifier(threadNames(), s, t, th, global);
}

// All ordered pairs of rules, a rule with itself included, are overlapped first. Then each rule is
// paired with each axiom, forward and reversed, in both roles; axioms are never overlapped with
// each other.
std::vector<OVL> overlapsE(const NRules& rules, const NRules& axioms) { return overlapsE(threadNames(), rules, axioms); }
// Each critical pair is computed as soon as its overlap is found, so its fresh names are drawn
// before the next position of the same ordered pair is unified, and the names differ from those of
// a computeCP run over a finished overlapsE list.
std::vector<CP> cpairsE(const NRules& rules, const NRules& axioms) { return cpairsE(threadNames(), rules, axioms); }

ConfCond confCond(const NRules& rs) { return confCond(threadNames(), rs); }
bool triv(const NRules& rs, const std::vector<CP>& cps) { return triv(threadNames(), rs, cps); }
bool non2ndTm(const Tm& t) { return non2ndTm(threadNames(), t); }
bool non2nd(const NRules& rs) { return non2nd(threadNames(), rs); }

NRules toDRIM(const RDecls& ds) { return toDRIM(threadNames(), ds); }
NRules toDRIM(const RDecls& ds, const Sig& sig) { return toDRIM(threadNames(), ds, sig); }
NRules toDRIMReleasing(RDecls& ds, const Sig& sig) { return toDRIMReleasing(threadNames(), ds, sig); }
NRules trRrule(const Sig& sig, const Name& label, const std::vector<Name>& vars, const RRule& r) {
  return trRrule(threadNames(), sig, label, vars, r);
}
Tm etaExp(const Sig& sig, const ArgCtx& c, const Tm& t) { return etaExp(threadNames(), sig, c, t); }
Tm etaExpand(const Sig& sig, const Tm& t) { return etaExpand(threadNames(), sig, t); }
Tm etaExpAP(const Sig& sig, const ArgCtx& c, const Tm& t) { return etaExpAP(threadNames(), sig, c, t); }
Tm etaExpandAP(const Sig& sig, const Tm& t) { return etaExpandAP(threadNames(), sig, t); }
NRules trRruleAP(const Sig& sig, const Name& label, const std::vector<Name>& vars, const RRule& r) {
  return trRruleAP(threadNames(), sig, label, vars, r);
}


}  // namespace drim
