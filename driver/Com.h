// The command line: option table, usage text, dispatch of the commands over
// the input files, and the output helpers shared by the drivers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace drim {

using OutDir = std::optional<std::string>;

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

// The time-out of the outside provers when --timeout is not given.
inline const std::string default_timeout = "60";

// The usage text, rows generated from the option table.
std::string usageText();

// Reads the arguments (program name excluded); an option error throws
// Error("user error (" + error texts + usage text + ")").
CommandLine parseCommandLine(const std::vector<std::string>& args);

OutDir getOutDir(const Options& os);                     // first --outdir
std::optional<std::string> getFormat(const Options& os); // first --format/--output
std::string getTimeout(const Options& os);               // first --timeout, else "60"
std::vector<std::string> wandaParams(const Options& os); // every --wanda, in order
bool hasFlag(const Options& os, OptKind k);              // --sort/--drim/--acph/--csiho given

// The path's file name without its directory and its last extension.
std::string getBase(const std::string& path);

// DIR/NAME for a file of the output directory; an empty DIR is the current one.
std::string outdirPath(const std::string& dir, const std::string& name);

// Whether the path's file name ends in the extension ".trs" (else XML).
bool isTrsFile(const std::string& path);

// Prints text and a line break, or writes it unchanged to DIR/BASE.FORMAT
// (replacing it whole); no format, or a failed write, ends the run.
void use_outdir(const std::string& file, const OutDir& outdir,
                const std::optional<std::string>& format, const std::string& text);

// ',' and ' ' become '_': the answer-file suffix of one WANDA run.
std::string sanitizeParam(const std::string& p);

// The whole text of a file; an unreadable file ends the run naming it.
std::string readFileText(const std::string& path);

// Writes text to path whole (through a sibling temporary file and a rename),
// replacing an existing file; a failure ends the run with its error.
void writeFileText(const std::string& path, const std::string& text);

// Runs the commands of a parsed command line; errors propagate.
void runCommandLine(const CommandLine& cl);

// The program's entry over its arguments: catches Error once, prints
// "PROG: message" on stderr (PROG = basename of argv[0]) and gives 1; else 0.
int runMain(int argc, char** argv);

}  // namespace drim
