// The analysis context: the termination log's order, and where lpr puts a
// message in each log mode.
#include <gtest/gtest.h>

#include <sstream>

#include "model/Cells.h"

using namespace drim;

TEST(Cells, TheLogKeepsTheOrderOfTheMessages) {
  Analysis a;
  a.mode = LogMode::Plain;
  std::ostringstream echo;
  a.echo = &echo;
  EXPECT_EQ(a.log.entries(), std::vector<std::string>{""});  // one empty entry, not none
  lpr(a, "a\n");
  lpr(a, "b");
  lpr(a, "c");
  EXPECT_EQ(echo.str(), "");
  EXPECT_EQ(a.log.entries(), (std::vector<std::string>{"", "a\n", "b", "c"}));
  EXPECT_EQ(a.log.text, "a\nbc");
  setLog(a, {"x", "y"});
  lpr(a, "z");
  EXPECT_EQ(a.log.entries(), (std::vector<std::string>{"x", "y", "z"}));
  resetLog(a);
  EXPECT_EQ(a.log.entries(), std::vector<std::string>{""});
}

TEST(Cells, OutsidePlainModeLprPrintsAtOnceAndLogsNothing) {
  for (LogMode mode : {LogMode::Terminal, LogMode::TeX}) {
    Analysis a;
    a.mode = mode;
    std::ostringstream echo;
    a.echo = &echo;
    lpr(a, "m");
    EXPECT_EQ(echo.str(), "m");  // nothing added
    a.echo = nullptr;
    lpr(a, "dropped");
    EXPECT_EQ(a.log.entries(), std::vector<std::string>{""});
  }
}

TEST(Cells, EachThreadStartsWithAnAnalysisOfItsOwn) {
  Analysis a;
  {
    UseAnalysis use(a);
    EXPECT_EQ(&currentAnalysis(), &a);
    EXPECT_EQ(&threadNames(), &a.names);
  }
  EXPECT_NE(&currentAnalysis(), &a);
  EXPECT_EQ(currentAnalysis().mode, LogMode::Terminal);  // as the program starts
}
