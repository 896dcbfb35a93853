// The confluence answer rendered from hand-made events: no rules are
// checked and no term is rewritten.
#include <gtest/gtest.h>

#include "model/PrintTy.h"
#include "render/Answers.h"
#include "tests/support/Build.h"

namespace drim {
namespace {

using namespace test;

// Collects every piece put into one string and hands it back as a single piece.
class StringStage : public TextStage {
 public:
  void put(std::string_view s) override { text += s; }
  std::size_t size() const override { return text.size(); }
  void pieces(const TextSink& take) override { take(text); }
  std::string text;
};

// Rule 1 f(X) => a overlaps rule 2 f(b) => c at the root, with X bound to b.
OVL ovl() {
  return OVL{rule("1", f("f", {m("X")}), c("a")), rule("2", f("f", {c("b")}), c("c")), {}, {{"X", c("b")}}, {}};
}
// The peak f(b) with its reduct a by rule 1 and c by rule 2.
CP cp() { return CP{ovl(), {"1", c("a")}, f("f", {c("b")}), {"2", c("c")}}; }

// The answer of the events, framed, in Plain log mode.
std::string render(const std::vector<ConfEvent>& events, const std::vector<GSEvent>& termination = {}) {
  // Two separate stages feed one output string. Termination events go in before the confluence
  // events, as the expected texts show their section early in the answer.
  StringStage stage, head;
  std::string out;
  ConfluenceText text(
      LogMode::Plain, 2, stage, head, [&](std::string_view s) { out += s; }, true);
  for (const GSEvent& e : termination) text.termination(e);
  for (const ConfEvent& e : events) text(e);
  return out;
}

TEST(Answers, ShowResultFramesTheText) {
  // The answer stands on the first and last lines with the reason between them; an empty reason
  // leaves an empty middle line.
  EXPECT_EQ(showResult({Result::MAYBE, "not valid form"}), "MAYBE\nnot valid form\nMAYBE");
  EXPECT_EQ(showResult({Result::YES, ""}), "YES\n\nYES");
}

TEST(Answers, SystemListings) {
  EXPECT_EQ(showRulesAxs(LogMode::Plain, {}, {}), "******** Computation rules ********\n");
  NRules rs = {rule("1", c("a"), c("b")), rule("2", c("b"), c("c"))};
  EXPECT_EQ(showRulesAxs(LogMode::Plain, rs, {}), "******** Computation rules ********\n(1)  a => b\n(2)  b => c\n");
  // The axiom section appears only when there are axioms, after a blank line.
  EXPECT_EQ(showRulesAxs(LogMode::Plain, rs, {rule("e", c("c"), c("a"))}),
            "******** Computation rules ********\n(1)  a => b\n(2)  b => c\n"
            "\n******** Equational axioms ********\n(e)  c => a\n");
  // showDRIM always adds the signature header, even for an empty signature.
  EXPECT_EQ(showDRIM(LogMode::Plain, rs, {}),
            "******** Computation rules ********\n(1)  a => b\n(2)  b => c\n******** Signature ********\n");
  EXPECT_EQ(showDRIM(LogMode::Plain, {}, {{"a", b("o")}}),
            "******** Computation rules ********\n******** Signature ********\na : o\n");
  EXPECT_EQ(signatureText({{"f", arr({b("o"), b("o")}, b("o"))}, {"a", b("o")}}),
            "******** Signature ********\nf : o -> o -> o\na : o\n");
}

// A refused system gives the same framed MAYBE as showResult with "not valid form".
TEST(Answers, Refused) { EXPECT_EQ(render({conf::Refused{}}), "MAYBE\nnot valid form\nMAYBE"); }

TEST(Answers, CriterionWithRedundantRules) {
  const NRules red{rule("2", c("a"), c("b")), rule("5", c("a"), c("b"))};
  const NRules none;
  const Sig sig;
  const ShownForms same{{c("a"), c("a")}, true, true};
  // The pair is drawn with the same numbering, width and forms that the renderer gets, so the two
  // pictures can be compared as strings.
  const std::string picture = showCPNumbered(2, LogMode::Plain, 1, cp(), same);
  // The redundant rules are named by label in their order, "(2)(5)", and the closing listing shows
  // the rules that remain, here none.
  EXPECT_EQ(render({conf::Verdict{Result::YES}, conf::Pair{1, cp(), same},
                    conf::Holds{Criterion::DevelopmentClosedness, red, none, sig}}),
            "YES\n" + picture +
                "\nby deleting redundant rules (2)(5), and left-linear and development closedness.\n\n" +
                showDRIM(LogMode::Plain, none, sig) + "\nYES");
}

// A pair shown after the verdict takes its place among those shown before.
TEST(Answers, JoinabilityKeepsThePicturesInOrder) {
  const NRules rules{rule("1", f("f", {m("X")}), c("a"))};
  const Sig sig{{"a", mkB("o")}};
  const ShownForms joined{{c("a"), c("a")}, true, true};
  const ShownForms apart{{c("a"), c("c")}, false, false};
  // The answer line comes first although the verdict arrives later. PairLater{2} keeps a place for
  // pair 2, so its picture, which arrives after the verdict, is printed between pictures 1 and 3.
  const std::string text = render({conf::Terminating{Result::YES, rules, sig}, conf::Pair{1, cp(), joined},
                                   conf::PairLater{2}, conf::Pair{3, cp(), joined}, conf::Verdict{Result::NO},
                                   conf::Pair{2, cp(), apart}, conf::Summary{Result::NO, 3, 1}},
                                  {gs::Constructors{{"a"}}});
  // The termination section and the signature come before the rules. A NO summary of 3 pairs with
  // 1 not joinable gives "#NON 1 joinable... (Total 3 CPs)".
  EXPECT_EQ(text,
            "NO\n\nIs this system SN? ...YES.\n\n******** Modified General Schema criterion ********\n"
            "Found constructors: a\n#SN!\n\n******** Signature ********\na : o\n\n" +
                showRulesAxs(LogMode::Plain, rules, {}) + showCPNumbered(2, LogMode::Plain, 1, cp(), joined) + showCPNumbered(2, LogMode::Plain, 2, cp(), apart) +
                showCPNumbered(2, LogMode::Plain, 3, cp(), joined) + "#NON 1 joinable... (Total 3 CPs)\nNO");
  // A MAYBE summary with no pairs says that all are joinable but not sure.
  EXPECT_NE(render({conf::Terminating{Result::MAYBE, rules, sig}, conf::Verdict{Result::MAYBE},
                    conf::Summary{Result::MAYBE, 0, 0}})
                .find("#All are joinable, but not sure (Total 0 CPs)\nMAYBE"),
            std::string::npos);
}

}  // namespace
}  // namespace drim
