/*
 * Attempts higher-order semantic labelling after the General Schema check fails. firstFailed runs
 * the check on the current analysis, logging each event, and takes the first failed label.
 * isHSLpossible tests the sides of that rule. hsl_ asks the solver for a weak model with the
 * labelled key pair strict, and only on YES replaces the rule, adds the new declaration and reruns
 * the check. Both call firstFailed afresh, so hsl runs the schema check twice before labelling.
 */
#include "api/SemLabAttempt.h"

#include "api/Flat.h"
#include "api/Printing.h"
#include "driver/SnDriver.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "model/Typing.h"
#include "render/SchemaText.h"
#include "termination/SPoly.h"
#include "termination/SchemaCheck.h"
#include "termination/SemLab.h"

namespace drim {

namespace {

// The first label that fails the General Schema check.
Name firstFailed(const NRules& rs, const Sig& sig) {
  Analysis& a = currentAnalysis();
  const GSTriple gs = generalSchema(a, rs, sig);
  // The failed list is computed with the analysis's supply; each event is logged through lpr in
  // the analysis mode at that event.
  const std::vector<Name>& failed = gs.failed.get(a.names, [&a](const GSEvent& e) { lpr(a, showGSEvent(e, a.mode)); });
  // The check must fail at least one rule; otherwise the assertion stops the run, so callers
  // should reach here only after the schema check has failed.
  DRIM_ASSERT(!failed.empty(), "head: empty list (the General Schema check fails no rule)");
  return failed.front();
}

}  // namespace

bool isHSLpossible(const NRules& rs, const Sig& sig) {
  const NRule r = pickNRule(firstFailed(rs, sig), rs);
  return funHeaded(r.rule.lhs) && funHeaded(r.rule.rhs);
}

std::tuple<Result, std::string, NRules> hsl_(const NRules& rs, const Sig& sig) {
  const Name l0 = firstFailed(rs, sig);
  const auto [key, labelled, decl] = pickKeyPair(l0, rs, sig);
  const auto answer = satisfyWithLog(mkq(rs, {key}, sig)).first;
  // If the solver does not answer YES, its verdict and text come back with the rules unchanged.
  if (answer.first != Result::YES) return {answer.first, answer.second, rs};
  NRules nrules = replaceNRule(l0, labelled, rs);
  // The signature is copied, so the caller's sig never gets the new declaration.
  Sig nsig = sig;
  nsig.push_back(decl);
  const GSTriple gs = generalSchema(currentAnalysis(), nrules, nsig);
  std::string text = "******** Higher-order semantic labelling ********\n";
  text += "---- Calculating weak model with key decreasingness..\n";
  text += answer.second;
  text += "\n\n---- Checking GS with HO semantic labelled ruless..\n";
  text += gs.text;
  text += "\n";
  // The verdict comes from the second schema check on the labelled rules, not from the solver.
  return {bool2result(gs.verdict), std::move(text), std::move(nrules)};
}

std::tuple<Result, std::string, NRules> hsl(const NRules& rs, const Sig& sig) {
  if (isHSLpossible(rs, sig)) return hsl_(rs, sig);
  return {Result::MAYBE, "", rs};
}

}  // namespace drim
