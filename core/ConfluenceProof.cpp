// The confluence proof as events. The answer shows the verdict before any
// picture, yet the verdict needs every pair judged: a picture whose normal
// forms the judgement found without reading the counter is handed on at
// once; any other is handed on after the verdict, its pair normalised again
// with the counter as if every picture were made then, in text order.
#include "core/ConfluenceProof.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Criteria.h"
#include "core/RuleSet.h"
#include "core/Variants.h"

namespace drim {

ShownForms compared(NameSupply& ns, NormalForms nfs, const NRules& axioms, const TmPairs& flex) {
  ShownForms out{std::move(nfs), false, false};
  if (!out.nfs.first || !out.nfs.second) return out;
  // decideEq is asked only when the normal forms differ, so equal ones draw no names.
  out.equal = *out.nfs.first == *out.nfs.second;
  out.equalE = out.equal || decideEq(ns, *out.nfs.first, *out.nfs.second, axioms, flex);
  return out;
}

ShownForms shownForms(NameSupply& ns, const CP& cp, const RuleSet& rules, RememberedForms& memo,
                      const NRules& axioms) {
  std::optional<Tm> nf1 = normaliseCounted(ns, 0, cp.outerReduct.second, rules, memo).nf;
  std::optional<Tm> nf2 = nf1 ? normaliseCounted(ns, 0, cp.innerReduct.second, rules, memo).nf : std::nullopt;
  return compared(ns, {std::move(nf1), std::move(nf2)}, axioms, cp.ovl.flex);
}

namespace {

// Each redundant rule takes out one equal rule, the first one still there:
// a rule named k times takes out its first k copies. Equal rules share their
// label, so the rules to take out are found by label in one pass.
NRules without(NRules rules, const NRules& gone) {
  if (gone.empty()) return rules;
  struct Pending {
    const NRule* rule;
    size_t times;
  };
  std::unordered_map<std::string_view, std::vector<Pending>> byLabel;
  for (const NRule& g : gone) {
    std::vector<Pending>& same = byLabel[g.label];
    auto it = std::find_if(same.begin(), same.end(), [&](const Pending& p) { return *p.rule == g; });
    if (it != same.end())
      ++it->times;
    else
      same.push_back({&g, 1});
  }
  NRules kept;
  kept.reserve(rules.size());
  for (NRule& r : rules) {
    auto b = byLabel.find(r.label);
    if (b != byLabel.end()) {
      auto it = std::find_if(b->second.begin(), b->second.end(),
                             [&](const Pending& p) { return p.times > 0 && *p.rule == r; });
      if (it != b->second.end()) {
        --it->times;
        continue;
      }
    }
    kept.push_back(std::move(r));
  }
  return kept;
}

void criterionProof(NameSupply& ns, const NRules& rules, const Sig& sig, const RuleSet& compiled, const NRules& red,
                    ConfCond& cc, const ConfSink& sink) {
  sink(conf::Verdict{Result::YES});
  if (cc.criterion != Criterion::TrivialOverlapping) {
    cc.pairs->count(ns);
    RememberedForms memo;
    for (size_t i = 0; const CP* cp = cc.pairs->at(ns, i); ++i) {
      const ShownForms forms = shownForms(ns, *cp, compiled, memo, {});
      sink(conf::Pair{i + 1, *cp, forms});
    }
  }
  sink(conf::Holds{*cc.criterion, red, rules, sig});
}

// A pair whose picture waits for the verdict.
struct Later {
  size_t pair;
  long suffixesBefore;  // suffixes drawn by the pictures since the one waiting before
  std::shared_ptr<const CP> cp;  // kept: making a pair below binders again costs more than holding it
};

void joinabilityProof(NameSupply& ns, const NRules& rules, const Sig& sig, const RuleSet& compiled, ConfCond& cc,
                      bool checkable, const TerminationCheck& termination, const ConfSink& sink) {
  const Result sn = termination.run(ns, rules, sig) ? Result::YES : Result::MAYBE;
  sink(conf::Terminating{sn, rules, sig});
  // One pair at a time, so that each pair is built just before it is judged
  // and let go once its picture is made.
  Result verdict = sn;
  long total = 0, open = 0, suffixes = 0;
  std::vector<Later> later;
  // The set's masks stay as they are from here on; many pairs share a large side.
  RememberedForms memo;
  for (size_t i = 0; const CP* cp = cc.pairs->at(ns, i); ++i) {
    auto [joined, forms] =
        isJoinEForms(ns, sn, cp->outerReduct.second, cp->innerReduct.second, compiled, memo, {}, cp->ovl.flex);
    // A pair that stands for no real peak decides nothing either way.
    verdict = resAnd(verdict, cc.pairs->trusted(i) ? resAnd(sn, joined.second) : Result::MAYBE);
    total += 1;
    if (!joined.first) ++open;
    if (!forms.reusable) {
      later.push_back({i, suffixes, std::make_shared<const CP>(*cp)});
      suffixes = 0;
      sink(conf::PairLater{i + 1});
      continue;
    }
    const ShownForms shown = compared(ns, std::move(forms.nfs), {}, cp->ovl.flex);
    sink(conf::Pair{i + 1, *cp, shown});
    suffixes += forms.suffixes;
  }
  sink(conf::Verdict{checkable ? verdict : Result::MAYBE});
  for (const Later& l : later) {
    compiled.drawSuffixes(ns, l.suffixesBefore);
    const ShownForms shown = shownForms(ns, *l.cp, compiled, memo, {});
    sink(conf::Pair{l.pair + 1, *l.cp, shown});
  }
  compiled.drawSuffixes(ns, suffixes);
  sink(conf::Summary{verdict, total, open});
}

}  // namespace

void confluenceProof(NameSupply& ns, const NRules& rules, const Sig& sig, const TerminationCheck& termination,
                     const ConfSink& sink) {
  confluenceProof(ns, rules, sig, formFault(rules, sig), termination, sink);
}

void confluenceProof(NameSupply& ns, const NRules& rules, const Sig& sig, std::optional<FormFault> fault,
                     const TerminationCheck& termination, const ConfSink& sink) {
  // Outside that form the critical pairs need not be complete nor the
  // rewriting that of the rules: no verdict could be trusted. A left side
  // not headed by a function symbol still goes on to the termination check,
  // which refuses it.
  const bool checkable = !fault;
  const bool headed = std::all_of(rules.begin(), rules.end(),
                                  [](const NRule& r) { return std::holds_alternative<TmFun>(r.rule.lhs->v); });
  if (!checkable && headed) return sink(conf::Refused{std::move(*fault)});
  // Such a left side ends in the termination check's refusal, after the long
  // checks below: refused at once unless the form's own answer comes first.
  if (!headed && termination.refuses(rules, sig) && !non2nd(ns, rules)) termination.refuse(rules, sig);
  // One compiled set serves every test: the redundant rules are masked in it
  // for the criteria and unmasked again for the pictures and the joinability.
  const ReserveNames reserve(ns, systemNames(rules, sig));
  const auto compiled = std::make_shared<RuleSet>(rules);
  const NRules red = redundant(ns, *compiled);
  ConfCond cc = confCond(ns, without(rules, red), compiled);
  for (size_t i = 0; i < compiled->size(); ++i) compiled->setActive(i, true);
  if (cc.verdict == Result::YES && checkable) return criterionProof(ns, rules, sig, *compiled, red, cc, sink);
  if (std::optional<FormFault> why = non2ndFault(ns, rules)) return sink(conf::Refused{std::move(*why)});
  joinabilityProof(ns, rules, sig, *compiled, cc, checkable, termination, sink);
}

}  // namespace drim
