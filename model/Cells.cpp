// The analysis context and the fixed entry points over it. The log is kept
// oldest first so that lpr appends in constant time; the interface gives it
// newest first.
#include "model/Cells.h"

#include <algorithm>
#include <iostream>

#include "model/Types.h"

namespace drim {

Analysis::Analysis() : echo(&std::cout) {}

namespace {
// Null until the thread first asks, then its default analysis or the one a
// UseAnalysis set; a plain pointer so that each entry point costs one load.
thread_local Analysis* current = nullptr;

Analysis& threadDefault() {
  thread_local Analysis a;
  return a;
}

Analysis& cur() {
  if (!current) current = &threadDefault();
  return *current;
}
}  // namespace

Analysis& currentAnalysis() { return cur(); }
NameSupply& threadNames() { return cur().names; }

UseAnalysis::UseAnalysis(Analysis& a) : saved_(&cur()) { current = &a; }
UseAnalysis::~UseAnalysis() { current = saved_; }

int xxCountUp() { return cur().names.draw(); }
long xxDrawCount() { return cur().names.drawn(); }
int xxGetCounter() { return cur().names.value(); }
int xxSetCounter(int v) {
  cur().names.set(v);
  return v;
}

namespace {
std::string_view message(const Analysis::Log& log, size_t i) {
  const size_t from = i == 0 ? 0 : log.ends[i - 1];
  return std::string_view(log.text).substr(from, log.ends[i] - from);
}

void push(Analysis::Log& log, std::string_view msg) {
  log.text += msg;
  log.ends.push_back(log.text.size());
}
}  // namespace

std::vector<std::string> Analysis::Log::entries() const {
  std::vector<std::string> out;
  out.reserve(ends.size());
  for (size_t i = 0; i < ends.size(); ++i) out.emplace_back(message(*this, i));
  return out;
}

std::vector<std::string> xxGetSNlog() {
  std::vector<std::string> out = cur().log.entries();
  std::reverse(out.begin(), out.end());
  return out;
}

std::vector<std::string> xxSetSNlog(std::vector<std::string> v) {
  auto& log = cur().log;
  log = Analysis::Log{"", {}};
  for (auto it = v.rbegin(); it != v.rend(); ++it) push(log, *it);
  return v;
}

void xxResetSNlog() { resetLog(cur()); }

void resetLog(Analysis& a) { a.log = Analysis::Log{}; }

size_t snLogSize() { return cur().log.ends.size(); }

std::string snLogText(size_t from) {
  const auto& log = cur().log;
  if (from >= log.ends.size()) return "";
  return std::string(snLogView().substr(from == 0 ? 0 : log.ends[from - 1]));
}

std::string_view snLogView() { return cur().log.text; }

LogMode xxGetLogMode() { return cur().mode; }
LogMode xxSetLogMode(LogMode m) { return cur().mode = m; }

void lpr(const std::string& msg) { lpr(cur(), msg); }

void lpr(Analysis& a, const std::string& msg) {
  if (a.mode == LogMode::Plain)
    push(a.log, msg);
  else if (a.echo)
    *a.echo << msg;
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

std::pair<std::string, std::string> ansiParts(Color c) { return ansiParts(cur().mode, c); }

std::pair<std::string, std::string> ansiParts(LogMode logMode, Color c) {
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

std::string ansi(Color c, const std::string& s) { return ansi(cur().mode, c, s); }

std::string ansi(LogMode m, Color c, const std::string& s) {
  auto [open, close] = ansiParts(m, c);
  return open + s + close;
}

}  // namespace drim
