// The command line's settings, and the names and output helpers of files.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "driver/Com.h"
#include "io/Files.h"
#include "model/Types.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {

// parseError returns the text of the Error that parsing throws, or kNoError when nothing is
// thrown.
CommandLine parse(std::vector<std::string> args) { return parseCommandLine(args); }

std::string parseError(const std::vector<std::string>& args) {
  return errorOf([&] { parse(args); });
}

// slurp reads the bytes through the standard streams, apart from readFileText, so what is written
// is checked by a second reader.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A fresh private directory for the file tests, removed afterwards.
struct Scratch {
  // dir holds the directory that mkdtemp created.
  std::string dir;
  Scratch() {
    // mkdtemp replaces the six X's in place, which is why the buffer of t is passed and the result
    // is assigned back.
    std::string t = (std::filesystem::temp_directory_path() / "comtest.XXXXXX").string();
    dir = ::mkdtemp(t.data());
  }
  // remove_all clears the directory and whatever a test left in it, however the test ends.
  ~Scratch() { std::filesystem::remove_all(dir); }
};

}  // namespace

// The directory part is dropped, and then only the last extension: "a/b.c.trs" keeps "b.c", a dot
// in a directory such as "dir.x" is ignored, "x." loses just its dot, and a path ending in a slash
// has an empty base.
TEST(Com, BaseNames) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"ex.1.trs", "ex.1"}, {"a/b.c.trs", "b.c"}, {"noext", "noext"}, {".trs", ""},
      {"dir.x/name", "name"}, {"/abs/p.xml", "p"}, {"a/b/", ""}, {"x.", "x"},
  };
  for (const auto& [path, base] : table) EXPECT_EQ(getBase(path), base) << path;
}

// Only an exact lower-case ".trs" after the last slash counts, so "d.xml/.trs" counts while
// "x.trs/y" and "x.trs.xml" do not.
TEST(Com, RuleFileOrXmlByLastExtension) {
  EXPECT_TRUE(isTrsFile("x.trs"));
  EXPECT_TRUE(isTrsFile("d.xml/.trs"));
  EXPECT_TRUE(isTrsFile("a.b.trs"));
  EXPECT_FALSE(isTrsFile("x.TRS"));
  EXPECT_FALSE(isTrsFile("x.trs.xml"));
  EXPECT_FALSE(isTrsFile("trs"));
  EXPECT_FALSE(isTrsFile("x.trs/y"));
  EXPECT_FALSE(isTrsFile("x.trsx"));
}

// Spaces, commas, slashes and NUL bytes each become an underscore, while tabs and dots stay, as
// the cases show.
TEST(Com, SanitizeParam) {
  EXPECT_EQ(sanitizeParam("a 1"), "a_1");
  EXPECT_EQ(sanitizeParam("b,2"), "b_2");
  EXPECT_EQ(sanitizeParam(" -x,y z,"), "_-x_y_z_");
  EXPECT_EQ(sanitizeParam("a\tb.c"), "a\tb.c");
  EXPECT_EQ(sanitizeParam("-o a/b"), "-o_a_b");
  EXPECT_EQ(sanitizeParam(std::string("n\0/", 3)), "n__");
}

// A timeout is accepted as digits with at most one dot and at least one nonzero digit, optionally
// followed by one unit letter s, m, h or d; signs, spaces, exponents, doubled units and zero are
// refused, each with the usage text appended.
TEST(Com, TimeoutMustBeAPositiveNumber) {
  for (const char* ok : {"60", "5", "2.5", ".5", "7.", "0.01", "10s", "1m", "2h", "1.5d", "007"})
    EXPECT_EQ(parseError({"--timeout", ok}), kNoError) << ok;
  for (const char* bad : {"", "0", "0.0", ".", "abc", "-5", "--help", " 7", "7 ", "5x", "1e3", "1..2", "5ss", "+5"})
    EXPECT_EQ(parseError({"--timeout", bad}),
              "user error (option `--timeout' needs a positive number of seconds (such as 60 or 2.5), not `" +
                  std::string(bad) + "'\n" + usageText() + ")")
        << bad;
  // Every occurrence is checked, among the other option errors in their group.
  EXPECT_EQ(parseError({"--ti=5", "--bogus", "--ti=x", "--sort=1"}),
            "user error (option `--ti' needs a positive number of seconds (such as 60 or 2.5), not `x'\n"
            "option `--sort' doesn't allow an argument\nunrecognized option `--bogus'\n" + usageText() + ")");
}

