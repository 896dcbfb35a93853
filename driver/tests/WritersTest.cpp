// The AFS, TRS and HTRS writers and their writing entry points.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "driver/Files.h"
#include "driver/Process.h"
#include "driver/Writers.h"

using namespace drim;

namespace {
// These one-letter helpers are the same wrappers over the model's constructors as in the AFSM
// tests, with R pairing a label and a rule.
Tm V(const Name& x) { return mkV(x); }
Tm F(const Name& f, Tms ts = {}) { return mkFun(f, std::move(ts)); }
Tm M(const Name& m, Tms ts = {}) { return mkMeta(m, std::move(ts)); }
Tm L(const Name& x, Tm b) { return mkAbs(x, std::move(b)); }
Ty B(const Name& b) { return mkB(b); }
Ty A(Tys as, Ty r) { return mkArrow(std::move(as), std::move(r)); }
NRule R(const Name& l, Tm a, Tm b) { return NRule{l, Rule{std::move(a), std::move(b)}}; }

// Runs inside a fresh directory and returns to the old one.
class InTempDir {
 public:
  // old_ is read before the body switches directories, and the destructor body runs before dir_ is
  // destroyed, so the process leaves the directory before it is removed.
  InTempDir() : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~InTempDir() { std::filesystem::current_path(old_); }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::filesystem::path old_;
};

const Ty term = B("term");
// lam takes a function argument and app takes two terms; "unused" appears in no rule, showing
// which writers drop declarations that no rule uses.
const Sig lamSig{{"lam", A({A({term}, term)}, term)}, {"app", A({term, term}, term)}, {"unused", term}};
// app(lam(x.M[x]), N) => M[N]
const NRules beta{R("1", F("app", {F("lam", {L("x", M("M", {V("x")}))}), M("N")}), M("M", {M("N")}))};
}  // namespace

// Function arguments are comma-separated in parentheses; a meta-variable with one argument is
// written (F*x), with more (F *x*y), with none as its bare name; an abstraction as (/\x.body).
TEST(WritersAFS, Terms) {
  const std::vector<std::pair<Tm, std::string>> cases{
      {F("f", {V("x")}), "f(x)"},
      {F("f", {V("x"), V("y")}), "f(x,y)"},
      {L("x", F("f", {V("x")})), "(/\\x.f(x))"},
      {M("F"), "F"},
      {M("F", {V("x")}), "(F*x)"},
      {M("F", {V("x"), V("y")}), "(F *x*y)"},
      {M("F", {V("x"), V("y"), F("c")}), "(F *x*y*c)"},
      {F("c"), "c"},
      {F("+", {F("*"), V("x'")}), "xplus(xtimes,xd)"},
      {F("f", {M("F'", {F("g", {V("x")})}), L("y", M("G", {V("y"), V("y")}))}), "f((Fd*g(x)),(/\\y.(G *y*y)))"},
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(showTmAFS(t), text);
  EXPECT_EQ(showTmAFSFun("f", {V("x"), V("y")}), "f(x,y)");
  EXPECT_EQ(showTmAFSFun("c", {}), "c");
  EXPECT_EQ(showTmAFSApp("F", {V("x")}), "(F*x)");
  EXPECT_EQ(showTmAFSApp("F", {}), "F");
  // An empty sequence yields no text, even when an opening is given.
  EXPECT_EQ(showAppseqAFS({}, " ", ","), "");
  EXPECT_EQ(showAppseqAFS({V("x"), V("y")}, "(", ","), "(*x*y)");
  EXPECT_EQ(showSeqAFS({V("x")}, " "), " *x");
  EXPECT_EQ(showRuleAFS(beta[0]), "app(lam((/\\x.(M*x))),N) => (M*N)\n");
}

// The thrown Error names showTmAFS in its message.
TEST(WritersAFS, FlexPairEndsTheRun) {
  try {
    showTmAFS(F("f", {mkFlex(V("x"), V("y"))}));
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("showTmAFS"), std::string::npos);
  }
}

