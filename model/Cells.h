// The analysis context (fresh-name counter, log mode, termination log), the
// thread's current one, and the logging into a context.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/Ansi.h"
#include "model/NameSupply.h"

namespace drim {

// The state of one analysis. Each thread has a default one, so two analyses
// in two threads share nothing; UseAnalysis runs with another.
struct Analysis {
  NameSupply names;               // the fresh-name counter and its draws
  LogMode mode = LogMode::Terminal;
  // The termination log, oldest first: its messages one after another in
  // text, the i-th ending at ends[i] (a log of many short messages stays
  // compact). It starts as one empty message.
  struct Log {
    std::string text;
    std::vector<std::size_t> ends{0};
    std::size_t size() const { return ends.size(); }   // the number of messages
    std::vector<std::string> entries() const;          // the messages, oldest first
  };
  Log log;
  std::ostream* echo;             // where lpr prints outside Plain mode; nullptr: nowhere
  Analysis();                     // echo is standard output
};

// The thread's current analysis, which the fixed entry points of the
// interactive layer act on.
Analysis& currentAnalysis();
NameSupply& threadNames();     // its name supply

// Makes a the thread's current analysis for the guard's lifetime.
class UseAnalysis {
 public:
  explicit UseAnalysis(Analysis& a);
  ~UseAnalysis();
  UseAnalysis(const UseAnalysis&) = delete;
  UseAnalysis& operator=(const UseAnalysis&) = delete;

 private:
  Analysis* saved_;
};

// In Plain mode puts msg at the end of a's log, else writes it to a's echo.
void lpr(Analysis& a, const std::string& msg);
void resetLog(Analysis& a);                      // a's log back to one empty message
void setLog(Analysis& a, const std::vector<std::string>& oldestFirst);  // a's log holds these messages

}  // namespace drim