// A repeated option keeps its first value: --format wins over the later --output, the first
// --timeout and --outdir are kept, while every --wanda value is kept in order with its spaces and
// commas intact.
TEST(Com, SettingsFromTheOptionList) {
  const auto cl = parse({"sn", "--format", "afsm", "--output", "xml", "--timeout", "5", "f.trs",
                         "--timeout", "9", "--wanda", "a 1", "--wanda", "b,2", "--wanda=a 1",
                         "--outdir=o", "--outdir", "p"});
  EXPECT_EQ(cl.words, (std::vector<std::string>{"sn", "f.trs"}));
  EXPECT_EQ(getFormat(cl.opts), "afsm");
  EXPECT_EQ(getTimeout(cl.opts), "5");
  EXPECT_EQ(getOutDir(cl.opts), "o");
  EXPECT_EQ(wandaParams(cl.opts), (std::vector<std::string>{"a 1", "b,2", "a 1"}));
  EXPECT_FALSE(hasFlag(cl.opts, OptKind::Drim));

  // With no options the timeout defaults to "60", and format and output directory are absent.
  const auto none = parse({"cr", "x.trs"});
  EXPECT_EQ(getTimeout(none.opts), "60");
  EXPECT_EQ(getFormat(none.opts), std::nullopt);
  EXPECT_EQ(getOutDir(none.opts), std::nullopt);
  EXPECT_TRUE(wandaParams(none.opts).empty());

  // Abbreviations expand to their flags, "--output=" gives an empty format rather than none, and a
  // timeout with a unit is kept as written.
  const auto flags = parse({"--so", "--dr", "--ac", "--cs", "x", "--output=", "--timeout=2.5m"});
  for (auto k : {OptKind::Sort, OptKind::Drim, OptKind::ACPH, OptKind::CSIho}) EXPECT_TRUE(hasFlag(flags.opts, k));
  EXPECT_EQ(getFormat(flags.opts), "");
  EXPECT_EQ(getTimeout(flags.opts), "2.5m");
  EXPECT_EQ(flags.opts.front(), (Option{OptKind::Sort, ""}));
}

// After "--" every argument is a plain word, and a lone "-" is a word too; an option that needs an
// argument takes the next one even when it is "--" or looks like an option.
TEST(Com, PlainWordsAndEndOfOptions) {
  EXPECT_EQ(parse({"cr", "--", "--drim", "-h", "x.trs"}).words,
            (std::vector<std::string>{"cr", "--drim", "-h", "x.trs"}));
  EXPECT_TRUE(parse({"cr", "--", "--drim"}).opts.empty());
  EXPECT_EQ(parse({"-", "a"}).words, (std::vector<std::string>{"-", "a"}));
  EXPECT_EQ(getOutDir(parse({"--outdir", "--sort"}).opts), "--sort");
  EXPECT_EQ(getOutDir(parse({"--outdir", "--"}).opts), "--");
}

// Help and version are found anywhere before "--", also by abbreviation, but never after it.
TEST(Com, HelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    bool help, version;
  };
  const std::vector<Case> cases = {
      {{"-h"}, true, false},         {{"--help"}, true, false},     {{"--he"}, true, false},
      {{"cr", "x.trs", "-h"}, true, false}, {{"--version"}, false, true}, {{"--v"}, false, true},
      {{"cr", "--", "-h", "--help"}, false, false}, {{"cr", "x.trs"}, false, false},
  };
  for (const Case& c : cases) {
    const CommandLine cl = parse(c.args);
    // Streaming the last argument labels which case failed.
    EXPECT_EQ(cl.help, c.help) << c.args.back();
    EXPECT_EQ(cl.version, c.version) << c.args.back();
  }
}

// The first 105 characters are exactly the header through "OPTION:\n"; the rest is checked only
// for single option lines and the final wanda line.
TEST(Com, UsageText) {
  const std::string u = usageText();
  EXPECT_EQ(u.substr(0, 105),
            "Usage: COMMAND file [OPTION...]\nExample: ./Main cr foo/bar.trs --drim\n\nCOMMAND: cr, sn, or print\nOPTION:\n");
  EXPECT_NE(u.find("\n    --format=format     print output in the format\n"), std::string::npos);
  EXPECT_NE(u.find("\n    --sort              sort input files\n"), std::string::npos);
  EXPECT_TRUE(u.ends_with("\n    --wanda=PARAM       PARAM is a command-line option of wanda which must not DOT\n"));
}

