// The command line: option table, usage text, and dispatch of the commands
// over the input files. Nothing but the program's entry uses it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/Files.h"
#include "model/Cells.h"

namespace drim {

// Options = OutDir dir | Format f | Timeout t | Wanda p | Sort | Drim | ACPH | CSIho
enum class OptKind { OutDir, Format, Timeout, Wanda, Sort, Drim, ACPH, CSIho };
struct Option {
  OptKind kind;
  std::string arg;  // empty for the flags
  bool operator==(const Option&) const = default;
};
using Options = std::vector<Option>;

// The options in command-line order and the plain words in command-line
// order; help: -h or --help was given, version: --version.
struct CommandLine {
  Options opts;
  std::vector<std::string> words;
  bool help = false;
  bool version = false;
};

// The usage text, rows generated from the option table.
std::string usageText();

// Reads the arguments (program name excluded); an option error (a time-out
// that is not a positive number among them) throws
// Error("user error (" + error texts + usage text + ")").
CommandLine parseCommandLine(const std::vector<std::string>& args);

OutDir getOutDir(const Options& os);                     // first --outdir
std::optional<std::string> getFormat(const Options& os); // first --format/--output
std::string getTimeout(const Options& os);               // first --timeout, else "60"
std::vector<std::string> wandaParams(const Options& os); // every --wanda, in order
bool hasFlag(const Options& os, OptKind k);              // --sort/--drim/--acph/--csiho given

// ',', ' ', '/' and NUL become '_': the answer-file suffix of one WANDA run.
std::string sanitizeParam(const std::string& p);

// The input being handled, kept for the lines that point into it when an
// error ends the run or its form is refused.
class InputAtHand {
 public:
  // Reads the file (readInput), forgetting the input before.
  const Input& read(const std::string& file);
  // Its rules are read from this conversion of it (an XML problem's rule-file text).
  void convertedTo(std::string ruleText);
  // A line to print before the message of a reader's error.
  void adviseOnReadError(std::string line);
  const std::vector<std::string>& readAdvice() const { return advice_; }
  // "FILE:LINE:COLUMN: rule N: TEXT" for rule number n of what was read; none unknown.
  std::optional<std::string> ruleLine(size_t n) const;
  const std::string& file() const { return input_.path; }

 private:
  Input input_;
  std::optional<std::string> converted_;
  std::vector<std::string> advice_;
};

// Runs the commands of a parsed command line, writing its notes on standard
// error as prog does; errors propagate, a failed write to standard output
// among them. The exit status: 1 when nothing that was asked for could be
// done (no command or file, a command that does not exist, no prover and no
// output folder), else 0.
int runCommandLine(Analysis& a, const CommandLine& cl, const std::string& prog, InputAtHand& at);

// The program's entry over its arguments: catches Error once, prints
// "PROG: message" on stderr (PROG = basename of argv[0]), then the line that
// points into the input where there is one, and gives 1.
int runMain(int argc, char** argv);

}  // namespace drim
