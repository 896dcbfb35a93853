// Command-line helpers shared by the drivers: answer-file names and output.
#pragma once

#include <optional>
#include <string>

namespace drim {

using OutDir = std::optional<std::string>;

// The path's file name without its directory and its last extension.
std::string getBase(const std::string& path);

// Prints text and a line break, or writes it unchanged to DIR/BASE.FORMAT.
void use_outdir(const std::string& file, const OutDir& outdir,
                const std::optional<std::string>& format, const std::string& text);

// ',' and ' ' become '_': the answer-file suffix of one WANDA run.
std::string sanitizeParam(const std::string& p);

// The program's entry over its arguments; gives the exit status.
int runMain(int argc, char** argv);

}  // namespace drim
