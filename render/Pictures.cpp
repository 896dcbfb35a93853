// Texts and pictures of overlaps and critical pairs.
#include "render/Pictures.h"

#include "core/Translate.h"
#include "model/Print.h"
#include "termination/SchemaCheck.h"

namespace drim {

// Half the length is taken from 38: a 10-character s gets 33 spaces. Text of 76 characters or more
// is returned unchanged.
std::string centering(const std::string& s) {
  long n = 38 - static_cast<long>(s.size()) / 2;
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') + s : s;
}

namespace {

constexpr int maxlen = 76;
const std::string dashes(50, '-');

void ckMode(int mode) {
  // Any mode outside 0 to 2 fails the assertion before anything is written.
  DRIM_ASSERT(mode >= 0 && mode <= 2, "picture mode " + std::to_string(mode) + " is not 0, 1 or 2");
}

// The peak is centred; each mode marks it its own way.
std::string peakText(int mode, LogMode log, const Tm& u) {
  ckMode(mode);
  // Mode 0 shows the peak in bold, mode 1 in \rbox, mode 2 as plain text.
  if (mode == 0) return ansi(log, Color::Bold, showTm(log, u));
  if (mode == 1) return "\\rbox{" + showTm(log, u) + "}";
  return showTm(log, u);
}

std::string joinMark(int mode) {
  ckMode(mode);
  // The TeX mark in mode 1; "/\" in modes 0 and 2.
  return mode == 1 ? "$\\jo$" : "/\\";
}

}  // namespace

std::string showRes(LogMode log, bool eq, bool eqE) {
  // eq wins over eqE when both are set.
  if (eq) return " =OK= ";
  if (eqE) return ansi(log, Color::GreenBold, " =E= ");
  return ansi(log, Color::Red, " =#= ");
}

std::string showCPNumbered(int mode, LogMode log, std::size_t n, const CP& cp, const ShownForms& forms) {
  std::string pic = ansi(log, Color::Bold, std::to_string(n));
  pic += ": ";
  pic += showCP(mode, log, cp);
  pic += showJoin(mode, log, forms);
  pic += "\n";
  return pic;
}

std::string showCP(int mode, LogMode log, const CP& cp) {
  std::string out = showOVL(mode, log, cp.ovl);
  out += centering(peakText(mode, log, cp.peak));
  out += "\n";
  // Modes 1 and 2 shift the left part 3 columns to the right through lastCenter's a.
  const int a = mode == 0 ? 0 : -3;
  out += lastCenter(a, showTm(log, cp.outerReduct.second) + " <-(" + cp.outerReduct.first + ")-" + joinMark(mode));
  // The inner reduct's label is made with the overlap's binders.
  out += "-(" + innerLabel(log, cp.innerReduct.first, cp.ovl.binders) + ")-> " + showTm(log, cp.innerReduct.second);
  out += "\n";
  return out;
}

std::string showJoin(int mode, LogMode log, const ShownForms& forms) {
  const NormalForms& nfs = forms.nfs;
  // A missing normal form gives "*NO HOPE*" before the mode is checked.
  if (!nfs.first || !nfs.second) return ansi(log, Color::Red, "  *NO HOPE*");
  ckMode(mode);
  const Tm& nf1 = *nfs.first;
  const Tm& nf2 = *nfs.second;
  // Plain mode is offset by 1, the others by 4.
  const int a = mode == 2 ? 1 : 4;
  std::string out = lastCenter(a, "---> " + showTm(log, nf1));
  out += showRes(log, forms.equal, forms.equalE);
  out += showTm(log, nf2);
  out += " <---";
  return out;
}

std::string showOVL(int, LogMode log, const OVL& o) {
  std::string out = fixed(ansi(log, Color::Bold, "Overlap ") + bra("(", o.outer.label) + "-" +
                          bra("(", innerLabel(log, o)) + "--- " + showSubst(log, o.unifier) + dashes);
  out += "\n   L: ";
  out += showTmHat(log, o.pos, o.outer.rule.lhs);
  out += ruleArr;
  out += showTm(log, o.outer.rule.rhs);
  out += "\n   R: ";
  out += showTm(log, o.inner.rule.lhs);
  out += " => ";
  out += showTm(log, o.inner.rule.rhs);
  out += "\n";
  return out;
}

std::string showPOVL(int, LogMode log, const POVL& o) {
  std::string inner;
  // Each inner rule's label is wrapped in parentheses, and together they go in one bra("{").
  for (const auto& [r, p] : o.inners) inner += bra("(", r.label);
  std::string out = fixed(ansi(log, Color::Bold, "Parallel overlap ") + bra("(", o.outer.label) + "-" +
                          bra("{", inner) + "--- " + showSubst(log, o.unifier) + dashes);
  out += "\n   L: " + showTm(log, o.outer.rule.lhs) + " => " + showTm(log, o.outer.rule.rhs);
  out += "\n   R: {";
  for (const auto& [r, p] : o.inners)
    out += showTm(log, r.rule.lhs) + " => " + showTm(log, r.rule.rhs) + "  at " + showPos(p) + "\n       ";
  return out;
}

std::string fixed(const std::string& s) {
  if (s.size() <= static_cast<size_t>(maxlen)) return s;
  // If the character at index 75 is a dash, s is cut to 76 characters; otherwise up to 106 are
  // kept.
  if (s[maxlen - 1] == '-') return s.substr(0, maxlen);
  return s.substr(0, maxlen + 30);
}

std::string lastCenter(int a, const std::string& s) {
  // n = 38 - size - a - 2, so s ends at column 36 - a: a 20-character s with a = 4 gets 12 spaces.
  const long n = maxlen / 2 - static_cast<long>(s.size()) - a - 2;
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') + s : s;
}

std::string showPos(const Position& p) {
  // The root is "e"; otherwise the indices run together, so [1, 2] gives "12".
  if (p.empty()) return "e";
  std::string out;
  for (int i : p) out += std::to_string(i);
  return out;
}

}  // namespace drim
