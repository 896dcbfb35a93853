// The General Schema check: global conditions, status attempts, computable
// closure and accessibility, with every log message in its order.
#include "core/SchemaCheck.h"

#include "model/Cells.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* f) { throw Error(std::string(f) + ": not built yet"); }
}  // namespace

struct FailedLabels::State {
  std::function<std::vector<Name>()> compute;
  std::vector<Name> value;
  bool done = false;
};

FailedLabels::FailedLabels(std::function<std::vector<Name>()> compute)
    : st_(std::make_shared<State>()) {
  st_->compute = std::move(compute);
}

// Copies of a FailedLabels share this state, so whichever copy asks first runs compute once and
// every copy then reads the same cached list.
const std::vector<Name>& FailedLabels::get() const {
  static const std::vector<Name> none;
  // A default-built FailedLabels has no state: it gives this empty list and runs no tests.
  if (!st_) return none;
  if (!st_->done) {
    st_->value = st_->compute();
    st_->done = true;
    // The closure is dropped once its answer is stored, releasing whatever it captured; if compute
    // throws, done stays false and the next get tries again.
    st_->compute = nullptr;
  }
  return st_->value;
}

GSOutcome theGS(const NRules&, const Sig&) { notYet("theGS"); }
RuleResult ccRule(const StatusTable&, const NRule&) { notYet("ccRule"); }
RuleResult ccRu(const StatusTable&, const Name&, const Rule&) { notYet("ccRu"); }
bool cc(const StatusTable&, const Name&, const Tms&, const Tm&) { notYet("cc"); }
bool acc(const StatusTable&, const Name&, const Tm&) { notYet("acc"); }
bool occurPositive(const Ty&, const Ty&) { notYet("occurPositive"); }
bool posQ(const Decl&) { notYet("posQ"); }
bool ckPositive(const Sig& sig) {
  // Stops at the first declaration failing posQ; an empty signature gives true.
  for (const auto& d : sig)
    if (!posQ(d)) return false;
  return true;
}
bool msg(const std::pair<bool, Tys>&, bool, const std::pair<bool, std::vector<Name>>&,
         const std::function<bool()>&) {
  notYet("msg");
}

Result bool2result(bool b) { return b ? Result::YES : Result::MAYBE; }
std::string showRes(bool eq, bool eqE) {
  // eq is tested first, so with eq and eqE both true the plain mark is given.
  if (eq) return " =OK= ";
  if (eqE) return ansi(Color::GreenBold, " =E= ");
  return ansi(Color::Red, " =#= ");
}
std::string showSeqLab(const std::vector<std::string>&, const std::string&, const std::string&) {
  notYet("showSeqLab");
}
std::pair<std::vector<std::string>, std::string> initLast(const std::vector<std::string>& xs) {
  // For example, {"a","b","c"} gives ({"a","b"}, "c"), and {"a"} gives (empty, "a").
  if (xs.empty()) return {{}, "-- nothing"};
  return {std::vector<std::string>(xs.begin(), xs.end() - 1), xs.back()};
}

Result ckSN(const NRules&, const Sig&) { notYet("ckSN"); }
void sn(const NRules&, const Sig&) { notYet("sn"); }
void sn_(const NRules&, const Sig&) { notYet("sn'"); }

}  // namespace drim
