// The fixed entry points over the thread's current analysis: the
// fresh-name counter, the termination log, the log mode, the logging
// operations and the colours by the log mode.
#pragma once

#include <string>
#include <vector>

#include "model/Cells.h"

namespace drim {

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

LogMode xxGetLogMode();
LogMode xxSetLogMode(LogMode m);  // stores m and gives it

// lpr: in Plain mode puts msg in front of the log, else writes it to the echo.
void lpr(const std::string& msg);
void lprt(const std::string& msg);  // lpr of msg followed by "\n"
template <class T> T lpr(const std::string& msg, T v) { lpr(msg); return v; }
template <class T> T lprt(const std::string& msg, T v) { lprt(msg); return v; }
template <class T> T xxlpr(const std::string&, T v) { return v; }  // gives v, logs nothing

std::string ansi(Color c, const std::string& s);  // by the log mode

}  // namespace drim
