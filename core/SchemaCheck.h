// The modified General Schema termination check and its log.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Schema.h"
#include "model/Types.h"

namespace drim {

// Labels of the rules failing under LR, tested (and logged) only when first asked for.
class FailedLabels {
 public:
  FailedLabels() = default;
  explicit FailedLabels(std::function<std::vector<Name>()> compute);
  const std::vector<Name>& get() const;  // runs the remaining tests once

 private:
  struct State;
  std::shared_ptr<State> st_;
};

// (verdict, failed labels, log) of theGS; the log holds the messages that
// went to the termination log (all of them in Plain mode), oldest first.
struct GSOutcome {
  bool verdict;
  FailedLabels failed;
  std::string log;
};

// (passed, label): (true, "") or (false, the rule's label).
using RuleResult = std::pair<bool, Name>;

// The check of the rules over sig; its messages go through lpr/lprt. The
// first entry names the constructors; afterFirst, when given, runs right
// after it, so that a driver may change the log mode for the rest: positivity,
// the cycle search and the status attempts.
GSOutcome theGS(const NRules& rules, const Sig& sig, const std::function<void()>& afterFirst = nullptr);
// The declared names heading no left side (each head takes out its first occurrence).
std::vector<Name> constructors(const NRules& rules, const Sig& sig);
// Whether constructors refuses: it reaches a left side without a head symbol.
bool constructorsRefuse(const NRules& rules, const Sig& sig);
// The first entry: "Found constructors: " with the names and a line break.
std::string constructorsEntry(const std::vector<Name>& cons);
// Logs the rule's "Checking" line, then ccRu.
RuleResult ccRule(const StatusTable& tb, const NRule& r);
// The computable-closure check of one rule, then its " >>True"/" >>False".
RuleResult ccRu(const StatusTable& tb, const Name& label, const Rule& r);
// Every subterm of rhs is justified from f(ls).
bool cc(const StatusTable& tb, const Name& f, const Tms& ls, const Tm& rhs);
// Meta-variable x is accessible in the left-side argument t.
bool acc(const StatusTable& tb, const Name& x, const Tm& t);

// a occurs only at positive positions of ty.
bool occurPositive(const Ty& a, const Ty& ty);
// The result type of the declaration occurs only positively in its argument types.
bool posQ(const Decl& d);
// Every declaration passes posQ.
bool ckPositive(const Sig& sig);

// Writes the global-conditions entry; gives value() only when the conditions hold.
bool msg(const std::pair<bool, Tys>& typeOrder, bool positive,
         const std::pair<bool, std::vector<Name>>& cycle, const std::function<bool()>& value);

// YES for true, MAYBE for false.
Result bool2result(bool b);
// The join mark " =OK= ", " =E= " or " =#= ".
std::string showRes(bool eq, bool eqE);
// The texts joined by sep inside bra(open, ...); "" for none.
std::string showSeqLab(const std::vector<std::string>& xs, const std::string& open, const std::string& sep);
// (all but the last, the last); (empty, "-- nothing") for an empty list.
std::pair<std::vector<std::string>, std::string> initLast(const std::vector<std::string>& xs);

inline const std::string dash = "'";
inline const std::string dashStr = "d";
inline const std::string ruleArr = " => ";

}  // namespace drim
