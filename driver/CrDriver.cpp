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

void criterionText(const NRules& rules, const RuleSet& compiled, const Sig& sig, const NRules& red, ConfCond& cc,
                   const TextSink& out) {
  if (cc.reason != "left-linear and trivial overlapping") {
    NameSupply& ns = threadNames();
    cc.pairs->count();
    for (size_t i = 0; const CP* cp = cc.pairs->at(i); ++i)
      out(showCPNumbered(ns, 2, i + 1, *cp, pictureForms(ns, *cp, compiled), {}));
  }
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

// The pictures of the pairs, made as the verdict goes, for the answer that
// begins with the verdict of them all. A picture whose normal forms the
// verdict found without reading the counter is text at once; any other is a
// hole, filled when the pictures are written: its pair is made again and
// normalised with the counter running on as if every picture were made then.
class PendingPictures {
 public:
  void add(NameSupply& ns, size_t i, const CP& cp, const PairForms& forms) {
    if (!forms.reusable) {
      holes_.push_back({text_.size(), i, draws_, std::make_shared<const CP>(cp)});
      draws_ = 0;
      return;
    }
    text_.put(showCPNumbered(ns, 2, i + 1, cp, forms.nfs, {}));
    draws_ += forms.draws;
  }

  void write(NameSupply& ns, const RuleSet& rules, const TextSink& out) {
    long counter = ns.value();
    size_t at = 0, next = 0;  // bytes handed on, the next hole
    text_.pieces([&](std::string_view piece) {
      const size_t end = at + piece.size();
      while (next < holes_.size() && holes_[next].offset <= end) {
        const Hole& h = holes_[next++];
        out(piece.substr(0, h.offset - at));
        piece.remove_prefix(h.offset - at);
        at = h.offset;
        ns.set(static_cast<int>((counter + h.drawsBefore) % 100));
        const CP& cp = *h.cp;
        out(showCPNumbered(ns, 2, h.pair + 1, cp, pictureForms(ns, cp, rules), {}));
        counter = ns.value();
      }
      out(piece);
      at = end;
    });
    ns.set(static_cast<int>((counter + draws_) % 100));
  }

 private:
  struct Hole {
    size_t offset;     // where its text goes
    size_t pair;
    long drawsBefore;  // draws of the pictures since the hole before
    std::shared_ptr<const CP> cp;  // kept: making a pair below binders again costs more than holding it
  };
  Spool text_;
  std::vector<Hole> holes_;
  long draws_ = 0;  // since the last hole
};

void joinabilityAnswer(const NRules& rules, const RuleSet& compiled, const Sig& sig, ConfCond& cc, bool checkable,
                       const Start& start, const TextSink& out) {
  const GSTriple gs = generalSchema(rules, sig, false);
  const Result sn = bool2result(gs.verdict);
  // One pair at a time, so that each pair is built just before it is judged
  // and let go once its picture is made.
  NameSupply& ns = threadNames();
  Result verdict = sn;
  long total = 0, open = 0;
  PendingPictures pictures;
  for (size_t i = 0; const CP* cp = cc.pairs->at(i); ++i) {
    auto [joined, nfs] =
        isJoinEForms(ns, sn, cp->outerReduct.second, cp->innerReduct.second, compiled, {}, cp->ovl.flex);
    // A pair that stands for no real peak decides nothing either way.
    verdict = resAnd(verdict, cc.pairs->trusted(i) ? resAnd(sn, joined.second) : Result::MAYBE);
    total += 1;
    if (!joined.first) ++open;
    pictures.add(ns, i, *cp, nfs);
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
  pictures.write(ns, compiled, out);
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

// ckCR with the text handed on in pieces after the verdict; the fault of a
// "not valid form" answer.
std::optional<FormFault> ckCRTo(const NRules& rules, const Sig& sig, const Start& start, const TextSink& out) {
  // Outside that form the critical pairs need not be complete nor the
  // rewriting that of the rules: no verdict could be trusted. A left side
  // not headed by a function symbol still goes on to the termination check,
  // which refuses it.
  std::optional<FormFault> fault = formFault(rules, sig);
  const bool checkable = !fault;
  const bool headed = std::all_of(rules.begin(), rules.end(),
                                  [](const NRule& r) { return std::holds_alternative<TmFun>(r.rule.lhs->v); });
  auto refuse = [&](std::optional<FormFault> why) {
    start(Result::MAYBE);
    out("not valid form");
    return why;
  };
  if (!checkable && headed) return refuse(std::move(fault));
  // Such a left side ends in the termination check's refusal, after the long
  // checks below: refused at once unless the form's own answer comes first.
  if (!headed && constructorsRefuse(rules, sig) && !non2nd(rules)) constructors(rules, sig);
  // One compiled set serves every test: the redundant rules are masked in it
  // for the criteria and unmasked again for the pictures and the joinability.
  NameSupply& ns = threadNames();
  const ReserveNames reserve(ns, systemNames(rules, sig));
  const auto compiled = std::make_shared<RuleSet>(rules);
  const NRules red = redundant(ns, *compiled);
  ConfCond cc = confCond(ns, without(rules, red), compiled);
  for (size_t i = 0; i < compiled->size(); ++i) compiled->setActive(i, true);
  if (cc.verdict == Result::YES && checkable) {
    start(Result::YES);
    criterionText(rules, *compiled, sig, red, cc, out);
    return std::nullopt;
  }
  if (std::optional<FormFault> why = non2ndFault(ns, rules)) return refuse(std::move(why));
  joinabilityAnswer(rules, *compiled, sig, cc, checkable, start, out);
  return std::nullopt;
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

namespace {
// The rules and signature of a loaded file; the parsed sections are let go
// as they are translated, so that the check reuses their memory.
std::pair<NRules, Sig> loadRules(const Loader& load, const std::string& file, LogMode logMode) {
  RDecls ds = load(file);
  xxSetLogMode(logMode);
  Sig sig = sigDRIM(ds);
  NRules rules = toDRIMReleasing(ds, sig);
  return {std::move(rules), std::move(sig)};
}
}  // namespace

std::optional<FormFault> ckCRtrsfile(const OutDir& outdir, const std::string& file, const Loader& load) {
  const auto [rules, sig] = loadRules(load, file, LogMode::Plain);
  // The answer is spooled as it is made, not held whole.
  Spool text;
  Result verdict = Result::MAYBE;
  std::optional<FormFault> fault = ckCRTo(rules, sig,
         [&](Result r) {
           verdict = r;
           text.put(word(r));
           text.put("\n");
         },
         [&](std::string_view s) { text.put(s); });
  text.put("\n");
  text.put(word(verdict));
  use_outdir(file, outdir, "cr", text);
  return fault;
}

std::pair<Result, std::string> ckCRtrs(LogMode logMode, const OutDir&, const Loader& load, const std::string& file) {
  const auto [rules, sig] = loadRules(load, file, logMode);
  return ckCR(rules, sig);
}

void crtrs(const std::string& file) {
  const auto [rules, sig] = loadRules(safeLoadtrs, file, LogMode::Terminal);
  std::cout << showResult(ckCREchoed(rules, sig)) << '\n';
}

void cr(const NRules& rules, const Sig& sig) {
  xxSetLogMode(LogMode::Terminal);
  std::cout << showResult(ckCREchoed(rules, sig)) << '\n';
}

}  // namespace drim
