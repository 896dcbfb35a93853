// Compatible redex sets, multi-step reducts, development closedness,
// N-step reducts and position relations.
#include "core/Simul.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "core/DistinctReducts.h"
#include "core/Normalise.h"
#include "core/RuleSet.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/TmWalk.h"

namespace drim {

// ---------------------------------------------------------------------------
// Compatibility

std::optional<Tm> sel_(const Tm& t, const Position& q) {
  Tm cur = t;
  for (int i : q) {
    if (const Tms* args = argsOf(*cur)) {
      if (i < 1 || static_cast<size_t>(i) > args->size()) return std::nullopt;
      cur = (*args)[static_cast<size_t>(i) - 1];
    } else if (const auto* a = std::get_if<TmAbs>(&cur->v)) {
      if (i != 1) return std::nullopt;
      cur = a->body;
    } else {
      return std::nullopt;
    }
  }
  return cur;
}

bool simuPos(const Tm& l, const Position& p, const Position& q) {
  switch (incl(p, q)) {
    case PosOrder::EQ:
      return true;
    case PosOrder::LT: {
      Position r(q.begin() + static_cast<long>(p.size()), q.end());
      std::optional<Tm> s = sel_(l, r);
      return !s || std::holds_alternative<TmMeta>((*s)->v);
    }
    case PosOrder::GT:
      break;
  }
  throw Error("simuPos: the outer position is not above the inner one");
}

namespace {
// The condition simuPoss sets on one unordered pair of matches. One step
// contracts at most one redex per position.
bool compatible(const MatchedRule& a, const MatchedRule& b) {
  if (a.pos == b.pos) return false;
  if (incl(a.pos, b.pos) == PosOrder::LT && !simuPos(a.nrule.rule.lhs, a.pos, b.pos)) return false;
  if (incl(b.pos, a.pos) == PosOrder::LT && !simuPos(b.nrule.rule.lhs, b.pos, a.pos)) return false;
  return true;
}

// Sets of match indices as bit words; index 0 is the first match.
using Bits = std::vector<std::uint64_t>;

// The compatible non-empty subsets in subsequence order, which is binary
// counting with the first match as the lowest bit. The successor of S among
// compatible sets keeps the members of S above some bit i, adds i and drops
// the rest, for the lowest i outside S that is compatible with the members
// above it; so only compatible sets are ever formed. The clashes of match i
// with the later matches are worked out when i is first considered, so a
// caller that stops early on a large term pays little for them.
class CompatibleSets {
 public:
  // loner: a match that may join no other.
  explicit CompatibleSets(std::shared_ptr<const MatchedRules> ms, std::optional<size_t> loner = std::nullopt)
      : ms_(std::move(ms)), n_(ms_->size()), words_((n_ + 63) / 64), set_(words_, 0), clash_(n_), loner_(loner) {}

  // Moves to the next compatible set; false after the last.
  bool advance() {
    for (size_t i = 0; i < n_; ++i) {
      if (has(i) || clashesAbove(i)) continue;
      for (size_t w = 0; w < i / 64; ++w) set_[w] = 0;
      set_[i / 64] &= ~((bit(i) << 1) - 1);  // bits 0..i of i's word cleared
      set_[i / 64] |= bit(i);
      low_ = i;
      return true;
    }
    return false;
  }

  // The indices of the current set's members, ascending.
  std::vector<size_t> indices() const {
    std::vector<size_t> out;
    for (size_t k = low_; k < n_; ++k)
      if (has(k)) out.push_back(k);
    return out;
  }

  // The members of the current set, in match order.
  std::vector<const MatchedRule*> members() const {
    std::vector<const MatchedRule*> out;
    for (size_t k = low_; k < n_; ++k)
      if (has(k)) out.push_back(&(*ms_)[k]);
    return out;
  }

  std::optional<Selection> next() {
    if (!advance()) return std::nullopt;
    Selection s;
    for (const MatchedRule* m : members()) s.push_back(*m);
    return s;
  }

