// The analysis context and the thread's current one. The log is kept oldest
// first so that lpr appends in constant time.
#include "model/Cells.h"

#include <iostream>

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

void push(Analysis::Log& log, std::string_view msg) {
  log.text += msg;
  log.ends.push_back(log.text.size());
}
}  // namespace

Analysis& currentAnalysis() { return cur(); }
NameSupply& threadNames() { return cur().names; }

UseAnalysis::UseAnalysis(Analysis& a) : saved_(&cur()) { current = &a; }
UseAnalysis::~UseAnalysis() { current = saved_; }

std::vector<std::string> Analysis::Log::entries() const {
  std::vector<std::string> out;
  out.reserve(ends.size());
  for (size_t i = 0; i < ends.size(); ++i) {
    const size_t from = i == 0 ? 0 : ends[i - 1];
    out.emplace_back(std::string_view(text).substr(from, ends[i] - from));
  }
  return out;
}

void resetLog(Analysis& a) { a.log = Analysis::Log{}; }

void setLog(Analysis& a, const std::vector<std::string>& oldestFirst) {
  a.log = Analysis::Log{"", {}};
  for (const std::string& m : oldestFirst) push(a.log, m);
}

void lpr(Analysis& a, const std::string& msg) {
  if (a.mode == LogMode::Plain)
    push(a.log, msg);
  else if (a.echo)
    *a.echo << msg;
}

}  // namespace drim
