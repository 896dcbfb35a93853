// The built-in confluence check of a rule file and its answer text.
#include "driver/CrDriver.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <utility>

#include "core/Criteria.h"
#include "core/Normalise.h"
#include "core/RuleSet.h"
#include "core/Translate.h"
#include "core/Variants.h"
#include "driver/SnDriver.h"
#include "io/Loaders.h"
#include "model/Cells.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "render/Afsm.h"
#include "render/Pictures.h"
#include "termination/SchemaCheck.h"

namespace drim {

namespace {

const char* word(Result r) {
  switch (r) {
    case Result::YES: return "YES";
    case Result::NO: return "NO";
    case Result::MAYBE: return "MAYBE";
  }
  return "MAYBE";
}

// Each redundant rule takes out one equal rule, the first one.
NRules without(NRules rules, const NRules& gone) {
  for (const NRule& g : gone) {
    auto it = std::find(rules.begin(), rules.end(), g);
    if (it != rules.end()) rules.erase(it);
  }
  return rules;
}

// The answer is handed on in pieces: start gets the verdict before any text.
using Start = std::function<void(Result)>;

void criterionText(const NRules& rules, const Sig& sig, const NRules& red, ConfCond& cc, const TextSink& out) {
  if (cc.reason != "left-linear and trivial overlapping")
    writeCPsEUnder(threadNames(), 2, RuleSet(rules), {}, cc.pairs->all(), nullptr, out);
  std::string tail = "\nby ";
  if (!red.empty()) {
    tail += "deleting redundant rules ";
    for (const NRule& r : red) tail += "(" + label(r) + ")";
    tail += ", and ";
  }
  tail += cc.reason;
  tail += ".\n\n";
  tail += showDRIM(rules, sig);
  out(tail);
}

void joinabilityAnswer(const NRules& rules, const Sig& sig, ConfCond& cc, bool checkable, const Start& start,
                       const TextSink& out) {
  const GSTriple gs = generalSchema(rules, sig);
  const Result sn = bool2result(gs.verdict);
  // One pair at a time, so that each pair is built just before it is judged.
  NameSupply& ns = threadNames();
  Result verdict = sn;
  long total = 0, open = 0;
  const RuleSet compiled(rules);
  std::vector<PairForms> forms;  // kept for the pictures, which print what the verdict found
  for (size_t i = 0; const CP* cp = cc.pairs->at(i); ++i) {
    auto [joined, nfs] =
        isJoinEForms(ns, sn, cp->outerReduct.second, cp->innerReduct.second, compiled, {}, cp->ovl.flex);
    // A pair that stands for no real peak decides nothing either way.
    verdict = resAnd(verdict, cc.pairs->trusted(i) ? resAnd(sn, joined.second) : Result::MAYBE);
    total += 1;
    if (!joined.first) ++open;
    forms.push_back(std::move(nfs));
  }
  start(checkable ? verdict : Result::MAYBE);
  std::string head = "\nIs this system SN? ...";
  head += word(sn);
  head += ".\n\n";
  head += gs.text;
  head += "\n\n******** Signature ********\n";
  for (const Decl& d : sig) head += showDeclAFSM(d);
  head += "\n";
  head += showRulesAxs(rules, {});
  out(head);
  writeCPsEUnder(ns, 2, compiled, {}, cc.pairs->all(), &forms, out);
  std::string tail = "#";
  if (verdict == Result::YES)
    tail += "Joinable!";
  else if (open > 0)
    tail += "NON " + std::to_string(open) + " joinable...";
  else
    tail += "All are joinable, but not sure";
  tail += " (Total " + std::to_string(total) + " CPs)";
  out(tail);
}

// ckCR with the text handed on in pieces after the verdict.
void ckCRTo(const NRules& rules, const Sig& sig, const Start& start, const TextSink& out) {
  // Outside that form the critical pairs need not be complete nor the
  // rewriting that of the rules: no verdict could be trusted. A left side
  // not headed by a function symbol still goes on to the termination check,
  // which refuses it.
  const bool checkable = checkableForm(rules, sig);
  const bool headed = std::all_of(rules.begin(), rules.end(),
                                  [](const NRule& r) { return std::holds_alternative<TmFun>(r.rule.lhs->v); });
  auto refuse = [&] {
    start(Result::MAYBE);
    out("not valid form");
  };
  if (!checkable && headed) return refuse();
  const NRules red = redundant(rules);
  ConfCond cc = confCond(without(rules, red));
  if (cc.verdict == Result::YES && checkable) {
    start(Result::YES);
    return criterionText(rules, sig, red, cc, out);
  }
  if (non2nd(rules)) return refuse();
  joinabilityAnswer(rules, sig, cc, checkable, start, out);
}

// ckCR whose log, outside Plain mode, goes where the analysis echoes it.
std::pair<Result, std::string> ckCREchoed(const NRules& rules, const Sig& sig) {
  std::pair<Result, std::string> answer{Result::MAYBE, ""};
  ckCRTo(rules, sig, [&](Result r) { answer.first = r; }, [&](std::string_view s) { answer.second += s; });
  return answer;
}

// Silences the current analysis's echo for the guard's lifetime.
class NoEcho {
 public:
  NoEcho() : a_(currentAnalysis()), saved_(std::exchange(a_.echo, nullptr)) {}
  ~NoEcho() { a_.echo = saved_; }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  Analysis& a_;
  std::ostream* saved_;
};

}  // namespace

// A library entry point prints nothing: outside Plain mode the termination
// check's log is dropped; cr and crtrs print it.
std::pair<Result, std::string> ckCR(const NRules& rules, const Sig& sig) {
  NoEcho quiet;
  return ckCREchoed(rules, sig);
}

std::string showResult(const std::pair<Result, std::string>& r) {
  std::string out = word(r.first);
  out += "\n";
  out += r.second;
  out += "\n";
  out += word(r.first);
  return out;
}

void ckCRtrsfile(const OutDir& outdir, const std::string& file) { ckCRtrsfile(outdir, file, safeLoadtrs); }

void ckCRtrsfile(const OutDir& outdir, const std::string& file, const Loader& load) {
  const RDecls ds = load(file);
  xxSetLogMode(LogMode::Plain);
  const NRules rules = toDRIM(ds);
  const Sig sig = sigDRIM(ds);
  // The answer is spooled as it is made, not held whole.
  Spool text;
  Result verdict = Result::MAYBE;
  ckCRTo(rules, sig,
         [&](Result r) {
           verdict = r;
           text.put(word(r));
           text.put("\n");
         },
         [&](std::string_view s) { text.put(s); });
  text.put("\n");
  text.put(word(verdict));
  use_outdir(file, outdir, "cr", text);
}

std::pair<Result, std::string> ckCRtrs(LogMode logMode, const OutDir&, const Loader& load, const std::string& file) {
  const RDecls ds = load(file);
  xxSetLogMode(logMode);
  const NRules rules = toDRIM(ds);
  return ckCR(rules, sigDRIM(ds));
}

void crtrs(const std::string& file) {
  const RDecls ds = safeLoadtrs(file);
  xxSetLogMode(LogMode::Terminal);
  const NRules rules = toDRIM(ds);
  std::cout << showResult(ckCREchoed(rules, sigDRIM(ds))) << '\n';
}

void cr(const NRules& rules, const Sig& sig) {
  xxSetLogMode(LogMode::Terminal);
  std::cout << showResult(ckCREchoed(rules, sig)) << '\n';
}

}  // namespace drim
