// The output directory and whole files: the names of answer files, reading
// and writing whole texts, and printing or writing one answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drim {

// The output directory of --outdir; absent: answers go to standard output.
using OutDir = std::optional<std::string>;

// The path's file name: the part after its last '/'.
std::string fileName(const std::string& path);

// The path's file name without its directory and its last extension.
std::string getBase(const std::string& path);

// DIR/NAME for a file of the output directory; an empty DIR is the current one.
std::string outdirPath(const std::string& dir, const std::string& name);

// Whether the path's file name ends in the extension ".trs" (else XML).
bool isTrsFile(const std::string& path);

// Prints the text and a line break on standard output.
void printLine(const std::string& text);

// Prints text and a line break, or writes it unchanged to DIR/BASE.FORMAT
// (replacing it whole); no format, or a failed write, ends the run.
void use_outdir(const std::string& file, const OutDir& outdir,
                const std::optional<std::string>& format, const std::string& text);

// A text written piece by piece and handed on whole once finished: the
// first piece stays in memory, the rest goes to an unlinked temporary file,
// so that a long answer needs little memory and a run that fails on the way
// prints nothing of it.
class Spool {
 public:
  Spool() = default;
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;
  ~Spool();
  void put(std::string_view s);
  // Writes the whole text to fd; false when a write fails (errno tells why).
  bool writeTo(int fd);
  // The whole text on standard output (through std::cout).
  void print();

 private:
  void spill();
  std::string buf_;
  int fd_ = -1;
};

// The whole text of a file; an unreadable file ends the run naming it.
std::string readFileText(const std::string& path);

// Writes text to path whole (through a sibling temporary file and a rename),
// replacing an existing file; a failure ends the run with its error.
void writeFileText(const std::string& path, const std::string& text);

// use_outdir of the spooled text.
void use_outdir(const std::string& file, const OutDir& outdir, const std::string& format, Spool& text);

// Writes text into the output directory under the file name of file,
// replacing a file of that name; nothing without a directory. The outcome is
// ignored: a copy that fails never stops the run.
void copyIntoOutdir(const OutDir& outdir, const std::string& file, const std::string& text);

}  // namespace drim
