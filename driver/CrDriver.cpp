// The built-in confluence check wired: load, proof, answer text, output.
#include "driver/CrDriver.h"

#include <utility>

#include "core/ConfluenceProof.h"
#include "io/Loaders.h"
#include "render/Answers.h"
#include "termination/SchemaCheck.h"

namespace drim {

namespace {

// The answer's pictures made before the verdict wait in a spool, not in memory.
class SpoolStage : public TextStage {
 public:
  void put(std::string_view s) override { spool_.put(s); }
  std::size_t size() const override { return spool_.size(); }
  void pieces(const TextSink& take) override { spool_.pieces(take); }

 private:
  Spool spool_;
};

// The General Schema check, its events kept by the answer and, with
// logged, logged in a. A command's answer alone shows the log: the command
// keeps it nowhere else.
TerminationCheck generalSchemaCheck(Analysis& a, ConfluenceText& text, bool logged) {
  return {constructorsRefuse, [](const NRules& rules, const Sig& sig) { constructors(rules, sig); },
          [&a, &text, logged](NameSupply& ns, const NRules& rules, const Sig& sig) {
            resetLog(a);
            return theGSVerdict(ns, rules, sig, [&](const GSEvent& e) {
              std::string entry = text.termination(e);
              if (logged) lpr(a, entry);
            });
          }};
}

// The answer handed to out as it is made; its verdict, and why the form was
// refused when it was. framed: a command's answer (see ConfluenceText).
std::pair<Result, std::optional<FormFault>> answer(Analysis& a, const NRules& rules, const Sig& sig,
                                                   std::optional<FormFault> fault, const TextSink& out, bool framed) {
  SpoolStage stage, head;
  ConfluenceText text(a.mode, 2, stage, head, out, framed);
  std::optional<FormFault> refused;
  const TerminationCheck termination = generalSchemaCheck(a, text, !framed);
  confluenceProof(a.names, rules, sig, std::move(fault), termination, [&](const ConfEvent& e) {
    if (const auto* r = std::get_if<conf::Refused>(&e)) refused = r->why;
    text(e);
  });
  return {text.verdict(), std::move(refused)};
}

// Loaded rules with their form's fault, found once for the loading and the proof.
struct CheckedRules {
  NRules rules;
  Sig sig;
  std::optional<FormFault> fault;
};

// Rules outside the form that the check judges keep its answer ("not valid
// form", a refused left side) and are not typed.
CheckedRules loadChecked(Analysis& a, const Loader& load, const std::string& file, LogMode logMode) {
  LoadedSystem s = loadSystem(a, load, file, logMode);
  std::optional<FormFault> fault = formFault(s.rules, s.sig);
  if (headedLeftSides(s.rules) && !fault) refuseIllTyped(s);
  return {std::move(s.rules), std::move(s.sig), std::move(fault)};
}

}  // namespace

std::pair<Result, std::string> confluenceAnswer(Analysis& a, const NRules& rules, const Sig& sig) {
  std::string body;
  const Result r = answer(a, rules, sig, formFault(rules, sig), [&](std::string_view s) { body += s; }, false).first;
  return {r, std::move(body)};
}

std::pair<NRules, Sig> loadRules(Analysis& a, const Loader& load, const std::string& file, LogMode logMode) {
  CheckedRules s = loadChecked(a, load, file, logMode);
  return {std::move(s.rules), std::move(s.sig)};
}

// A library entry point prints nothing: outside Plain mode the termination
// check's log is dropped.
std::pair<Result, std::string> ckCR(Analysis& a, const NRules& rules, const Sig& sig) {
  // The echo comes back also when an error ends the check.
  struct Silence {
    Analysis& a;
    std::ostream* saved;
    ~Silence() { a.echo = saved; }
  } silence{a, std::exchange(a.echo, nullptr)};
  return confluenceAnswer(a, rules, sig);
}

void ckCRtrsfile(Analysis& a, const OutDir& outdir, const std::string& file) {
  ckCRtrsfile(a, outdir, file, safeLoadtrs);
}

std::optional<FormFault> ckCRtrsfile(Analysis& a, const OutDir& outdir, const std::string& file, const Loader& load) {
  CheckedRules s = loadChecked(a, load, file, LogMode::Plain);
  // The answer is spooled as it is made, not held whole.
  Spool text;
  std::optional<FormFault> refused =
      answer(a, s.rules, s.sig, std::move(s.fault), [&](std::string_view t) { text.put(t); }, true).second;
  use_outdir(file, outdir, "cr", text);
  return refused;
}

}  // namespace drim