 private:
  static std::uint64_t bit(size_t i) { return std::uint64_t{1} << (i % 64); }
  bool has(size_t i) const { return (set_[i / 64] & bit(i)) != 0; }
  // Some member of the set above i clashes with i.
  bool clashesAbove(size_t i) {
    Bits& c = clash_[i];
    if (c.empty()) {
      c.assign(words_, 0);
      for (size_t j = i + 1; j < n_; ++j)
        if (loner_ == i || loner_ == j || !compatible((*ms_)[i], (*ms_)[j])) c[j / 64] |= bit(j);
    }
    for (size_t w = i / 64; w < words_; ++w)
      if (c[w] & set_[w]) return true;
    return false;
  }

  std::shared_ptr<const MatchedRules> ms_;
  size_t n_, words_;
  size_t low_ = 0;  // the lowest member of the current set
  Bits set_;
  std::vector<Bits> clash_;  // row i: the later matches that may not join match i; empty until needed
  std::optional<size_t> loner_;
};
}  // namespace

bool simuPoss(const MatchedRules& ms) {
  for (size_t i = 0; i < ms.size(); ++i)
    for (size_t j = i + 1; j < ms.size(); ++j)
      if (!compatible(ms[i], ms[j])) return false;
  return true;
}

SelectionStream simuPossStream(std::shared_ptr<const MatchedRules> ms) {
  auto sets = std::make_shared<CompatibleSets>(std::move(ms));
  return [sets]() { return sets->next(); };
}

Selector simuPossSelector() { return Selector::lazy(simuPossStream); }

Selections selectSimuPoss(const MatchedRules& ms) {
  return simuPossSelector()(ms);
}

// ---------------------------------------------------------------------------
// Multi-step reducts

namespace {
// Where no fresh name can be drawn, the first sets are contracted; then the
// other reducts are built at once, unless they take more terms than this.
constexpr size_t kFirstSets = 1024;
constexpr size_t kMostTerms = 4000000;

// The multi-step reducts where no fresh name can be drawn (distinctMatches):
// the first sets in subsequence order; past them, if still asked, the other
// distinct reducts at once (developments), or the further sets when those
// are too many. Without draws only the first reduct's place and the set of
// reducts show in the tests that read them.
class PlainSteps {
 public:
  PlainSteps(NameSupply& ns, const Tm& t, DistinctMatches d)
      : ns_(ns), t_(t), d_(std::move(d)), sets_(std::make_shared<const MatchedRules>(d_.matches), d_.loner) {}

  std::optional<Tm> next() {
    if (rest_) {
      if (at_ < rest_->size()) return (*rest_)[at_++];
      return std::nullopt;
    }
    while (!exhausted_) {
      if (!spill_ && formed_ == kFirstSets) {
        rest_ = developments(t_, d_, kMostTerms, given_);
        given_.clear();
        if (rest_) return next();
        spill_ = true;
      }
      if (!sets_.advance()) {
        exhausted_ = true;
        break;
      }
      ++formed_;
      if (auto r = rewritePossRefs(ns_, t_, sets_.members())) {
        if (!spill_) given_.push_back(r->first);
        return r->first;
      }
    }
    return std::nullopt;
  }

