// AFS, TRS and HTRS writers.
#include "render/Writers.h"

#include "core/Translate.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "model/Typing.h"
#include "model/Utils.h"
#include "render/Afsm.h"

namespace drim {

namespace {

// Both writers are declared before kAFS because kAFS names them, and appendFunAFS in turn uses
// kAFS for its arguments.
void appendFunAFS(std::string& out, const Name& f, const Tms& ts, int depth);
void appendAppAFS(std::string& out, const Name& m, const Tms& ts, int depth);

// kAFS is passed to appendTmIn so that nested terms are written with these same two writers; the
// message is the text given when a postponed flex-flex pair reaches this notation, which has no
// form for it.
const TmNotation kAFS{appendFunAFS, appendAppAFS, "showTmAFS: a postponed flex-flex pair has no AFS form"};

// A symbol without arguments is its name alone; otherwise the arguments follow in parentheses,
// separated by commas with no blanks, so f over a and X gives "f(a,X)".
void appendFunAFS(std::string& out, const Name& f, const Tms& ts, int depth) {
  out += showIdAFSM(f);
  if (ts.empty()) return;
  out += '(';
  for (size_t i = 0; i < ts.size(); ++i) {
    if (i) out += ',';
    appendTmIn(kAFS, out, ts[i], depth + 1);
  }
  out += ')';
}

// Two or more arguments sit behind one blank: "(F *x*y)".
void appendAppAFS(std::string& out, const Name& m, const Tms& ts, int depth) {
  // The '*' goes before each argument. The blank is passed only for two or more arguments, so one
  // argument gives "(M*t)" and two give "(M *t1*t2)".
  appendHeadApp(kAFS, out, m, ts, depth, ts.size() > 1 ? " " : "", '*');
}

}  // namespace

std::string showTmAFS(const Tm& t) {
  std::string out;
  appendTmIn(kAFS, out, t, 0);
  return out;
}

std::string showTmAFSFun(const Name& f, const Tms& ts) {
  std::string out;
  appendFunAFS(out, f, ts, 0);
  return out;
}

std::string showTmAFSApp(const Name& m, const Tms& ts) {
  std::string out;
  appendAppAFS(out, m, ts, 0);
  return out;
}

// Each piece is '*' followed by the term at depth 1, and the pieces are joined with nothing
// between them, so a and b give "*a*b" after the opening.
std::string showAppseqAFS(const Tms& ts, const std::string& open, const std::string& /*sep*/) {
  return braJoin(ts, open, "", [](std::string& out, const Tm& a) {
    out += '*';
    appendTmIn(kAFS, out, a, 1);
  });
}

std::string showRuleAFS(const NRule& r) {
  std::string out;
  appendRuleIn(kAFS, out, r);
  return out;
}

std::string showTyAFS_(const Ty& t) { return tyTextWithArrow(t, " --> "); }

std::string showTyAFS(const Ty& t) { return smartPar(showTyAFS_(t)); }

std::string showTySeqAFS(const Tys& ts, const std::string& open, const std::string& sep) {
  return braJoin(ts, open, sep, [](std::string& out, const Ty& a) { out += showTyAFS(a); });
}

// The type is uncurried before it is written, unlike the AFSM declarations, which the AFSM tests
// show keep the curried o -> o -> o.
std::string showDeclAFS(const Decl& d) {
  return showIdAFSM(d.name) + " : " + smartPar(showTyAFS_(uncurTy(d.type))) + "\n";
}

// Three blocks, each closed by a blank line or the end: the declarations of symbols the rules use,
// the meta-variable declarations, then the rules. Empty rules still give the two blank lines.
std::string drimtoAFS(const NRules& rs, const Sig& sig) {
  std::string out;
  for (const auto& d : usedDecls(rs, sig)) out += showDeclAFS(d);
  out += '\n';
  // Meta-variables are typed against the uncurried signature, so that they agree with the
  // uncurried declarations written above.
  for (const auto& d : mvarSigNRule(uncurSig(sig), rs)) out += showDeclAFSM(d);
  out += '\n';
  for (const auto& r : rs) out += showRuleAFS(r);
  return out;
}

std::string showRuleTRS(const NRule& r) {
  return "  " + showTmTRS(r.rule.lhs) + " -> " + showTmTRS(r.rule.rhs);
}

std::string drimtoTRS(const NRules& rs) {
  std::string out = "(VAR ";
  // Each free variable is followed by a blank, so x and y give "(VAR x y )".
  for (const auto& v : fvRules(rs)) {
    out += v;
    out += ' ';
  }
  out += ")\n(RULES\n";
  for (const auto& r : rs) out += showRuleTRS(r);
  out += ')';
  return out;
}

// Unlike AFS, every declaration of the signature is listed, meta-variables are typed against the
// curried signature, and each rule ends in ",\n".
std::string drimtoHTRS(const NRules& rs, const Sig& sig) {
  std::string out = "(FUN\n";
  for (const auto& d : sig) out += "  " + showDeclAFSM(d);
  out += ")\n(VAR\n";
  for (const auto& d : mvarSigNRule(sig, rs)) out += "  " + showDeclAFSM(d);
  out += ")\n(RULES\n";
  for (const auto& r : rs) out += showRuleTRS(r) + ",\n";
  out += ')';
  return out;
}

std::string showTRSvarsig1(const NRules& rs, const Sig& sig) {
  std::string out;
  // One line for each free variable of the rules, typed by inferMvar from the rules and the
  // signature.
  for (const auto& v : fvRules(rs)) out += "  " + v + " : " + smartPar(showTyAFSM(inferMvar(v, rs, sig))) + "\n";
  return out;
}

}  // namespace drim
