// The log modes and the terminal colours: what a colour or the highlight
// adds to a text in each mode.
#pragma once

#include <string>
#include <utility>

namespace drim {

// LogMode = Terminal | TeX | Plain: colours on the terminal, TeX marks, or
// plain text with progress messages collected in the termination log.
enum class LogMode { Terminal, TeX, Plain };

enum class Color { Reverse, Bold, Underline, Red, Green, GreenBold, Blue, Match,
                   RedUnderline, RedBold, Magenta, Cyan };

std::string ansi_(Color c, const std::string& s);         // ansi': the colour whatever the mode
std::string ansi(LogMode m, Color c, const std::string& s);  // the colour as the log mode m shows it
// The texts that ansi puts before and after a text in the log mode m.
std::pair<std::string, std::string> ansiParts(LogMode m, Color c);

}  // namespace drim