 private:
  NameSupply& ns_;
  Tm t_;
  DistinctMatches d_;
  CompatibleSets sets_;
  size_t formed_ = 0;
  bool exhausted_ = false, spill_ = false;
  Tms given_;                  // reducts given by the first sets
  std::optional<Tms> rest_;    // the other distinct reducts
  size_t at_ = 0;
};
}  // namespace

namespace {
TmStream simustepsOf(NameSupply& ns, const Tm& t, std::shared_ptr<const MatchedRules> ms);
bool developsTo(NameSupply& ns, const RuleSet& rules, const Tm& a, const Tm& b);
bool developsOrSteps(NameSupply& ns, const std::shared_ptr<const RuleSet>& rules, const Tm& t1, const Tm& t2);
}  // namespace

TmStream simustepStream(NameSupply& ns, const NRules& rules, const Tm& t) { return simustepStream(ns, RuleSet(rules), t); }

TmStream simustepStream(NameSupply& ns, const RuleSet& rules, const Tm& t) {
  return simustepsOf(ns, t, std::make_shared<const MatchedRules>(allMatches(ns, t, rules)));
}

namespace {
// The multi-step reducts of t from its matches ms.
TmStream simustepsOf(NameSupply& ns, const Tm& t, std::shared_ptr<const MatchedRules> ms) {
  if (ms->empty()) {
    return [t, done = false]() mutable -> std::optional<Tm> {
      if (done) return std::nullopt;
      done = true;
      return t;
    };
  }
  // Sets that can only repeat an earlier reduct are not formed.
  if (auto d = distinctMatches(t, *ms)) {
    auto steps = std::make_shared<PlainSteps>(ns, t, std::move(*d));
    return [steps]() { return steps->next(); };
  }
  auto sets = std::make_shared<CompatibleSets>(ms);
  return [&ns, t, sets]() -> std::optional<Tm> {
    while (sets->advance())
      if (auto r = rewritePossRefs(ns, t, sets->members())) return r->first;
    return std::nullopt;
  };
}

// Some multi-step reduct of a is alpha-equal to b: what streaming a's reducts
// against b finds, with the same fresh names drawn. Where no name can be drawn
// and no contraction nests too deeply, decided without listing the reducts.
// The development test of t from its matches, where it can stand for the
// listing (of the terms it decides), with the matches it was made from.
// plain: simustepsOf lists the reducts as PlainSteps does; else every set
// of ms. whole: the sets listed are those of the test's matches.
struct Decided {
  DevelopmentTest test;
  DistinctMatches d;
  bool plain, whole;
};

std::optional<Decided> decided(const Tm& t, const MatchedRules& ms) {
  if (ms.empty()) return std::nullopt;
  std::optional<DistinctMatches> d = distinctMatches(t, ms);
  const bool plain = d.has_value();
  if (!d) d = distinctMatchesBelowBinders(t, ms);
  if (!d) return std::nullopt;
  std::optional<DevelopmentTest> test = developmentTest(t, *d);
  if (!test) return std::nullopt;
  const bool whole = plain || (!d->loner && d->matches.size() == ms.size());
  return Decided{std::move(*test), std::move(*d), plain, whole};
}

// The first kFirstSets sets formed (match indices), or all where fewer.
std::vector<std::vector<size_t>> firstSets(const DistinctMatches& d) {
  CompatibleSets sets(std::make_shared<const MatchedRules>(d.matches), d.loner);
  std::vector<std::vector<size_t>> out;
  while (out.size() < kFirstSets && sets.advance()) out.push_back(sets.indices());
  return out;
}

// For a test that is not quick and met none of the terms sought: listing the
// reducts of t would contract the sets it forms through the matcher (all of
// them, or the first ones where the other reducts are built at once). The
// matcher refuses a redex there only where a subterm that one of its
// meta-variables stands against nests too deeply as a meta-term, and on
// these first-order left sides draws nothing where t has no meta-variable;
// so the sets that nest each such subterm deepest tell. Contracted here from
// a copy of the supply, one that is refused ends the run with the listing's
// message; where none is refused and none draws, no set of the listing is
// either (true). false: only the listing can tell.
bool listedAlike(const NameSupply& ns, const Tm& t, const Decided& dec) {
  if (t->occurs & (TmNode::kMeta | TmNode::kFlex)) return false;
  std::optional<DevelopmentTest::Sets> sets;
  if (!dec.plain || dec.test.builtAtLeast() > kMostTerms) {
    sets = dec.test.deepestSets();
  } else {
    const DevelopmentTest::Sets first = firstSets(dec.d);
    if (first.size() < kFirstSets || dec.test.builtAtMost() <= kMostTerms) sets = dec.test.deepestAmong(first);
  }
  if (!sets) return false;
  for (const std::vector<size_t>& indices : *sets) {
    std::vector<const MatchedRule*> members;
    for (size_t i : indices) members.push_back(&dec.d.matches[i]);
    NameSupply apart = ns;
    (void)rewritePossRefs(apart, t, members);
    if (apart.drawn() != ns.drawn()) return false;
  }
  return true;
}

// Whether the test tells what listing the reducts of t against us would
// (reaches, where it answers), with the listing's refusal raised where it
// would end the run.
template <class Terms>
bool settles(const NameSupply& ns, const Tm& t, const std::optional<Decided>& dec, const Terms& us) {
  if (!dec || !std::all_of(us.begin(), us.end(), dec->test.decides)) return false;
  if (dec->whole ? dec->test.quick : dec->test.shallow) return true;
  return dec->whole && std::none_of(us.begin(), us.end(), dec->test.reaches) && listedAlike(ns, t, *dec);
}

bool developsTo(NameSupply& ns, const RuleSet& rules, const Tm& a, const Tm& b) {
  auto ms = std::make_shared<const MatchedRules>(allMatches(ns, a, rules));
  if (ms->empty()) return alphaEq(ns, a, b);
  if (auto dec = decided(a, *ms); settles(ns, a, dec, std::array{b})) return dec->test.reaches(b);
  TmStream xs = simustepsOf(ns, a, ms);
  while (auto x = xs())
    if (alphaEq(ns, *x, b)) return true;
  return false;
}

// isJoin(t1, multi-step reducts, one-step reducts, t2, true), the two halves
// in isJoin's order, with the fresh names drawn as it draws them: only the
// listing of multi-step reducts after the first is replaced by the test.
bool developsOrSteps(NameSupply& ns, const std::shared_ptr<const RuleSet>& rules, const Tm& t1, const Tm& t2) {
  {
    // Some multi-step reduct of t1 equal to some one-step reduct of t2.
    auto ms = std::make_shared<const MatchedRules>(allMatches(ns, t1, *rules));
    auto dec = decided(t1, *ms);
    TmStream xs = simustepsOf(ns, t1, ms);
    std::optional<Tm> x = xs();
    if (x) {
      TmStream ys = onestepReducts(rules)(ns, t2);
      Tms held;
      bool met = false;
      while (auto y = ys()) {
        if (alphaEq(ns, *x, *y)) {
          met = true;
          break;
        }
        held.push_back(std::move(*y));
      }
      if (met) return true;
      if (settles(ns, t1, dec, held)) {
        if (std::any_of(held.begin(), held.end(), dec->test.reaches)) return true;
      } else {
        while ((x = xs()))
          for (const auto& y : held)
            if (alphaEq(ns, *x, y)) return true;
      }
    }
  }
  // Some one-step reduct of t1 equal to some multi-step reduct of t2.
  TmStream xs = onestepReducts(rules)(ns, t1);
  std::optional<Tm> x = xs();
  if (!x) return false;
  const NameSupply start = ns;
  auto ms = std::make_shared<const MatchedRules>(allMatches(ns, t2, *rules));
  auto dec = decided(t2, *ms);
  if (settles(ns, t2, dec, std::array{*x})) {
    if (dec->test.reaches(*x)) return true;
  } else {
    TmStream ys = simustepsOf(ns, t2, ms);
    while (auto y = ys())
      if (alphaEq(ns, *x, *y)) return true;
  }
  return meetLater(ns, xs, start, [&](const Tms& rest, NameSupply& replay) {
    if (!settles(replay, t2, dec, rest)) return firstMetAgain(replay, rest, simustepStream(replay, *rules, t2));
    size_t k = 0;
    while (k < rest.size() && !dec->test.reaches(rest[k])) ++k;
    return k;
  });
}
}  // namespace

Tms simusteps(NameSupply& ns, const NRules& rules, const Tm& t) {
  Tms out;
  TmStream next = simustepStream(ns, rules, t);
  while (auto x = next()) out.push_back(std::move(*x));
  return out;
}

ReductFn simustepReducts(const NRules& rules) { return simustepReducts(std::make_shared<const RuleSet>(rules)); }

ReductFn simustepReducts(std::shared_ptr<const RuleSet> rules) {
  return [rules](NameSupply& ns, const Tm& t) { return simustepStream(ns, *rules, t); };
}

Closure devClosure(NameSupply& ns, const NRules& rules, const CP& cp) {
  return devClosure(ns, std::make_shared<const RuleSet>(rules), cp);
}

Closure devClosure(NameSupply& ns, std::shared_ptr<const RuleSet> rules, const CP& cp) {
  const Tm& t1 = cp.outerReduct.second;
  const Tm& t2 = cp.innerReduct.second;
  // isJoin with the singleton function on one side: each way round is one
  // development test, in the order in which isJoin tries them.
  if (cp.ovl.pos.empty()) {
    // At the root either rule is the outer one: both ways round count.
    if (developsTo(ns, *rules, t1, t2) || developsTo(ns, *rules, t2, t1) ||
        developsOrSteps(ns, rules, t1, t2))
      return Closure::Closed;
    return Closure::Open;
  }
  if (developsTo(ns, *rules, t1, t2)) return Closure::OuterToInner;
  return developsTo(ns, *rules, t2, t1) ? Closure::Closed : Closure::Open;
}

bool innerToOuter(NameSupply& ns, const NRules& rules, const CP& cp) {
  return innerToOuter(ns, std::make_shared<const RuleSet>(rules), cp);
}

bool innerToOuter(NameSupply& ns, std::shared_ptr<const RuleSet> rules, const CP& cp) {
  return developsTo(ns, *rules, cp.innerReduct.second, cp.outerReduct.second);
}

bool dev_closed(NameSupply& ns, const NRules& rules, const std::vector<CP>& cps) {
  auto compiled = std::make_shared<const RuleSet>(rules);
  std::vector<const CP*> recheck;
  for (const auto& cp : cps) {
    Closure c = devClosure(ns, compiled, cp);
    if (c == Closure::Open) return false;
    if (c == Closure::OuterToInner) recheck.push_back(&cp);
  }
  return innerToOuterAll(ns, compiled, recheck);
}

bool innerToOuterAll(NameSupply& ns, const NRules& rules, const std::vector<const CP*>& cps) {
  return innerToOuterAll(ns, std::make_shared<const RuleSet>(rules), cps);
}

bool innerToOuterAll(NameSupply& ns, std::shared_ptr<const RuleSet> rules, const std::vector<const CP*>& cps) {
  // Looked at apart: on a copy, so the supply stays where the test left it.
  NameSupply apart = ns;
  return std::all_of(cps.begin(), cps.end(), [&](const CP* cp) { return innerToOuter(apart, rules, *cp); });
}

// ---------------------------------------------------------------------------
// N-step reducts

Tms nsteps_(NameSupply& ns, int n, const NRules& rules, const Tm& t) {
  DRIM_ASSERT(n >= 0, "nsteps': negative step count");
  if (n == 0) return {t};
  Tms out;
  for (const auto& x : onesteps(ns, rules, t)) {
    Tms more = nsteps_(ns, n - 1, rules, x);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

Tms uptoNsteps_(NameSupply& ns, int n, const NRules& rules, const Tm& t) {
  DRIM_ASSERT(n >= 0, "uptoNsteps': negative step count");
  if (n == 0) return {t};
  Tms out;
  for (const auto& x : onesteps(ns, rules, t)) {
    out.push_back(t);
    Tms more = uptoNsteps_(ns, n - 1, rules, x);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

namespace {
Tms nub(const Tms& ts) {
  Tms out;
  for (const auto& t : ts)
    if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}
}  // namespace

Tms nsteps(NameSupply& ns, int n, const NRules& rules, const Tm& t) { return nub(nsteps_(ns, n, rules, t)); }
Tms uptoNsteps(NameSupply& ns, int n, const NRules& rules, const Tm& t) { return nub(uptoNsteps_(ns, n, rules, t)); }

// ---------------------------------------------------------------------------
// Position relations

bool lePos(const Position& p, const Position& q) {
  return p.size() <= q.size() && std::equal(p.begin(), p.end(), q.begin());
}

bool paraPos(const Position& p, const Position& q) { return !lePos(p, q) && !lePos(q, p); }

bool parallel(const std::vector<Position>& ps) {
  for (size_t i = 0; i < ps.size(); ++i)
    for (size_t j = 0; j < ps.size(); ++j)
      if (i != j && !paraPos(ps[i], ps[j])) return false;
  return true;
}

}  // namespace drim
