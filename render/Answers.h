// The answers of `cr` and `sn`: the confluence answer made from its events,
// the frame of the termination answer, and the system's listing in them.
// Every literal of both is here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ConfluenceProof.h"
#include "model/Ansi.h"
#include "model/Types.h"
#include "render/Pictures.h"
#include "termination/SchemaCheck.h"

namespace drim {

const char* verdictWord(Result r);                 // "YES", "NO" or "MAYBE"
std::string criterionText(Criterion c);            // "left-linear and ..."
// The verdict, "\n", the text, "\n", the verdict.
std::string showResult(const std::pair<Result, std::string>& r);

// Computation-rules header and rules; the axioms block only when there are axioms.
std::string showRulesAxs(LogMode m, const NRules& rules, const NRules& axioms);
// showRulesAxs without axioms, then the signature header and the signature.
std::string showDRIM(LogMode m, const NRules& rules, const Sig& sig);
// The signature header and the declarations in AFSM notation, one a line.
std::string signatureText(const Sig& sig);

// The General Schema text: its header, the entries that the log kept, the mark.
std::string schemaHeader();
std::string schemaMark(bool verdict);              // "#SN!" or "#No idea.."
std::string snMark(Result v);                      // "#SN!", "#Not SN.." or "#No idea.."
// The frame of the termination answer after the General Schema text: the
// signature, the rules and the verdict on the last line, handed to put in
// pieces (a large system is never one text).
void terminationTail(LogMode m, const NRules& rules, const Sig& sig, Result verdict, const TextSink& put);

// Text put aside, handed on later in the order it was put.
class TextStage {
 public:
  virtual ~TextStage() = default;
  virtual void put(std::string_view s) = 0;
  virtual std::size_t size() const = 0;
  virtual void pieces(const TextSink& take) = 0;  // the whole text, piece by piece
};

// The confluence answer, made from the events as they come. The pictures
// made before the verdict wait in stage; the others are held until the end.
// The termination part (the check's entries, the signature and the rules)
// waits for the verdict in head.
class ConfluenceText {
 public:
  // framed: the verdict also on the first and the last line (showResult's form).
  ConfluenceText(LogMode mode, int pictureMode, TextStage& stage, TextStage& head, TextSink out, bool framed);
  void operator()(const ConfEvent& e);
  // The entry of a termination check event; in Plain mode the answer keeps it.
  std::string termination(const GSEvent& e);
  Result verdict() const { return verdict_; }

 private:
  void finish();
  LogMode mode_;
  int pictureMode_;
  TextStage& stage_;
  TextStage& head_;
  TextSink out_;
  bool framed_;
  Result verdict_ = Result::MAYBE;
  bool decided_ = false;
  std::string headStart_;  // the termination part's first line, which head_ follows
  struct Later {
    std::size_t offset;  // where its picture goes in the staged text
    std::string text;
  };
  std::vector<Later> later_;
  std::size_t filled_ = 0;  // the later pictures made so far
};

}  // namespace drim
