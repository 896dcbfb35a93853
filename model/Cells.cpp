// The process-wide cells. The log is kept oldest first so that lpr appends
// in constant time; the interface gives it newest first.
#include "model/Cells.h"

#include <algorithm>
#include <iostream>

#include "model/Types.h"

namespace drim {

namespace {
int counter = 0;
long draws = 0;
LogMode logMode = LogMode::Terminal;
std::vector<std::string>& snlog() {
  static std::vector<std::string> log{""};
  return log;
}
}  // namespace

// Stays in 0..99 even after a negative value was stored.
int xxCountUp() {
  ++draws;
  return counter = ((counter + 1) % 100 + 100) % 100;
}
long xxDrawCount() { return draws; }
int xxGetCounter() { return counter; }
int xxSetCounter(int v) { return counter = v; }

std::vector<std::string> xxGetSNlog() {
  return std::vector<std::string>(snlog().rbegin(), snlog().rend());
}

std::vector<std::string> xxSetSNlog(std::vector<std::string> v) {
  snlog().assign(v.rbegin(), v.rend());
  return v;
}

void xxResetSNlog() { snlog().assign(1, ""); }

size_t snLogSize() { return snlog().size(); }

std::string snLogText(size_t from) {
  std::string out;
  for (size_t i = from; i < snlog().size(); ++i) out += snlog()[i];
  return out;
}

LogMode xxGetLogMode() { return logMode; }
LogMode xxSetLogMode(LogMode m) { return logMode = m; }

void lpr(const std::string& msg) {
  if (logMode == LogMode::Plain)
    snlog().push_back(msg);
  else
    std::cout << msg;
}

void lprt(const std::string& msg) { lpr(msg + "\n"); }

namespace {
// The opening sequence of ansi'; Match has none.
const char* openSeq(Color c) {
  switch (c) {
    case Color::Reverse: return "\x1b[7m";
    case Color::Bold: return "\x1b[1m";
    case Color::Underline: return "\x1b[4m";
    case Color::Red: return "\x1b[31m";
    case Color::Green: return "\x1b[32m";
    case Color::GreenBold: return "\x1b[32m\x1b[1m";
    case Color::Blue: return "\x1b[34m";
    case Color::Match: return "";
    case Color::RedUnderline: return "\x1b[31m\x1b[4m";
    case Color::RedBold: return "\x1b[31m\x1b[1m";
    case Color::Magenta: return "\x1b[35m";
    case Color::Cyan: return "\x1b[36m";
  }
  return "";
}
const char* const kReset = "\x1b[0m";
}  // namespace

std::string ansi_(Color c, const std::string& s) {
  if (c == Color::Match) return s;
  return openSeq(c) + s + kReset;
}

std::pair<std::string, std::string> ansiParts(Color c) {
  if (c == Color::Match) {
    switch (logMode) {
      case LogMode::Terminal: return {openSeq(Color::Blue), kReset};
      case LogMode::TeX: return {"\\h{", "}"};
      case LogMode::Plain: return {"|", "|"};
    }
    throw Error("ansi: a log mode outside Terminal, TeX and Plain");
  }
  if (logMode == LogMode::Terminal) return {openSeq(c), kReset};
  return {"", ""};
}

std::string ansi(Color c, const std::string& s) {
  auto [open, close] = ansiParts(c);
  return open + s + close;
}

}  // namespace drim
