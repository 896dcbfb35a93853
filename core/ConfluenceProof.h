// The confluence proof of a system as events: what the check finds, in the
// order it finds it. A renderer makes the text; the producer never asks how.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>

#include "core/Criteria.h"
#include "core/Normalise.h"
#include "core/Overlap.h"
#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

class RuleSet;

// The normal forms that a pair's picture shows, and how they compare:
// equal, or equal up to the axioms (absent forms compare as neither).
struct ShownForms {
  NormalForms nfs;
  bool equal = false;
  bool equalE = false;
};
// The forms compared, drawing from ns only when they differ.
ShownForms compared(NameSupply& ns, NormalForms nfs, const NRules& axioms, const TmPairs& flex);
// The pair's sides normalised as its picture finds them (the outer reduct's
// first, the inner reduct's only when the outer one was reached), then
// compared; the normalisations are remembered in memo.
ShownForms shownForms(NameSupply& ns, const CP& cp, const RuleSet& rules, RememberedForms& memo,
                      const NRules& axioms);

namespace conf {
// Not of a form the check handles: no verdict can be trusted; why is the first rule's fault.
struct Refused {
  FormFault why;
};
struct Verdict { Result result; };  // the answer
// Pair `number` (from 1) with the forms its picture shows.
struct Pair {
  std::size_t number;
  const CP& cp;
  const ShownForms& forms;
};
// The place of pair `number`, whose picture is made only after the verdict
// (its forms depend on the counter then); a Pair of that number follows it.
struct PairLater { std::size_t number; };
// A criterion holds for the rules without the redundant ones; the pictures
// of the pairs came before.
struct Holds {
  Criterion criterion;
  const NRules& redundant;
  const NRules& rules;
  const Sig& sig;
};
// The termination check's answer, YES or MAYBE, before the pairs are judged.
struct Terminating {
  Result result;
  const NRules& rules;
  const Sig& sig;
};
// Every pair judged: the verdict, the number of pairs and of those not shown joinable.
struct Summary {
  Result verdict;
  long total;
  long open;
};
}  // namespace conf

// ConfEvent = Refused | Verdict | Pair | PairLater | Holds | Terminating | Summary.
// In order: Refused alone; or Verdict, the Pairs, Holds; or Terminating, a
// Pair or PairLater per pair, Verdict, the later Pairs, Summary.
using ConfEvent = std::variant<conf::Refused, conf::Verdict, conf::Pair, conf::PairLater, conf::Holds,
                               conf::Terminating, conf::Summary>;
using ConfSink = std::function<void(const ConfEvent&)>;

// The termination check that the joinability test rests on.
struct TerminationCheck {
  // Whether the check refuses the system outright, and that refusal (it ends the run).
  std::function<bool(const NRules&, const Sig&)> refuses;
  std::function<void(const NRules&, const Sig&)> refuse;
  // Runs the check: true when it shows termination.
  std::function<bool(NameSupply&, const NRules&, const Sig&)> run;
};

// The confluence proof of the rules over sig, each event handed to sink as it is made.
void confluenceProof(NameSupply& ns, const NRules& rules, const Sig& sig, const TerminationCheck& termination,
                     const ConfSink& sink);
// The same, with fault the rules' formFault over sig, found already.
void confluenceProof(NameSupply& ns, const NRules& rules, const Sig& sig, std::optional<FormFault> fault,
                     const TerminationCheck& termination, const ConfSink& sink);

}  // namespace drim
