// The analysis context (fresh-name counter, log mode, termination log), the
// fixed entry points over the thread's current one, the logging operations
// and the terminal colours.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/NameSupply.h"

namespace drim {

// LogMode = Terminal | TeX | Plain: colours on the terminal, TeX marks, or
// plain text with progress messages collected in the termination log.
enum class LogMode { Terminal, TeX, Plain };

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

Analysis& currentAnalysis();  // the thread's current analysis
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

// The fixed entry points below act on currentAnalysis().

// Fresh-name counter, stepped modulo 100.
int xxCountUp();               // stores (n + 1) mod 100 and gives it
int xxGetCounter();
int xxSetCounter(int v);
// How many values xxCountUp has given out since the start: a computation that
// did not change it read nothing from the counter.
long xxDrawCount();

// Termination log, newest message first; starts as one empty string.
std::vector<std::string> xxGetSNlog();
std::vector<std::string> xxSetSNlog(std::vector<std::string> v);
void xxResetSNlog();           // back to the list holding one empty string
size_t snLogSize();            // the number of messages in the log, a mark for snLogText
std::string snLogText(size_t from = 0);  // oldest first from index from (0: the oldest), concatenated
std::string_view snLogView();             // the same from the oldest, valid until the log changes

LogMode xxGetLogMode();
LogMode xxSetLogMode(LogMode m);  // stores m and gives it

// lpr: in Plain mode puts msg in front of the log, else writes it to the echo.
void lpr(const std::string& msg);
void lpr(Analysis& a, const std::string& msg);  // the same in the analysis a
void resetLog(Analysis& a);                      // a's log back to one empty message
void lprt(const std::string& msg);  // lpr of msg followed by "\n"
template <class T> T lpr(const std::string& msg, T v) { lpr(msg); return v; }
template <class T> T lprt(const std::string& msg, T v) { lprt(msg); return v; }
template <class T> T xxlpr(const std::string&, T v) { return v; }  // gives v, logs nothing

enum class Color { Reverse, Bold, Underline, Red, Green, GreenBold, Blue, Match,
                   RedUnderline, RedBold, Magenta, Cyan };

std::string ansi_(Color c, const std::string& s);  // ansi': the colour whatever the mode
std::string ansi(Color c, const std::string& s);     // by the log mode
std::string ansi(LogMode m, Color c, const std::string& s);  // by the log mode m
// The texts that ansi puts before and after a text in the current log mode.
std::pair<std::string, std::string> ansiParts(Color c);
std::pair<std::string, std::string> ansiParts(LogMode m, Color c);  // the same in the log mode m

}  // namespace drim
