// Texts and pictures of overlaps and critical pairs.
#include "render/Pictures.h"

#include "core/Translate.h"
#include "model/Cells.h"
#include "model/Print.h"
#include "termination/SchemaCheck.h"

namespace drim {

std::string centering(const std::string& s) {
  long n = 38 - static_cast<long>(s.size()) / 2;
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') + s : s;
}

namespace {

constexpr int maxlen = 76;
const std::string dashes(50, '-');

void ckMode(int mode) {
  DRIM_ASSERT(mode >= 0 && mode <= 2, "picture mode " + std::to_string(mode) + " is not 0, 1 or 2");
}

// The peak is centred; each mode marks it its own way.
std::string peakText(int mode, const Tm& u) {
  ckMode(mode);
  if (mode == 0) return ansi(Color::Bold, showTm(u));
  if (mode == 1) return "\\rbox{" + showTm(u) + "}";
  return showTm(u);
}

std::string joinMark(int mode) {
  ckMode(mode);
  return mode == 1 ? "$\\jo$" : "/\\";
}

}  // namespace

std::string showRes(bool eq, bool eqE) {
  if (eq) return " =OK= ";
  if (eqE) return ansi(Color::GreenBold, " =E= ");
  return ansi(Color::Red, " =#= ");
}

std::string showCPNumbered(int mode, std::size_t n, const CP& cp, const ShownForms& forms) {
  std::string pic = ansi(Color::Bold, std::to_string(n));
  pic += ": ";
  pic += showCP(mode, cp);
  pic += showJoin(mode, forms);
  pic += "\n";
  return pic;
}

std::string showCP(int mode, const CP& cp) {
  std::string out = showOVL(mode, cp.ovl);
  out += centering(peakText(mode, cp.peak));
  out += "\n";
  const int a = mode == 0 ? 0 : -3;
  out += lastCenter(a, showTm(cp.outerReduct.second) + " <-(" + cp.outerReduct.first + ")-" + joinMark(mode));
  out += "-(" + innerLabel(cp.innerReduct.first, cp.ovl.binders) + ")-> " + showTm(cp.innerReduct.second);
  out += "\n";
  return out;
}

std::string showJoin(int mode, const ShownForms& forms) {
  const NormalForms& nfs = forms.nfs;
  if (!nfs.first || !nfs.second) return ansi(Color::Red, "  *NO HOPE*");
  ckMode(mode);
  const Tm& nf1 = *nfs.first;
  const Tm& nf2 = *nfs.second;
  const int a = mode == 2 ? 1 : 4;
  std::string out = lastCenter(a, "---> " + showTm(nf1));
  out += showRes(forms.equal, forms.equalE);
  out += showTm(nf2);
  out += " <---";
  return out;
}

std::string showOVL(int, const OVL& o) {
  std::string out = fixed(ansi(Color::Bold, "Overlap ") + bra("(", o.outer.label) + "-" + bra("(", innerLabel(o)) +
                          "--- " + showSubst(o.unifier) + dashes);
  out += "\n   L: ";
  out += showTmHat(0, o.pos, o.outer.rule.lhs);
  out += ruleArr;
  out += showTm(o.outer.rule.rhs);
  out += "\n   R: ";
  out += showTm(o.inner.rule.lhs);
  out += " => ";
  out += showTm(o.inner.rule.rhs);
  out += "\n";
  return out;
}

std::string showPOVL(int, const POVL& o) {
  std::string inner;
  for (const auto& [r, p] : o.inners) inner += bra("(", r.label);
  std::string out = fixed(ansi(Color::Bold, "Parallel overlap ") + bra("(", o.outer.label) + "-" + bra("{", inner) +
                          "--- " + showSubst(o.unifier) + dashes);
  out += "\n   L: " + showTm(o.outer.rule.lhs) + " => " + showTm(o.outer.rule.rhs);
  out += "\n   R: {";
  for (const auto& [r, p] : o.inners)
    out += showTm(r.rule.lhs) + " => " + showTm(r.rule.rhs) + "  at " + showPos(p) + "\n       ";
  return out;
}

std::string fixed(const std::string& s) {
  if (s.size() <= static_cast<size_t>(maxlen)) return s;
  if (s[maxlen - 1] == '-') return s.substr(0, maxlen);
  return s.substr(0, maxlen + 30);
}

std::string lastCenter(int a, const std::string& s) {
  const long n = maxlen / 2 - static_cast<long>(s.size()) - a - 2;
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') + s : s;
}

std::string showPos(const Position& p) {
  if (p.empty()) return "e";
  std::string out;
  for (int i : p) out += std::to_string(i);
  return out;
}

void ctorText(std::string& out, int, const OVL& o) { out += showOVL(0, o); }
void ctorText(std::string& out, int, const CP& c) { out += showCP(0, c); }

}  // namespace drim
