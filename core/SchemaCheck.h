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

// (verdict, failed labels) of theGS.
struct GSOutcome {
  bool verdict;
  FailedLabels failed;
};

// (passed, label): (true, "") or (false, the rule's label).
using RuleResult = std::pair<bool, Name>;

// The check of the rules over sig; its messages go through lpr/lprt.
GSOutcome theGS(const NRules& rules, const Sig& sig);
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

// Runs the check in log mode 2 with a fresh log: YES or MAYBE.
Result ckSN(const NRules& rules, const Sig& sig);
// Runs the check, then writes "#SN!" or "#No idea.." in log mode 0.
void sn(const NRules& rules, const Sig& sig);
// Sets log mode 0, runs the check, then prints the mark as a line.
void sn_(const NRules& rules, const Sig& sig);

}  // namespace drim
