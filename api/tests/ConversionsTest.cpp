// The entry points that print or write rule files in other notations.
#include <gtest/gtest.h>

#include <filesystem>

#include "api/Conversions.h"
#include "io/Files.h"
#include "tests/support/Build.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

const Ty term = b("term");
// unused is in the signature but in no rule, and the TRS text written from this signature declares
// no function symbols at all.
const Sig lamSig{{"lam", arr({arr({term}, term)}, term)}, {"app", arr({term, term}, term)}, {"unused", term}};
// app(lam(x.M[x]), N) => M[N]
const NRules beta{rule("1", f("app", {f("lam", {lam("x", m("M", {v("x")}))}), m("N")}), m("M", {m("N")}))};
}  // namespace

TEST(WritersTRS, ToTRSWritesAndEchoes) {
  InTempDir d;
  testing::internal::CaptureStdout();
  toTRS(beta, lamSig, "abc");
  const std::string out = testing::internal::GetCapturedStdout();
  // The file holds the variables and the rules in applicative notation, with no trailing newline;
  // the echo adds the numbered rules, the target path line and a final newline.
  const std::string text = "(VAR M N )\n(RULES\n  app (lam (\\x.M x)) N -> M N)";
  EXPECT_EQ(readFileText("abc.trs"), text);
  EXPECT_EQ(out, "(1)  app(lam(x.M[x]),N) => M[N]\n\n------- translated TRS format in ./abc.trs\n" + text + "\n");
}

TEST(WritersHTRS, ToHTRSReplacesTheFile) {
  InTempDir d;
  // This text is longer than the new content, so equality after writing shows the file is
  // truncated, not overwritten in place.
  writeFileText("h.trs", "old text that is longer than the new one ........................................");
  testing::internal::CaptureStdout();
  // Empty rules and an empty signature still give the three empty sections.
  toHTRS({}, {}, "h");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(readFileText("h.trs"), "(FUN\n)\n(VAR\n)\n(RULES\n)");
  EXPECT_EQ(out, "\n------- translated TRS format in ./h.trs\n(FUN\n)\n(VAR\n)\n(RULES\n)\n");
}

TEST(WritersTRS, UnwritablePathPrintsNothing) {
  InTempDir d;
  testing::internal::CaptureStdout();
  // The directory does not exist, so toTRS throws Error and nothing is echoed before the failure.
  EXPECT_THROW(toTRS(beta, {}, "missing/abc"), Error);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(WritersAFS, ToafsReadsUnderHorToTPDB) {
  InTempDir d;
  // toafs takes a bare file name and reads it under hor/toTPDB, relative to the working directory.
  std::filesystem::create_directories("hor/toTPDB");
  writeFileText("hor/toTPDB/b.trs",
                "(FUN\n  lam : (term -> term) -> term\n  app : term, term -> term\n)\n"
                "(VAR\n  M : term -> term\n  N : term\n)\n(RULES\n  app(lam(M), N) -> M(N)\n)\n");
  testing::internal::CaptureStdout();
  toafs("b.trs");
  // Signature, variables and rules come out in AFS notation, separated by blank lines; M on the
  // left becomes the abstraction /\x.(M*x).
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "lam : (term -> term) --> term\napp : (term * term) --> term\n\n"
            "M : term -> term\nN : term\n\n"
            "app(lam((/\\x.(M*x))),N) => (M*N)\n");  // the left side is eta-long
  // A file that is not there throws Error.
  EXPECT_THROW(toafs("none.trs"), Error);
}

TEST(WritersTRS, Prtrs) {
  InTempDir d;
  writeFileText("r.trs", "(FUN\n  f : o -> o\n)\n(VAR\n  X : o\n)\n(RULES\n  f(X) -> X\n)\n");
  testing::internal::CaptureStdout();
  // prtrs prints the numbered rules followed by a blank line.
  prtrs("r.trs");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "(1)  f(X) => X\n\n");
  EXPECT_THROW(prtrs("none.trs"), Error);
}
