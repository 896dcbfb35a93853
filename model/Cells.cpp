// The process-wide cells. The log is kept oldest first so that lpr appends
// in constant time; the interface gives it newest first.
#include "model/Cells.h"

#include <algorithm>
#include <iostream>

#include "model/Types.h"

namespace drim {

namespace {
int counter = 0;
int logMode = 0;
std::vector<std::string>& snlog() {
  static std::vector<std::string> log{""};
  return log;
}
}  // namespace

int xxCountUp() { return counter = (counter + 1) % 100; }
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

std::string snLogText() {
  std::string out;
  for (const auto& m : snlog()) out += m;
  return out;
}

int xxGetLogMode() { return logMode; }
int xxSetLogMode(int v) { return logMode = v; }
int setLogMode(int v) { return xxSetLogMode(v); }

void lpr(const std::string& msg) {
  if (logMode == 2)
    snlog().push_back(msg);
  else
    std::cout << msg;
}

void lprt(const std::string& msg) { lpr(msg + "\n"); }

std::string ansi_(Color c, const std::string& s) {
  const char* open = "";
  switch (c) {
    case Color::Reverse: open = "\x1b[7m"; break;
    case Color::Bold: open = "\x1b[1m"; break;
    case Color::Underline: open = "\x1b[4m"; break;
    case Color::Red: open = "\x1b[31m"; break;
    case Color::Green: open = "\x1b[32m"; break;
    case Color::GreenBold: open = "\x1b[32m\x1b[1m"; break;
    case Color::Blue: open = "\x1b[34m"; break;
    case Color::Match: return s;
    case Color::RedUnderline: open = "\x1b[31m\x1b[4m"; break;
    case Color::RedBold: open = "\x1b[31m\x1b[1m"; break;
    case Color::Magenta: open = "\x1b[35m"; break;
    case Color::Cyan: open = "\x1b[36m"; break;
  }
  return open + s + "\x1b[0m";
}

std::string ansi(Color c, const std::string& s) {
  if (c == Color::Match) {
    switch (logMode) {
      case 0: return ansi_(Color::Blue, s);
      case 1: return "\\h{" + s + "}";
      case 2: return "|" + s + "|";
      default: throw Error("ansi: log mode out of range");
    }
  }
  return logMode == 0 ? ansi_(c, s) : s;
}

}  // namespace drim
