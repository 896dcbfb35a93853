// The texts of the General Schema check's events.
#include "render/SchemaText.h"

#include "model/CtorText.h"
#include "model/Overloaded.h"
#include "model/Print.h"
#include "model/Utils.h"

namespace drim {

namespace {

std::string joined(const std::vector<Name>& xs) {
  // Names are taken as they are and joined by ", ".
  return sepBy(", ", [](const Name& x) { return x; }, xs);
}

std::string conditionsText(const gs::Conditions& c, LogMode m) {
  // When the type order is ill-founded, only that line is written, listing the offending types.
  if (c.illFounded) {
    std::string tys;
    for (size_t i = 0; i < c.illFounded->size(); ++i) {
      if (i) tys += ", ";
      tys += ctorText((*c.illFounded)[i]);
    }
    return "Checking type order " + ansi(m, Color::Red, ">>Not well-founded: ") + tys + "\n";
  }
  const std::string ok = ansi(m, Color::GreenBold, ">>OK\n");
  // The checks are reported in order, and the text stops at the first that fails.
  std::string out = "Checking type order " + ok + "Checking positivity of constructors ";
  if (!c.positive) return out + ansi(m, Color::Red, ">>NO\n");
  out += ok + "Checking function dependency ";
  // With no names regarded as equal the line ends in OK; otherwise those names are listed.
  if (!c.equal) return out + ok;
  return out + ansi(m, Color::Red, ">>Regared as equal: ") + joined(*c.equal) + "\n";
}

}  // namespace

// Only some entries end in a newline, so a Checking entry and the RuleVerdict after it share one
// line.
std::string showGSEvent(const GSEvent& e, LogMode m) {
  return std::visit(
      overloaded{
          [](const gs::Constructors& x) { return "Found constructors: " + joined(x.names) + "\n"; },
          [&](const gs::Conditions& x) { return conditionsText(x, m); },
          [&](const gs::TryAgain& x) {
            return "\n" + ansi(m, Color::RedUnderline, "Try again using status " + showStatus(x.status) + "\n");
          },
          [&](const gs::Checking& x) {
            return ansi(m, Color::Bold, "Checking  (" + x.label + ") " + showRule(m, x.rule));
          },
          [&](const gs::RuleVerdict& x) {
            // The verdict is green bold whether the rule passed or not.
            return ansi(m, Color::GreenBold, std::string(" >>") + (x.passed ? "True" : "False")) + "\n";
          },
          [&](const gs::MetaAcc& x) {
            // The meta-variable and its argument terms, joined by ",", in blue.
            return "\n (meta " + x.meta + ")[is acc in " + ansi(m, Color::Blue, showSeq(m, x.ls, "", ",")) + "] ";
          },
          [&](const gs::Proj&) { return ansi(m, Color::Red, "\n (proj)"); },
          [](const gs::FunGreater& x) { return "\n (fun " + x.f + ">" + x.g + ")"; },
          [](const gs::FunEqual& x) {
            return "\n (fun " + x.f + "=" + x.g + ") subterm comparison of args w. lex" + showStatus(x.status);
          },
          [](const gs::ConstGreater& x) { return "(const " + x.a + ">" + x.b + ")"; },
          [&](const gs::FlexFail& x) { return "(fail at " + showTm(m, x.lhs) + " ni " + showTm(m, x.t) + ")\n"; },
          [&](const gs::IsAcc& x) { return "[is acc in " + ansi(m, Color::Blue, showTm(m, x.t)) + "] "; },
          [&](const gs::IsPositive& x) { return "[is positive in " + ansi(m, Color::Blue, showTm(m, x.t)) + "] "; },
          [](const gs::NotThisSide&) { return std::string("[not this side]"); },
      },
      e);
}

}  // namespace drim
