// Higher-order semantic labelling: key arguments, key and labelled rules.
#include <gtest/gtest.h>

#include <functional>

#include "model/Ansi.h"
#include "model/Print.h"
#include "termination/SemLab.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {

// The one base type every symbol in these tests is declared over.
const Ty o = b("o");
// Four unary symbols; pickKeyPair reads declarations from this signature, so the declaration of a
// labelled symbol takes the type of its unlabelled one (f% gets o -> o below).
const Sig sig{{"f", arr({o}, o)}, {"g", arr({o}, o)}, {"c", arr({o}, o)}, {"d", arr({o}, o)}};

// pickKeyPair with its standard-error trace.
struct Picked {
  // The key rule and the labelled rule that pickKeyPair returns, with the declaration it makes for
  // the new symbol.
  NRule key, labelled;
  Decl decl;
  std::string trace;
};
// Runs pickKeyPair with standard error captured and keeps what it printed; on a throw the capture
// is ended before rethrowing, so it is never left open for the next test.
Picked pick(const Name& label, const NRules& rs) {
  testing::internal::CaptureStderr();
  try {
    auto [k, l, d] = pickKeyPair(label, rs, sig);
    return Picked{k, l, d, testing::internal::GetCapturedStderr()};
  } catch (...) {
    testing::internal::GetCapturedStderr();
    throw;
  }
}

}  // namespace

TEST(SemLab, SmallPieces) {
  // A labelled symbol is its name with % appended.
  EXPECT_EQ(labelling("f"), "f%");
  EXPECT_TRUE(funHeaded(f("c")));
  EXPECT_FALSE(funHeaded(m("X")));
  // The first function-headed term of the list wins; a list with none gives the variable bot, and
  // an empty list is an error that carries the given name.
  EXPECT_EQ(xxHSLpi("me", {m("X"), f("d", {m("X")}), f("c")}), f("d", {m("X")}));
  EXPECT_EQ(xxHSLpi("me", {m("X"), v("y")}), v("bot"));
  EXPECT_EQ(errorOf([] { xxHSLpi("me", {}); }), "xxHSLpi is called with me");
  // The first function-headed argument: y is a variable, so c is taken; the message shows it goes
  // through xxHSLpi.
  EXPECT_EQ(xxFirstArg(f("f", {v("y"), f("c")})), f("c"));
  EXPECT_EQ(errorOf([] { xxFirstArg(f("f")); }), "xxHSLpi is called with xxFirstArg");
  // rfind from position 0 equal to 0 is a prefix check on the message.
  EXPECT_EQ(errorOf([] { xxFirstArg(m("X")); }).rfind("xxFirstArg", 0), 0u);
  // Symbols come in order of first appearance without repeats: f shows up on both sides of rule 1
  // but once here.
  EXPECT_EQ(funSyms({rule("1", f("f", {f("c", {m("X")})}), f("g", {f("f", {m("X")})})),
                     rule("2", f("g", {m("X")}), f("d", {m("X")}))}),
            (Names{"f", "c", "g", "d"}));
}

TEST(SemLab, PickName) {
  // A variable or a bare meta-variable gives its own name, a function-headed term its head, and
  // abstractions are looked through to their body; a meta-variable with arguments is an error.
  EXPECT_EQ(pickName(v("bot")), "bot");
  EXPECT_EQ(pickName(f("d", {m("X")})), "d");
  EXPECT_EQ(pickName(lam("x", lam("y", f("c", {v("x")})))), "c");
  EXPECT_EQ(pickName(m("X")), "X");
  EXPECT_EQ(errorOf([] { pickName(m("X", {v("x")})); }), "pickName: X[x]");
  EXPECT_EQ(errorOf([] { pickName(mkFlex(m("X"), m("Y"))); }).rfind("pickName", 0), 0u);
}