// The expected texts show all errors gathered in one message under one "user error (" wrapper with
// the usage text: argument errors first, unrecognized options after them; "-hv" is split into
// short flags so only v is unknown, and an abbreviation shared by several options is ambiguous and
// lists them.
TEST(Com, OptionErrors) {
  const std::string u = usageText() + ")";
  EXPECT_EQ(parseError({"--sort=yes"}), "user error (option `--sort' doesn't allow an argument\n" + u);
  EXPECT_EQ(parseError({"x", "--outdir"}), "user error (option `--outdir' requires an argument DIRECTORY\n" + u);
  EXPECT_EQ(parseError({"--bogus", "--sort=1"}),
            "user error (option `--sort' doesn't allow an argument\nunrecognized option `--bogus'\n" + u);
  EXPECT_EQ(parseError({"-hv"}), "user error (unrecognized option `-v'\n" + u);
  EXPECT_EQ(parseError({"--help=1", "--vers=2"}),
            "user error (option `--help' doesn't allow an argument\noption `--vers' doesn't allow an argument\n" + u);
  EXPECT_EQ(parseError({"--out", "x"}),
            "user error (option `--out' is ambiguous; could be one of:\n"
            "    --output=output     print output in the format\n"
            "    --outdir=DIRECTORY  output directory name\n" + u);
  // Messages quote an option as typed, and an unknown option is quoted with its argument; "--fo=1"
  // is a valid --format and adds no error.
  EXPECT_EQ(parseError({"--fo=1", "--s=2", "--x=3"}),
            "user error (option `--s' doesn't allow an argument\nunrecognized option `--x=3'\n" + u);
  EXPECT_EQ(parseError({"--outp", "x"}), kNoError);
}

// Each write replaces the whole file, so the shorter second text leaves no tail of the first, and
// NUL bytes survive the round trip.
TEST(Com, WriteReplacesWholeAndReportsFailures) {
  Scratch s;
  const std::string f = s.dir + "/a.txt";
  writeFileText(f, "first text, longer");
  writeFileText(f, "second");
  EXPECT_EQ(slurp(f), "second");
  EXPECT_EQ(readFileText(f), "second");
  writeFileText(f, std::string("nul\0inside", 10));
  EXPECT_EQ(readFileText(f).size(), 10u);
  // Only the file itself is left: no working file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.dir), {}), 1);
  // The message carries the path, the operation and the system's reason; writing to a directory
  // and reading a missing file or a directory both throw.
  EXPECT_EQ(errorOf([&] { writeFileText(s.dir + "/no/such/dir/x", "t"); }),
            s.dir + "/no/such/dir/x: openFile: does not exist (No such file or directory)");
  EXPECT_THROW(writeFileText(s.dir, "t"), Error);
  EXPECT_THROW(readFileText(s.dir + "/none"), Error);
  EXPECT_THROW(readFileText(s.dir), Error);
}

// With an output directory the text goes to the base name plus the format as extension; without
// one it is printed with a line break; with no format at all it throws.
TEST(Com, UseOutdir) {
  Scratch s;
  use_outdir("a/b.c.trs", s.dir, std::string("afsm"), "text");
  EXPECT_EQ(slurp(s.dir + "/b.c.afsm"), "text");
  testing::internal::CaptureStdout();
  use_outdir("a/b.c.trs", std::nullopt, std::string("afsm"), "text");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "text\n");
  EXPECT_THROW(use_outdir("x.trs", std::nullopt, std::nullopt, "t"), Error);
}

// The join adds one slash only when the directory does not end in one, and an empty directory
// leaves the name alone.
TEST(Com, OutdirPaths) {
  EXPECT_EQ(outdirPath("o", "a.cr"), "o/a.cr");
  EXPECT_EQ(outdirPath("o/", "a.cr"), "o/a.cr");
  EXPECT_EQ(outdirPath("", "a.cr"), "a.cr");
  EXPECT_EQ(outdirPath("/", "a.cr"), "/a.cr");
}

// A 255-byte name can be written; one byte more is refused with the system's "File name too long",
// and no working file is left.
TEST(Com, AnyLegalNameAndNoneLonger) {
  Scratch s;
  const std::string name(255, 'n');
  writeFileText(s.dir + "/" + name, "t");
  EXPECT_EQ(slurp(s.dir + "/" + name), "t");
  EXPECT_EQ(errorOf([&] { writeFileText(s.dir + "/" + name + "x", "t"); }),
            s.dir + "/" + name + "x: openFile: invalid argument (File name too long)");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.dir), {}), 1);
}

