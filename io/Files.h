// The output directory and whole files: the names of answer files, reading
// inputs once, replacing files whole, and printing or writing one answer.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/Stop.h"

namespace drim {

// The output directory of --outdir; absent: answers go to standard output.
using OutDir = std::optional<std::string>;

// The most bytes one input may hold: a longer input, or one that never ends
// (/dev/zero), is refused before it fills the memory.
inline constexpr std::size_t kMaxInputBytes = std::size_t{256} << 20;

// "PATH: OP: KIND (REASON)": a failed file operation as the run reports it.
std::string ioError(const std::string& path, const char* op, int err);

// The process's umask, read once.
mode_t umaskOnce();

// The path's file name: the part after its last '/'.
std::string fileName(const std::string& path);

// The path's file name without its directory and its last extension.
std::string getBase(const std::string& path);

// DIR/NAME for a file of the output directory; an empty DIR is the current one.
std::string outdirPath(const std::string& dir, const std::string& name);

// Whether the path's file name ends in the extension ".trs" (else XML).
bool isTrsFile(const std::string& path);

// The path as an operand of another program: "./" in front of a name that
// would read as an option.
std::string operandPath(const std::string& path);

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
  std::size_t size() const { return size_; }  // bytes put so far
  // Writes the whole text to fd; false when a write fails (errno tells why).
  bool writeTo(int fd);
  // The whole text on standard output (through std::cout).
  void print();
  // Hands the whole text to take piece by piece; failing to read it back ends the run.
  void pieces(const std::function<void(std::string_view)>& take);

 private:
  void spill();
  // Hands the text to take piece by piece, stopping at a false; false when
  // take or reading the spooled part fails (errno tells why).
  bool eachPiece(const std::function<bool(std::string_view)>& take);
  std::string buf_;
  std::size_t size_ = 0;
  int fd_ = -1;
};

// use_outdir of the spooled text.
void use_outdir(const std::string& file, const OutDir& outdir, const std::string& format, Spool& text);

// One input read once: the path as given, its whole text, and whether it is
// a regular file (which another program may read again by its name), with
// its permission bits then.
struct Input {
  std::string path;
  std::string text;
  bool regular = false;
  mode_t mode = 0;
};

// Whether the input is a rule file: its name ends in ".trs"; not when it
// ends in ".xml"; else when its first non-blank character (after a
// byte-order mark) is not '<'.
bool isRuleFile(const Input& in);

// Reads the input at path to its end, pipes and devices included; an
// unreadable input, or one over kMaxInputBytes, ends the run naming it.
Input readInput(const std::string& path);

// The whole text of a file, as readInput.
std::string readFileText(const std::string& path);

// Writes text to path whole (through a sibling temporary file and a rename),
// replacing an existing file; a failure ends the run with its error.
void writeFileText(const std::string& path, const std::string& text);

// A file that is to replace target whole: a new file under a short
// temporary name (".drim-XXXXXX") in target's folder, renamed onto target
// by commit (a symbolic link there is replaced, never followed); removed
// when it ends uncommitted or a stop ends the run. It gets the permissions
// given, else those of the regular file it replaces, else those that the
// umask leaves. Errors end the run naming target.
class PendingFile {
 public:
  explicit PendingFile(std::string target, std::optional<mode_t> mode = std::nullopt);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  int fd() const { return fd_; }
  const std::string& target() const { return target_; }
  void write(std::string_view text);
  void commit();

 private:
  std::string target_, temp_;
  int fd_ = -1;
  StopRemoves removes_;
};

// The run's input files by identity (each as named and, through symbolic
// links, the file it names), each with its path as given.
class InputSet {
 public:
  explicit InputSet(const std::vector<std::string>& paths);
  // The input that target (as named or through a link) is, if any.
  const std::string* find(const std::string& target) const;

 private:
  std::map<std::pair<dev_t, ino_t>, std::string> ids_;
};

// Ends the run before anything is written for file when one of the targets
// would replace one of the run's inputs.
void refuseInputTargets(const InputSet& inputs, const std::vector<std::string>& targets,
                        const std::string& file);

// Whether the two paths name one file (as named or through symbolic links).
bool sameFile(const std::string& a, const std::string& b);

// Standard output checked while it lives: closed standard streams get
// /dev/null (read-only) so that no file opened later takes their place, and
// standard output goes through a buffer that keeps its first failed write.
class CheckedStdout {
 public:
  CheckedStdout();
  ~CheckedStdout();  // writes what is left, errors aside, and puts the old buffer back
  CheckedStdout(const CheckedStdout&) = delete;
  CheckedStdout& operator=(const CheckedStdout&) = delete;
  // Flushes; a write that failed ends the run with its error.
  void check();

 private:
  std::streambuf* old_;
};

}  // namespace drim