TEST(SemLab, SearchLabelsOutermostOccurrences) {
  // f inside f is not walked; the latest occurrence gives the key argument.
  const Tm t = f("g", {f("f", {f("f", {m("X")})}), lam("x", m("M", {f("f", {f("c", {v("x")})})}))});
  // Both outer occurrences of f are labelled, the one under the binder too, and its argument c(x)
  // is the key because it comes last.
  const SearchResult s = search("f", t);
  EXPECT_EQ(showTm(LogMode::Plain, s.term), "g(f%(f(X)),x.M[f%(c(x))])");
  EXPECT_EQ(s.key(), f("c", {v("x")}));
  // With no occurrence of f the key is the variable BOT and the term comes back as it was.
  EXPECT_EQ(search("f", f("g", {m("X")})).key(), v("BOT"));
  EXPECT_EQ(search("f", f("g", {m("X")})).term, f("g", {m("X")}));
  // A latest occurrence without arguments fails only when its key is asked for.
  const SearchResult bare = search("f", f("g", {f("f", {m("X")}), f("f")}));
  EXPECT_EQ(showTm(LogMode::Plain, bare.term), "g(f%(X),f%)");
  EXPECT_EQ(errorOf([&] { bare.key(); }), "xxHSLpi is called with sea");
  // A flex application is rejected with a message starting with the function's name.
  EXPECT_EQ(errorOf([] { sea("f", mkFlex(m("X"), m("Y"))); }).rfind("sea", 0), 0u);
}

TEST(SemLab, KeyPairOfAMetaVariableArgument) {
  // The left side stays as it is and the right side's f is labelled; the occurrence's argument X
  // is no function-headed term, so the key rule sends the left argument c(X) to bot and is named
  // 1/bot, and the key rule is logged to standard error.
  const Picked p = pick("1", {rule("1", f("f", {f("c", {m("X")})}), f("g", {f("f", {m("X")})}))});
  EXPECT_EQ(showNRule(LogMode::Plain, p.labelled), "(1L)  f(c(X)) => g(f%(X))\n");
  EXPECT_EQ(showNRule(LogMode::Plain, p.key), "(1/bot)  c(X) => bot\n");
  EXPECT_EQ(p.decl, (Decl{"f%", arr({b("o")}, b("o"))}));
  EXPECT_EQ(p.trace, "\nKey rule=1\n");
}

TEST(SemLab, KeyPairOfAFunctionHeadedArgument) {
  // Here the occurrence's argument d(X) is function-headed, so it is the key rule's right side and
  // names the rule 1/d.
  const Picked p = pick("1", {rule("1", f("f", {f("c", {m("X")})}), f("g", {f("f", {f("d", {m("X")})})}))});
  EXPECT_EQ(showNRule(LogMode::Plain, p.labelled), "(1L)  f(c(X)) => g(f%(d(X)))\n");
  EXPECT_EQ(showNRule(LogMode::Plain, p.key), "(1/d)  c(X) => d(X)\n");
}

TEST(SemLab, KeyPairWithoutOccurrence) {
  // The right side g(X) holds no f, so the labelled rule keeps r's rule unchanged.
  const NRule r = rule("2", f("f", {lam("x", f("c", {v("x")}))}), f("g", {m("X")}));
  const Picked p = pick("2", {rule("1", f("c", {m("X")}), m("X")), r});
  EXPECT_EQ(showNRule(LogMode::Plain, p.labelled), "(2L)  f(x.c(x)) => g(X)\n");
  EXPECT_EQ(p.labelled.rule, r.rule);
  // An abstraction is no function-headed argument.
  EXPECT_EQ(showNRule(LogMode::Plain, p.key), "(2/BOT)  bot => BOT\n");
}

TEST(SemLab, KeyPairOfAnUnsplittableRule) {
  // f(X) => X has no function-headed left argument: both rules stay r, the declaration is bot of
  // base type bot, and nothing is logged.
  const NRule r = rule("1", f("f", {m("X")}), m("X"));
  const Picked p = pick("1", {r});
  EXPECT_EQ(p.key, r);
  EXPECT_EQ(p.labelled, r);
  EXPECT_EQ(p.decl, (Decl{"bot", mkB("bot")}));
  EXPECT_EQ(p.trace, "");
}
