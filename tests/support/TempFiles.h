// Files of the driver tests in a fresh private directory (the driver's
// TempDir): written by name, or the test run inside the directory.
#pragma once

#include <filesystem>
#include <string>

#include "io/Files.h"
#include "io/Process.h"

namespace drim::test {

// Writes text to the file name inside dir and gives the file's path.
inline std::string writeIn(const TempDir& dir, const std::string& name, const std::string& text) {
  writeFileText(dir.file(name), text);
  return dir.file(name);
}

// Runs inside a fresh private directory and returns to the old one at the end.
class InTempDir {
 public:
  InTempDir() : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~InTempDir() { std::filesystem::current_path(old_); }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::filesystem::path old_;
};

}  // namespace drim::test
