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

// The options in command-line order and the plain words in command-line order.
struct CommandLine {
  Options opts;
  std::vector<std::string> words;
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

// Runs the commands of a parsed command line; errors propagate, a failed
// write to standard output among them.
void runCommandLine(Analysis& a, const CommandLine& cl);

// The program's entry over its arguments: catches Error once, prints
// "PROG: message" on stderr (PROG = basename of argv[0]) and gives 1; else 0.
int runMain(int argc, char** argv);

}  // namespace drim
