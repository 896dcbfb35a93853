// The fixed entry points over the thread's current analysis.
#include "api/Cells.h"

#include <algorithm>

namespace drim {

// The counter entry points all act on threadNames(), the same per-thread supply that the wrappers
// in api/Flat.cpp hand to the engine, so reading or setting it here changes the fresh names that
// later engine calls in this thread draw.
int xxCountUp() { return threadNames().draw(); }
long xxDrawCount() { return threadNames().drawn(); }
int xxGetCounter() { return threadNames().value(); }
int xxSetCounter(int v) {
  threadNames().set(v);
  return v;
}

// The stored log is reversed to give the newest message first; xxSetSNlog reverses its argument
// back before storing, yet returns v in the order it was given.
std::vector<std::string> xxGetSNlog() {
  std::vector<std::string> out = currentAnalysis().log.entries();
  std::reverse(out.begin(), out.end());
  return out;
}

std::vector<std::string> xxSetSNlog(std::vector<std::string> v) {
  setLog(currentAnalysis(), std::vector<std::string>(v.rbegin(), v.rend()));
  return v;
}

void xxResetSNlog() { resetLog(currentAnalysis()); }

LogMode xxGetLogMode() { return currentAnalysis().mode; }
// The assignment's value is returned, so the caller gets back exactly the mode now stored.
LogMode xxSetLogMode(LogMode m) { return currentAnalysis().mode = m; }

void lpr(const std::string& msg) { lpr(currentAnalysis(), msg); }
void lprt(const std::string& msg) { lpr(msg + "\n"); }

// The colour depends on the log mode read at this call, so changing the mode later does not
// recolour strings already built.
std::string ansi(Color c, const std::string& s) { return ansi(xxGetLogMode(), c, s); }

}  // namespace drim