// A PendingFile dropped without commit leaves the target link untouched; commit replaces the link
// itself, and the test expects the new file to have the permissions of the file the link named.
TEST(Com, PendingFileReplacesWholeOrNothing) {
  Scratch s;
  const std::string target = s.dir + "/answer", other = s.dir + "/other";
  writeFileText(other, "kept");
  std::filesystem::create_symlink(other, target);
  {
    PendingFile f(target);
    f.write("never committed");
  }
  EXPECT_TRUE(std::filesystem::is_symlink(target));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.dir), {}), 2);
  PendingFile f(target);
  f.write("new");
  f.commit();
  // The link is replaced; the file it named is not written through it.
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(slurp(target), "new");
  EXPECT_EQ(slurp(other), "kept");
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::status(other).permissions());
}

TEST(Com, InputsReadOnceAndBounded) {
  Scratch s;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "piped", 5), 5);
  ::close(fds[1]);
  // The write end is closed before reading, so the read meets end of input after the five bytes.
  const Input piped = readInput("/dev/fd/" + std::to_string(fds[0]));
  ::close(fds[0]);
  EXPECT_EQ(piped.text, "piped");
  EXPECT_FALSE(piped.regular);
  writeFileText(s.dir + "/a.trs", "text");
  EXPECT_TRUE(readInput(s.dir + "/a.trs").regular);
  // A regular file is refused by its size, before it is read.
  const std::string huge = s.dir + "/huge.trs";
  writeFileText(huge, "");
  // resize_file makes the file one byte over the limit without writing that many bytes.
  std::filesystem::resize_file(huge, kMaxInputBytes + 1);
  EXPECT_EQ(errorOf([&] { readInput(huge); }),
            huge + ": hGetContents: resource exhausted (longer than 256 MB, the most one input may hold)");
}

// InputSet matches by file identity, not by name: a symbolic or hard link to an input resolves to
// the input's path, while a dangling link, a new file or the directory itself do not.
TEST(Com, InputsAreNeverTargets) {
  Scratch s;
  const std::string in = s.dir + "/p.trs", out = s.dir + "/out";
  writeFileText(in, "rules");
  std::filesystem::create_directory(out);
  std::filesystem::create_symlink(in, out + "/link.cr");
  std::filesystem::create_hard_link(in, out + "/hard.cr");
  std::filesystem::create_symlink(s.dir + "/none", out + "/dangling.cr");
  const InputSet inputs({in, s.dir + "/missing.trs"});
  for (const char* t : {"/link.cr", "/hard.cr"}) {
    ASSERT_NE(inputs.find(out + t), nullptr) << t;
    EXPECT_EQ(*inputs.find(out + t), in);
  }
  for (const char* t : {"/dangling.cr", "/new.cr", ""}) EXPECT_EQ(inputs.find(out + t), nullptr) << t;
  // The first target that is an input stops the run with a message naming that input and the rule
  // file; with no such target nothing is thrown.
  EXPECT_EQ(errorOf([&] { refuseInputTargets(inputs, {out + "/new.cr", out + "/link.cr"}, "p.trs"); }),
            out + "/link.cr: would replace the input file " + in + "; nothing is written for p.trs");
  EXPECT_EQ(errorOf([&] { refuseInputTargets(inputs, {out + "/new.cr"}, "p.trs"); }), kNoError);
  EXPECT_TRUE(sameFile(out + "/link.cr", in));
  EXPECT_TRUE(sameFile(in, in));
  EXPECT_FALSE(sameFile(out + "/new.cr", in));
  // A dangling link is not the same file as its missing target, since neither can be found.
  EXPECT_FALSE(sameFile(out + "/dangling.cr", s.dir + "/none"));
}

// Standard output is pointed at /dev/full so its writes fail; the saved descriptor restores it
// afterwards, and cout's error state is cleared for the tests that follow.
TEST(Com, FailedStandardOutputEndsTheRun) {
  // Flushing first keeps text already buffered from landing in /dev/full.
  std::cout.flush();
  const int saved = ::dup(STDOUT_FILENO);
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  std::string error;
  {
    ::dup2(full, STDOUT_FILENO);
    CheckedStdout out;
    printLine("lost");
    // The failed write shows up when check is called, naming <stdout> and the system's reason.
    error = errorOf([&] { out.check(); });
  }
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  ::close(full);
  std::cout.clear();
  EXPECT_EQ(error, "<stdout>: commitBuffer: resource exhausted (No space left on device)");
}

// A name starting with a dash gets "./" in front so it cannot be read as an option; other names
// pass unchanged.
TEST(Com, NamesNotReadAsOptions) {
  EXPECT_EQ(operandPath("-x.xml"), "./-x.xml");
  EXPECT_EQ(operandPath("--"), "./--");
  EXPECT_EQ(operandPath("x-.xml"), "x-.xml");
  EXPECT_EQ(operandPath("/tmp/-x"), "/tmp/-x");
}
