// The modified General Schema termination check and the events it reports.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "model/NameSupply.h"
#include "model/Types.h"
#include "termination/Schema.h"

namespace drim {

// What the check reports, in its order; a renderer makes the text.
namespace gs {
struct Constructors { std::vector<Name> names; };     // the declared names heading no left side
// The global conditions: an ill-founded type order (its types), negative
// constructors, or the symbols regarded as equal by the cycle search.
struct Conditions {
  std::optional<Tys> illFounded;
  bool positive = true;
  std::optional<std::vector<Name>> equal;
};
struct TryAgain { Status status; };                    // the next status attempt
struct Checking { Name label; Rule rule; };            // a rule's check starts
struct RuleVerdict { bool passed; };                   // and ends
struct MetaAcc { Name meta; Tms ls; };                 // a meta-variable looked up in the left arguments
struct Proj {};                                        // a subterm of the left side
struct FunGreater { Name f, g; };                      // a smaller symbol
struct FunEqual { Name f, g; Status status; };         // an equal symbol: its arguments compared
struct ConstGreater { Name a, b; };                    // two constants asked for
struct FlexFail { Tm lhs, t; };                        // a postponed pair on the right side
struct IsAcc { Tm t; };                                // accessibility reached a meta-variable
struct IsPositive { Tm t; };                           // accessibility below a function symbol
struct NotThisSide {};                                 // accessibility met anything else
}  // namespace gs

// GSEvent = Constructors | Conditions | TryAgain | Checking | RuleVerdict | MetaAcc
//         | Proj | FunGreater | FunEqual | ConstGreater | FlexFail | IsAcc | IsPositive | NotThisSide
using GSEvent = std::variant<gs::Constructors, gs::Conditions, gs::TryAgain, gs::Checking, gs::RuleVerdict,
                             gs::MetaAcc, gs::Proj, gs::FunGreater, gs::FunEqual, gs::ConstGreater, gs::FlexFail,
                             gs::IsAcc, gs::IsPositive, gs::NotThisSide>;
// Receives each event as it happens; empty: nobody listens.
using GSSink = std::function<void(const GSEvent&)>;

// Labels of the rules failing under LR, tested only when first asked for.
class FailedLabels {
 public:
  FailedLabels() = default;
  explicit FailedLabels(std::function<std::vector<Name>(NameSupply&, const GSSink&)> compute);
  // Runs the remaining tests once, drawing from ns and reporting their events to sink.
  const std::vector<Name>& get(NameSupply& ns, const GSSink& sink = nullptr) const;

 private:
  struct State;
  std::shared_ptr<State> st_;
};

// (verdict, failed labels, events) of theGS; the events are those of the
// check itself, oldest first (the failed labels report theirs later).
struct GSOutcome {
  bool verdict;
  FailedLabels failed;
  std::vector<GSEvent> events;
};

// (passed, label): (true, "") or (false, the rule's label).
using RuleResult = std::pair<bool, Name>;

// The check of the rules over sig. Each event also goes to sink as it
// happens, so that a listener sees those before a run-ending error. The first event names the
// constructors; then positivity, the cycle search and the status attempts.
GSOutcome theGS(NameSupply& ns, const NRules& rules, const Sig& sig, const GSSink& sink = nullptr);
// The verdict of theGS alone, for callers that need neither the events kept
// nor the failed labels: the events go to sink only.
bool theGSVerdict(NameSupply& ns, const NRules& rules, const Sig& sig, const GSSink& sink = nullptr);
// The declared names heading no left side (each head takes out its first occurrence).
std::vector<Name> constructors(const NRules& rules, const Sig& sig);
// Whether constructors refuses: it reaches a left side without a head symbol.
bool constructorsRefuse(const NRules& rules, const Sig& sig);
// Reports the rule's Checking event, then ccRu.
RuleResult ccRule(NameSupply& ns, const StatusTable& tb, const NRule& r, const GSSink& emit = nullptr);
// The computable-closure check of one rule, then its RuleVerdict.
RuleResult ccRu(NameSupply& ns, const StatusTable& tb, const Name& label, const Rule& r, const GSSink& emit = nullptr);
// Every subterm of rhs is justified from f(ls).
bool cc(NameSupply& ns, const StatusTable& tb, const Name& f, const Tms& ls, const Tm& rhs,
        const GSSink& emit = nullptr);
// Meta-variable x is accessible in the left-side argument t.
bool acc(const StatusTable& tb, const Name& x, const Tm& t, const GSSink& emit = nullptr);

// The order of the constructors' sorts: B above C when a constructor of B
// takes an argument whose type mentions C.
class SortOrder {
 public:
  SortOrder(const Sig& sig, const std::vector<Name>& constructors);
  // (ill-founded, types): not well-founded when a constructor of B holds, at
  // a negative place of an argument type, a type in a cycle with B; the types
  // are B and those.
  std::pair<bool, Tys> illFounded() const;
  // The base types at or above a sort with a constructor that takes an
  // argument of another than a base type.
  std::unordered_set<Name> storingFunctions() const;

 private:
  struct Ctor {
    const TyArrow* type;
    std::size_t sort;
  };

  std::unordered_map<std::string, std::size_t> at_;  // by constructor text
  Tys nodes_;
  std::vector<std::vector<std::size_t>> succ_;
  std::vector<bool> holdsFunction_;
  std::vector<Ctor> ctors_;
};
// SortOrder(sig, constructors).illFounded().
std::pair<bool, Tys> typeOrder(const Sig& sig, const std::vector<Name>& constructors);
// a occurs only at positive positions of ty.
bool occurPositive(const Ty& a, const Ty& ty);
// The result type of the declaration occurs only positively in its argument types.
bool posQ(const Decl& d);
// Every declaration passes posQ.
bool ckPositive(const Sig& sig);

// The global-conditions event of the three checks.
gs::Conditions conditions(const std::pair<bool, Tys>& typeOrder, bool positive,
                          const std::pair<bool, std::vector<Name>>& cycle);
// Reports the conditions; gives value() only when they hold.
bool msg(const std::pair<bool, Tys>& typeOrder, bool positive,
         const std::pair<bool, std::vector<Name>>& cycle, const std::function<bool()>& value,
         const GSSink& emit = nullptr);

// YES for true, MAYBE for false.
Result bool2result(bool b);
// The texts joined by sep inside bra(open, ...); "" for none.
std::string showSeqLab(const std::vector<std::string>& xs, const std::string& open, const std::string& sep);
// (all but the last, the last); (empty, "-- nothing") for an empty list.
std::pair<std::vector<std::string>, std::string> initLast(const std::vector<std::string>& xs);

inline const std::string dash = "'";
inline const std::string dashStr = "d";
inline const std::string ruleArr = " => ";

}  // namespace drim