// A term nested 200000 levels deep makes showTmAFS throw an Error rather than end the process.
TEST(WritersAFS, DeepTermEndsTheRunCleanly) {
  Tm t = V("x");
  for (int i = 0; i < 200000; ++i) t = F("s", {t});
  EXPECT_THROW(showTmAFS(t), Error);
}

// The outer arrow is written -->, an arrow inside an argument -> in parentheses; several arguments
// form a product, a curried result continues the chain, and a type constructor glues its arguments
// to its name.
TEST(WritersAFS, Types) {
  const std::vector<std::pair<Ty, std::string>> cases{
      {term, "term"},
      {A({}, term), "term"},
      {A({term}, term), "term --> term"},
      {A({term, term}, term), "(term * term) --> term"},
      {A({A({term}, term)}, term), "(term -> term) --> term"},
      {A({term}, A({term}, term)), "term --> term --> term"},
      {A({term}, A({term, term}, term)), "term --> (term * term) --> term"},
      {mkTyCon("List", {B("nat")}), "Listnat"},
      {mkTyCon("Pair", {B("a"), A({B("b")}, B("c"))}), "Pairab --> c"},
      {mkUnknown(), "Unknown"},
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(showTyAFS(t), text);
  // The underscore variant wraps an arrow in parentheses; sequences of types print their elements
  // with the given separator.
  EXPECT_EQ(showTyAFS_(A({term}, term)), "(term --> term)");
  EXPECT_EQ(showTySeqAFS({}, "<", ","), "");
  EXPECT_EQ(showTySeqAFS({term}, "(", ","), "(term)");
  EXPECT_EQ(showTySeqAFS({term, A({term}, term)}, "(", ","), "(term,term --> term)");
}

TEST(WritersAFS, Declarations) {
  EXPECT_EQ(showDeclAFS(Decl{"app", A({term, term}, term)}), "app : (term * term) --> term\n");
  // Curried arrows are uncurried first.
  EXPECT_EQ(showDeclAFS(Decl{"app", A({term}, A({term}, term))}), "app : (term * term) --> term\n");
  EXPECT_EQ(showDeclAFS(Decl{"+", A({B("o"), B("o")}, B("o"))}), "xplus : (o * o) --> o\n");
  EXPECT_EQ(showDeclAFS(Decl{"c", term}), "c : term\n");
}

TEST(WritersAFS, WholeText) {
  // The text holds declarations, a blank line, meta-variable declarations, a blank line, then
  // rules, so with no rules only two line breaks remain; "unused" is dropped.
  EXPECT_EQ(drimtoAFS({}, lamSig), "\n\n");
  EXPECT_EQ(drimtoAFS(beta, lamSig),
            "lam : (term -> term) --> term\n"
            "app : (term * term) --> term\n"
            "\n"
            "M : term -> term\n"
            "N : term\n"
            "\n"
            "app(lam((/\\x.(M*x))),N) => (M*N)\n");
  // A used symbol without a declaration gets no line.
  EXPECT_EQ(drimtoAFS({R("1", F("g", {F("a")}), F("a"))}, Sig{{"a", term}}), "a : term\n\n\ng(a) => a\n");
}

// The TRS text lists each meta-variable once, in order of first appearance, then the rules joined
// by two spaces without commas; the HTRS text has FUN, VAR and RULES sections, each closed by ")".
TEST(WritersTRS, Texts) {
  EXPECT_EQ(drimtoTRS({}), "(VAR )\n(RULES\n)");
  EXPECT_EQ(drimtoHTRS({}, {}), "(FUN\n)\n(VAR\n)\n(RULES\n)");
  EXPECT_EQ(showRuleTRS(R("1", F("f", {M("X"), V("x")}), M("X"))), "  f X x -> X");
  const NRules two{R("1", F("f", {M("X")}), F("g", {M("Y"), M("X")})), R("2", F("g", {M("Z"), M("Y")}), M("Z"))};
  EXPECT_EQ(drimtoTRS(two), "(VAR X Y Z )\n(RULES\n  f X -> g Y X  g Z Y -> Z)");
  EXPECT_EQ(drimtoTRS(beta), "(VAR M N )\n(RULES\n  app (lam (\\x.M x)) N -> M N)");
}

// HTRS keeps every declaration, including the unused one, writes arrows curried, and ends each
// rule with a comma.
TEST(WritersHTRS, Text) {
  EXPECT_EQ(drimtoHTRS(beta, lamSig),
            "(FUN\n"
            "  lam : (term -> term) -> term\n"
            "  app : term -> term -> term\n"
            "  unused : term\n"
            ")\n"
            "(VAR\n"
            "  M : term -> term\n"
            "  N : term\n"
            ")\n"
            "(RULES\n"
            "  app (lam (\\x.M x)) N -> M N,\n"
            ")");
  // showTRSvarsig1 gives only the VAR lines.
  EXPECT_EQ(showTRSvarsig1(beta, lamSig), "  M : term -> term\n  N : term\n");
}

// toTRS writes name plus ".trs" in the working directory without a final line break, then prints
// the rules, a line naming the file, and the same text with a line break.
TEST(WritersTRS, ToTRSWritesAndEchoes) {
  InTempDir d;
  testing::internal::CaptureStdout();
  toTRS(beta, lamSig, "abc");
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string text = "(VAR M N )\n(RULES\n  app (lam (\\x.M x)) N -> M N)";
  EXPECT_EQ(readFileText("abc.trs"), text);
  EXPECT_EQ(out, "(1)  app(lam(x.M[x]),N) => M[N]\n\n------- translated TRS format in ./abc.trs\n" + text + "\n");
}

TEST(WritersHTRS, ToHTRSReplacesTheFile) {
  InTempDir d;
  writeFileText("h.trs", "old text that is longer than the new one ........................................");
  testing::internal::CaptureStdout();
  // The longer old file is replaced whole.
  toHTRS({}, {}, "h");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(readFileText("h.trs"), "(FUN\n)\n(VAR\n)\n(RULES\n)");
  EXPECT_EQ(out, "\n------- translated TRS format in ./h.trs\n(FUN\n)\n(VAR\n)\n(RULES\n)\n");
}

TEST(WritersTRS, UnwritablePathPrintsNothing) {
  InTempDir d;
  testing::internal::CaptureStdout();
  // When the file cannot be written, toTRS throws before printing anything.
  EXPECT_THROW(toTRS(beta, {}, "missing/abc"), Error);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// toafs reads its file from hor/toTPDB under the working directory and prints the AFS text; a
// missing file throws.
TEST(WritersAFS, ToafsReadsUnderHorToTPDB) {
  InTempDir d;
  std::filesystem::create_directories("hor/toTPDB");
  writeFileText("hor/toTPDB/b.trs",
                "(FUN\n  lam : (term -> term) -> term\n  app : term, term -> term\n)\n"
                "(VAR\n  M : term -> term\n  N : term\n)\n(RULES\n  app(lam(M), N) -> M(N)\n)\n");
  testing::internal::CaptureStdout();
  toafs("b.trs");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "lam : (term -> term) --> term\napp : (term * term) --> term\n\n"
            "M : term -> term\nN : term\n\n"
            "app(lam((/\\x.(M*x))),N) => (M*N)\n");  // the left side is eta-long
  EXPECT_THROW(toafs("none.trs"), Error);
}

// prtrs prints the numbered rules and a blank line, and throws for a missing file.
TEST(WritersTRS, Prtrs) {
  InTempDir d;
  writeFileText("r.trs", "(FUN\n  f : o -> o\n)\n(VAR\n  X : o\n)\n(RULES\n  f(X) -> X\n)\n");
  testing::internal::CaptureStdout();
  prtrs("r.trs");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "(1)  f(X) => X\n\n");
  EXPECT_THROW(prtrs("none.trs"), Error);
}
