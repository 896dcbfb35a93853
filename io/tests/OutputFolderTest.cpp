// Copies in the output folder and the earlier answers that go with them.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "io/OutputFolder.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

std::string namesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  std::string out;
  for (const auto& n : names) out += n + " ";
  return out;
}

}  // namespace

// A changed copy takes every answer of its base name with it, but never a
// file that the run writes for another base name, nor an input; an unchanged
// copy keeps them all.
TEST(OutputFolder, ChangedCopyDropsOnlyItsEarlierAnswers) {
  InTempDir d;
  std::filesystem::create_directories("in");
  std::filesystem::create_directories("o/p.sn");
  for (const char* name : {"p.trs", "p.cr", "p.acph", "p.csiho", "p.wanda-t_5", "p.wandax", "p.wanda.trs", "p.wanda.cr",
                           "p.afsm", "q.cr"})
    writeFileText(std::string("o/") + name, "old");
  writeFileText("in/p.trs", "old");
  writeFileText("in/p.wanda.trs", "other");
  std::filesystem::create_symlink("../o/p.acph", "in/r.trs");
  const InputSet inputs({"in/p.trs", "in/p.wanda.trs", "in/r.trs"});
  const OutputFolder::Written written = {{"o/p.trs", {"p"}}, {"o/p.cr", {"p"}}, {"o/p.wanda.trs", {"p.wanda"}},
                                         {"o/p.wanda.cr", {"p.wanda"}}, {"o/r.trs", {"r"}}};
  OutputFolder folder("o", written, inputs);
  folder.copy(readInput("in/p.trs"), {"o/p.cr"});
  EXPECT_EQ(namesIn("o"), "p.acph p.afsm p.cr p.csiho p.sn p.trs p.wanda-t_5 p.wanda.cr p.wanda.trs p.wandax q.cr ");
  writeFileText("in/p.trs", "new");
  folder.copy(readInput("in/p.trs"), {"o/p.cr"});
  // p.sn is a folder and p.acph an input: neither is removed.
  EXPECT_EQ(namesIn("o"), "p.acph p.afsm p.sn p.trs p.wanda.cr p.wanda.trs q.cr ");
  EXPECT_EQ(readFileText("o/p.trs"), "new");
}

// A copy has its input's permissions (less the umask), also over a copy
// that had others.
TEST(OutputFolder, CopyKeepsTheInputsPermissions) {
  InTempDir d;
  std::filesystem::create_directories("o");
  writeFileText("p.trs", "text");
  writeFileText("o/p.trs", "text");
  ::chmod("p.trs", 0640);
  ::chmod("o/p.trs", 0666);
  const InputSet inputs({"p.trs"});
  OutputFolder("o", {}, inputs).copy(readInput("p.trs"), {});
  struct stat st;
  ASSERT_EQ(::stat("o/p.trs", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640 & ~umaskOnce());
}
