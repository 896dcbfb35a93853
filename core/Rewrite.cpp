// Redex search, selectors, contraction of selections and one-step reducts.
#include "core/Rewrite.h"

#include <algorithm>
#include <string>

#include "core/QuickMatch.h"
#include "core/RedexSearch.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/Print.h"
#include "model/TmWalk.h"
#include "model/Utils.h"

namespace drim {

const NRule& matchedRule_nrule(const MatchedRule& m) { return m.nrule; }
const Position& matchedRule_pos(const MatchedRule& m) { return m.pos; }
const MSubst& matchedRule_th(const MatchedRule& m) { return m.th; }

// ---------------------------------------------------------------------------
// Selectors

namespace {
// Hands out the elements of a finished list one by one.
SelectionStream listStream(std::shared_ptr<const Selections> sels) {
  // The lambda holds the shared list, so the list lives as long as the stream; i counts the
  // elements handed out, and once it reaches the size every later call gives nullopt.
  return [sels, i = size_t{0}]() mutable -> std::optional<Selection> {
    if (i >= sels->size()) return std::nullopt;
    return (*sels)[i++];
  };
}
}  // namespace

Selector::Selector(ListFn f) {
  // A list function is run in full when the stream starts, on the matches the stream was given;
  // the stream then hands out that finished list.
  stream_ = [f = std::move(f)](std::shared_ptr<const MatchedRules> ms) {
    return listStream(std::make_shared<const Selections>(f(*ms)));
  };
}

Selector::Selector(Selections (*f)(const MatchedRules&)) : Selector(ListFn(f)) {}

// The stream function is kept as it is, so selections may be made on demand; only_ stays unset, so
// the search keeps every match.
Selector Selector::lazy(StreamFn f) {
  Selector s;
  s.stream_ = std::move(f);
  return s;
}

SelectionStream Selector::start(std::shared_ptr<const MatchedRules> ms) const {
  return stream_(std::move(ms));
}

// The matches are copied into a shared pointer because the stream may hold them after start
// returns; the stream is then drained into one list.
Selections Selector::operator()(const MatchedRules& ms) const {
  Selections out;
  auto next = start(std::make_shared<const MatchedRules>(ms));
  while (auto s = next()) out.push_back(std::move(*s));
  return out;
}

// One selection per match, each holding that match alone, in the order of the matches.
Selections selectOnePoss(const MatchedRules& ms) {
  Selections out;
  out.reserve(ms.size());
  for (const auto& m : ms) out.push_back(Selection{m});
  return out;
}

Selections selectOnly(const Position& p, const MatchedRules& ms) {
  Selections out;
  for (const auto& m : ms)
    if (m.pos == p) out.push_back(Selection{m});
  return out;
}

// only_ lets matchesFor tell the search to keep the matches at p alone; the list function still
// filters, so the selections are the same either way.
Selector selectOnly(const Position& p) {
  Selector s(Selector::ListFn([p](const MatchedRules& ms) { return selectOnly(p, ms); }));
  s.only_ = p;
  return s;
}

// ---------------------------------------------------------------------------
// Redex search

MatchedRules allMatches(NameSupply& ns, const Tm& t, const RuleSet& rules) {
  // The temporary RuleSet made by the NRules overloads lives until this call returns, so it
  // outlives the search as the search requires.
  RedexSearch search(ns, t, rules);
  MatchedRules out;
  while (auto m = search.next(ns)) out.push_back(std::move(*m));
  return out;
}

MatchedRules allMatches(NameSupply& ns, const Tm& t, const NRules& rules) { return allMatches(ns, t, RuleSet(rules)); }

// next is called once, so the search stops at the first match in search order.
std::optional<MatchedRule> firstMatch(NameSupply& ns, const Tm& t, const RuleSet& rules) {
  return RedexSearch(ns, t, rules).next(ns);
}

std::optional<MatchedRule> firstMatch(NameSupply& ns, const Tm& t, const NRules& rules) {
  return firstMatch(ns, t, RuleSet(rules));
}

namespace {
// The matches the selector reads: where it keeps one position only, the
// search still makes every attempt but keeps the matches there alone.
MatchedRules matchesFor(NameSupply& ns, const Selector& select, const Tm& t, const RuleSet& set) {
  if (!select.onlyAt()) return allMatches(ns, t, set);
  RedexSearch search(ns, t, set);
  // Attempts elsewhere are still made, so ns is drawn from as in the full search; only the matches
  // at the kept position come back.
  search.keepOnly(*select.onlyAt());
  MatchedRules out;
  while (auto m = search.next(ns)) out.push_back(std::move(*m));
  return out;
}
}  // namespace

Selections genMatched(NameSupply& ns, const Selector& select, const Tm& t, const NRules& rules) {
  return select(matchesFor(ns, select, t, RuleSet(rules)));
}

// ---------------------------------------------------------------------------
// Contraction

std::strong_ordering deep_first(const MatchedRule& a, const MatchedRule& b) {
  // Deeper positions order first. At equal depth the result is greater only where lexext_, with >
  // on the indices, says so; otherwise less, so the result is never equal. Example: [1,2] against
  // [1] gives less, as [1,2] is longer.
  const Position& p = a.pos;
  const Position& q = b.pos;
  if (p.size() > q.size()) return std::strong_ordering::less;
  if (p.size() < q.size()) return std::strong_ordering::greater;
  bool greater = lexext_<int>([](int x, int y) { return x == y; }, [](int x, int y) { return x > y; }, p, q);
  return greater ? std::strong_ordering::greater : std::strong_ordering::less;
}

namespace {
// Some meta-variable name of t ends in c (or t holds a postponed pair).
bool metaEndingIn(const Tm& t, char c) {
  // For '%' the root's occurs flags answer without a walk: any marked or flex node below counts as
  // a hit.
  if (c == '%') return (t->occurs & (TmNode::kMarked | TmNode::kFlex)) != 0;
  return anySubterm(
      t,
      [&](const Tm& u) {
        if (std::holds_alternative<TmFlex>(u->v)) return true;  // the whole term goes through unvari, which refuses it
        const auto* m = std::get_if<TmMeta>(&u->v);
        return m && !m->m.empty() && m->m.back() == c;
      },
      TmNode::kMeta | TmNode::kFlex);
}

// found: the matches are the search's in t, so where the redex is still the
// subterm the search matched, its match may be taken again (matchRedexAgain).
std::optional<Reduct> contract(NameSupply& ns, const std::vector<Name>& labels, const Tm& t,
                               const std::vector<const MatchedRule*>& sorted, bool found = false) {
  // sorted must run deepest first: contracting a deeper redex leaves the positions of the
  // shallower ones valid but may change the subterms there, which is why each redex is matched
  // again.
  Tm cur = t;
  std::vector<Name> labs;
  labs.reserve(labels.size() + sorted.size());
  // The stored match belongs to the term before the deeper contractions:
  // match again where the redex is now. Where that fails the redex is gone,
  // and the selection has no reduct.
  // While no meta-variable name outside the contractum ends in '%',
  // removing the '%' touches the contractum only.
  bool clean = !metaEndingIn(t, '%');
  for (const MatchedRule* e : sorted) {
    const MatchedRule& m = *e;
    const Tm redex = sel(cur, m.pos);
    // The redex is the very node the search matched in t only while no earlier contraction
    // replaced something inside it; only then may the stored match be reused or checked again.
    const bool same = found && redex.get() == sel(t, m.pos).get();
    std::optional<MSubst> th = same && m.quick ? m.th
                               : same          ? matchRedexAgain(ns, m.nrule.rule.lhs, redex, m.th)
                                               : matchRedex(ns, m.nrule.rule.lhs, redex);
    // A failed match or an invalid substitution drops the whole selection, not just this redex.
    if (!th || invalid(*th, {m.nrule.label})) return std::nullopt;
    Tm s = msubst(ns, m.nrule.rule.rhs, *th);
    // While clean holds, removing '%' from the contractum alone suffices; once a contractum keeps
    // a '%' name, every later step removes it from the whole term.
    if (clean) {
      s = unvari(s, '%');
      cur = replace(cur, m.pos, s);
      clean = !metaEndingIn(s, '%');
    } else {
      cur = unvari(replace(cur, m.pos, s), '%');
    }
  }
  // Labels are pushed outermost first, the reverse of the contraction order, and the labels given
  // by the caller follow them.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) labs.push_back((*it)->nrule.label);
  labs.insert(labs.end(), labels.begin(), labels.end());
  return Reduct{cur, labs};
}

Reduct contracted(std::optional<Reduct> r) {
  DRIM_ASSERT(r, "rewritePoss: a redex of the selection no longer matches");
  return std::move(*r);
}

// The pointers point into s, so s must outlive the returned vector.
std::vector<const MatchedRule*> refsOf(const Selection& s) {
  std::vector<const MatchedRule*> refs;
  refs.reserve(s.size());
  for (const auto& m : s) refs.push_back(&m);
  return refs;
}
}  // namespace

// No sorting here: the selection must already be ordered deepest first, and the stored matches are
// not reused (found is false).
Reduct rewritePoss_(NameSupply& ns, const std::vector<Name>& labels, const Tm& t, const Selection& sorted) {
  return contracted(contract(ns, labels, t, refsOf(sorted)));
}

namespace {
std::optional<Reduct> rewriteSorted(NameSupply& ns, const Tm& t, std::vector<const MatchedRule*> s, bool found) {
  // a goes before b when b orders after a under deep_first, so deeper redexes come first. Matches
  // at the same position compare false both ways and keep their order, as the sort is stable.
  std::stable_sort(s.begin(), s.end(), [](const MatchedRule* a, const MatchedRule* b) {
    return deep_first(*b, *a) == std::strong_ordering::greater;
  });
  return contract(ns, {}, t, s, found);
}

// rewritePossRefs of a selection of the search's matches in t.
std::optional<Reduct> reductOfFound(NameSupply& ns, const Tm& t, std::vector<const MatchedRule*> s) {
  return rewriteSorted(ns, t, std::move(s), true);
}
}  // namespace

std::optional<Reduct> rewritePossRefs(NameSupply& ns, const Tm& t, std::vector<const MatchedRule*> s) {
  return rewriteSorted(ns, t, std::move(s), false);
}

Reduct rewritePoss(NameSupply& ns, const Tm& t, const Selection& s) { return contracted(rewritePossRefs(ns, t, refsOf(s))); }

Reduct rewriteFound(NameSupply& ns, const Tm& t, const MatchedRule& m) { return contracted(reductOfFound(ns, t, {&m})); }

std::optional<Reduct> reductOfFound(NameSupply& ns, const Tm& t, const MatchedRule& m) {
  return reductOfFound(ns, t, std::vector<const MatchedRule*>{&m});
}

// ---------------------------------------------------------------------------
// Steps

ReductStream genRewriteStream(NameSupply& ns, const Selector& select, const NRules& rules, const Tm& t) {
  // All matches are found and handed to the selector here, once; the selections are then read one
  // per call.
  auto sels = select.start(std::make_shared<const MatchedRules>(matchesFor(ns, select, t, RuleSet(rules))));
  // ns is held by reference and must outlive the stream. When the selector yields no selection at
  // all, t comes once with no labels; when selections came but none contracted, the stream just
  // ends.
  return [&ns, t, sels, first = true]() mutable -> std::optional<Reduct> {
    while (auto s = sels()) {
      first = false;
      if (auto r = reductOfFound(ns, t, refsOf(*s))) return r;
    }
    if (!first) return std::nullopt;
    first = false;
    return Reduct{t, {}};
  };
}

// A selection whose contraction fails (two redexes at one position) gives no reduct.
Reducts genRewrite(NameSupply& ns, const Selector& select, LOG log, const NRules& rules, const Tm& t) {
  return genRewrite(ns, select, log, RuleSet(rules), t);
}

Reducts genRewrite(NameSupply& ns, const Selector& select, LOG log, const RuleSet& rules, const Tm& t) {
  // Selections whose contraction fails are dropped. When none remains, the result is t alone with
  // no labels, after the trace message.
  Selections sels = select(matchesFor(ns, select, t, rules));
  Reducts out;
  out.reserve(sels.size());
  for (const auto& s : sels)
    if (auto r = reductOfFound(ns, t, refsOf(s))) out.push_back(std::move(*r));
  if (out.empty()) return mytrace(log, "*no further matched", Reducts{Reduct{t, {}}});
  // The trace goes to standard error, without colours.
  if (log == LOG::ON) mytrace(log, rewriteInfo(LogMode::Plain, t, out), 0);
  return out;
}

// Only the first reduct is wanted: no further match is tried.
Tm rewriteN(NameSupply& ns, const Tm& t, const RuleSet& rules) {
  // With no match, t comes back unchanged; rewriteFound asserts that the match still contracts.
  std::optional<MatchedRule> m = firstMatch(ns, t, rules);
  return m ? rewriteFound(ns, t, *m).first : t;
}

Tm rewriteN(NameSupply& ns, const Tm& t, const NRules& rules) { return rewriteN(ns, t, RuleSet(rules)); }

Tm rewrite1(NameSupply& ns, const Tm& t, const NRule& e) { return rewriteN(ns, t, {e}); }

Tms onesteps(NameSupply& ns, const NRules& rules, const Tm& t) {
  Tms out;
  // One term per match, since each selection holds a single match; with no match the list is t
  // alone.
  for (auto& r : genRewrite(ns, selectOnePoss, LOG::OFF, rules, t)) out.push_back(std::move(r.first));
  return out;
}

ReductFn onestepReducts(const NRules& rules) { return onestepReducts(std::make_shared<const RuleSet>(rules)); }

ReductFn onestepReducts(std::shared_ptr<const RuleSet> rules) {
  return [rules](NameSupply& ns, const Tm& t) -> TmStream {
    // The search is shared so that the stream can be copied. Each call takes one more match, so a
    // caller reading only the first reduct tries no further match.
    auto search = std::make_shared<RedexSearch>(ns, t, *rules);
    return [&ns, t, rules, search, first = true]() mutable -> std::optional<Tm> {
      // On the first call, no match gives t once; any later call without a match ends the stream.
      std::optional<MatchedRule> m = search->next(ns);
      bool none = first && !m;
      first = false;
      if (none) return t;
      if (!m) return std::nullopt;
      return rewriteFound(ns, t, *m).first;
    };
  };
}

const Tm& fstMated(const Reducts& rs) {
  DRIM_ASSERT(!rs.empty(), "fstMated: no reduct");
  return rs.front().first;
}

// The rules are ignored: t alone is returned.
Tms eqsteps(const NRules&, const Tm& t) { return {t}; }

// ---------------------------------------------------------------------------
// Texts

std::string showLabs(const std::vector<Name>& labs) {
  // An empty list prints as nothing; otherwise the labels are joined by commas inside parentheses,
  // e.g. [a, b] gives "(a,b)".
  if (labs.empty()) return "";
  std::string out = "(";
  for (size_t i = 0; i < labs.size(); ++i) {
    if (i) out += ',';
    out += labs[i];
  }
  out += ')';
  return out;
}

// For each reduct this appends an arrow with its labels and the reduct's text. Example: t shown as
// "x", with reducts y labelled [r] and z unlabelled, gives "x-(r)-> y", a newline, two spaces and
// "--> z".
std::string rewriteInfo(LogMode m, const Tm& t, const Reducts& rs) {
  DRIM_ASSERT(!rs.empty(), "rewriteInfo: no reduct");
  std::string head = showTm(m, t);
  std::string out = head;
  for (size_t i = 0; i < rs.size(); ++i) {
    if (i) {
      out += '\n';
      out.append(head.size() + 1, ' ');
    }
    out += '-';
    out += showLabs(rs[i].second);
    out += "-> ";
    out += showTm(m, rs[i].first);
  }
  return out;
}

}  // namespace drim
