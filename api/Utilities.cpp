// Directory converters, rule searches and small interactive utilities.
#include "api/Utilities.h"

#include "api/Cells.h"
#include "api/Flat.h"
#include "api/Printing.h"
#include "core/ApForm.h"
#include "core/Overlap.h"
#include "core/Subst.h"
#include "core/Translate.h"
#include "core/Variants.h"
#include "io/External.h"
#include "io/Files.h"
#include "io/Process.h"
#include "io/Xml.h"
#include "model/Print.h"
#include "model/Utils.h"
#include "reader/Parser.h"

namespace drim {

namespace {

void writeCurried(const std::string& text, const std::string& out, const std::string& name) {
  // The output is written as out/base.trs. The input text is split into lines, each part curried,
  // and then joined again.
  const std::string path = out + "/" + getBase(name) + ".trs";
  writeFileText(path, unlines(curryTRS(splitLines(text))));
  prin("Written in " + path);
}

// The left side matched against every proper subterm of the right side that
// is not a variable; f gets each successful, non-empty match.
template <class F>
void searchLhsInRhs(const NRules& rs, F&& f) {
  for (const auto& r : rs) {
    const Tms ts = subtms(r.rule.rhs);
    for (size_t i = 1; i < ts.size(); ++i) {
      // Meta-variable applications are skipped, since they are not searched as targets.
      if (isMetaApp(ts[i])) continue;
      const MUnified m = matchT(r.rule.lhs, ts[i]);
      // Empty substitutions are dropped, so a left side that matches with no bindings, such as a
      // ground one, is never reported.
      if (!m.failed() && !m.subst.empty()) f(r, ts[i], m.subst);
    }
  }
}

// A substitution counts as failed when any of its pairs has the key "FAIL".
template <class S>
bool hasFailIn(const S& s) {
  for (const auto& p : s)
    if (p.first == "FAIL") return true;
  return false;
}

}  // namespace

void ld_wr(const std::string& in, const std::string& out, const std::string& name) {
  // ld_wr reads .ptrs text directly, while ld_wr_ first converts an XML problem to that text; both
  // then write the curried file.
  writeCurried(loadptrs(in + "/" + name), out, name);
}

void ld_wr_(const std::string& in, const std::string& out, const std::string& name) {
  writeCurried(xmlToPtrs(in + "/" + name), out, name);
}

void ptrs2xtrsDir(const std::string& in, const std::string& out) {
  // Each directory entry with the extension is converted in turn, and a "Written in" line is
  // printed for each one.
  for (const auto& e : entriesWithExt(in, ".ptrs")) ld_wr(in, out, e);
}

void xml2xtrsDir(const std::string& in, const std::string& out) {
  for (const auto& e : entriesWithExt(in, ".xml")) ld_wr_(in, out, e);
}

std::vector<Name> lhsMatRhs(const NRules& rs) {
  std::vector<Name> out;
  // A label is pushed once for each matching subterm, so the same label can appear more than once.
  searchLhsInRhs(rs, [&](const NRule& r, const Tm&, const MSubst&) { out.push_back(r.label); });
  return out;
}

std::vector<std::tuple<Name, std::string, std::string, std::string>> my(const std::string& path) {
  std::vector<std::tuple<Name, std::string, std::string, std::string>> out;
  searchLhsInRhs(toDRIM(loadXMLasTRS(path)), [&](const NRule& r, const Tm& t, const MSubst& m) {
    // The log mode is read at each match, so every entry is shown in the mode current while the
    // search runs.
    const LogMode log = xxGetLogMode();
    out.emplace_back(r.label, showTm(log, r.rule.lhs), showTm(log, t), showSubst(log, m));
  });
  return out;
}

std::string unify(const Tm& s, const Tm& t) { return showSubst(xxGetLogMode(), unifyTm(threadNames(), s, t)); }
std::string match(const Tm& p, const Tm& t) { return showSubst(xxGetLogMode(), matchTm(threadNames(), p, t)); }

bool hasFail(const MSubst& s) { return hasFailIn(s); }
bool hasFail(const LSubst& s) { return hasFailIn(s); }
bool noFail(const MSubst& s) { return !hasFail(s); }
bool noFail(const LSubst& s) { return !hasFail(s); }

Tm abs(const std::vector<Name>& xs, const Tm& t) {
  Tm out = t;
  // The names are folded from the last one inward: for xs = {x, y} the result is x.(y.t), and an
  // empty list returns t itself.
  for (auto it = xs.rbegin(); it != xs.rend(); ++it) out = mkAbs(*it, out);
  return out;
}

// The drawn number is appended to the name: if the draw gives 7, "x" becomes "x7". Each call
// advances the supply it is given.
Name xxNewVar(NameSupply& ns, const Name& x) { return x + std::to_string(ns.draw()); }
Name xxNewVar(const Name& x) { return xxNewVar(threadNames(), x); }

void wandatrs(const std::string& file, const std::string& param, const std::string& suffix) {
  // wanda runs with the thread's supply and the default timeout, with its optional argument left
  // empty.
  wanda(threadNames(), default_timeout, std::nullopt, file, param, suffix);
}

void ls() { runProgram({"ls"}); }
void pwd() { runProgram({"pwd"}); }
// The "--" ends option parsing, so a path that begins with "-" is taken as a file name.
void cat(const std::string& path) { runProgram({"cat", "--", path}); }
void lss(const std::string& path) { runProgram({"ls", "--", path}); }

}  // namespace drim
