// The answers of `cr` and `sn`.
#include "render/Answers.h"

#include <algorithm>

#include "model/Overloaded.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "render/Afsm.h"
#include "render/FormText.h"
#include "render/SchemaText.h"

namespace drim {

const char* verdictWord(Result r) {
  switch (r) {
    case Result::YES: return "YES";
    case Result::NO: return "NO";
    case Result::MAYBE: return "MAYBE";
  }
  // Reached only for a value outside the three cases handled above.
  return "MAYBE";
}

std::string criterionText(Criterion c) {
  switch (c) {
    case Criterion::Orthogonality: return "left-linear and orthogonality";
    case Criterion::TrivialOverlapping: return "left-linear and trivial overlapping";
    case Criterion::DevelopmentClosedness: return "left-linear and development closedness";
  }
  return "";
}

std::string showResult(const std::pair<Result, std::string>& r) {
  std::string out = verdictWord(r.first);
  out += "\n";
  out += r.second;
  out += "\n";
  // YES with text "t" gives "YES\nt\nYES", with no final newline.
  out += verdictWord(r.first);
  return out;
}

namespace {
const char* const kSignature = "******** Signature ********\n";
}  // namespace

std::string showRulesAxs(LogMode m, const NRules& rules, const NRules& axioms) {
  std::string out = "******** Computation rules ********\n";
  out += showRules(m, rules);
  // The axioms block starts with a blank line and is left out entirely when there are no axioms.
  if (!axioms.empty()) {
    out += "\n******** Equational axioms ********\n";
    out += showRules(m, axioms);
  }
  return out;
}

std::string showDRIM(LogMode m, const NRules& rules, const Sig& sig) {
  // Empty axioms, so only the computation-rules block comes before the signature.
  std::string out = showRulesAxs(m, rules, {});
  out += kSignature;
  out += showSig(sig);
  return out;
}

std::string signatureText(const Sig& sig) {
  std::string out = kSignature;
  // Each declaration is written with its type curried and a trailing newline; showDRIM uses
  // showSig instead.
  for (const Decl& d : sig) out += showDeclAFSM(d);
  return out;
}

std::string schemaHeader() { return "******** Modified General Schema criterion ********\n"; }

// false maps to MAYBE's mark, so this never yields "#Not SN..".
std::string schemaMark(bool verdict) { return snMark(verdict ? Result::YES : Result::MAYBE); }

std::string snMark(Result v) {
  switch (v) {
    case Result::YES: return "#SN!";
    case Result::NO: return "#Not SN..";
    case Result::MAYBE: break;
  }
  // MAYBE and any other value fall through to here.
  return "#No idea..";
}

namespace {
// A long list is put into the stage some rules at a time, never as one text.
constexpr size_t kRulesPerPiece = 1024;

// signatureText, a line, then showRulesAxs without axioms, in pieces.
void putSystem(LogMode m, const NRules& rules, const Sig& sig, const TextSink& put) {
  // Declarations go out kRulesPerPiece at a time: 2500 of them make puts of 1024, 1024 and 452.
  put(kSignature);
  for (size_t i = 0; i < sig.size(); i += kRulesPerPiece) {
    std::string piece;
    for (size_t k = i; k < std::min(sig.size(), i + kRulesPerPiece); ++k) piece += showDeclAFSM(sig[k]);
    put(piece);
  }
  put("\n");
  put(showRulesAxs(m, {}, {}));  // the header alone
  // Each put holds at most kRulesPerPiece rules: the slice from i of length min(1024, size - i),
  // copied into its own NRules.
  for (size_t i = 0; i < rules.size(); i += kRulesPerPiece) {
    const auto from = rules.begin() + static_cast<std::ptrdiff_t>(i);
    put(showRules(m, NRules(from, from + static_cast<std::ptrdiff_t>(std::min(kRulesPerPiece, rules.size() - i)))));
  }
}
}  // namespace

void terminationTail(LogMode m, const NRules& rules, const Sig& sig, Result verdict, const TextSink& put) {
  // A blank line, the system, two newlines, then the verdict word without a trailing newline.
  put("\n");
  putSystem(m, rules, sig, put);
  put("\n\n");
  put(verdictWord(verdict));
}

ConfluenceText::ConfluenceText(LogMode mode, int pictureMode, TextStage& stage, TextStage& head, TextSink out,
                               bool framed)
    : mode_(mode), pictureMode_(pictureMode), stage_(stage), head_(head), out_(std::move(out)), framed_(framed) {}

std::string ConfluenceText::termination(const GSEvent& e) {
  std::string entry = showGSEvent(e, mode_);
  // The entry is always returned; in Plain mode it is also staged in head_, which the Verdict
  // event writes out.
  if (mode_ == LogMode::Plain) head_.put(entry);
  return entry;
}

void ConfluenceText::operator()(const ConfEvent& e) {
  std::visit(
      overloaded{
          [&](const conf::Refused&) {
            (*this)(conf::Verdict{Result::MAYBE});
            // A refusal first acts as a MAYBE verdict, which writes out the head text, then adds
            // "not valid form" and the last line.
            out_(notValidForm());
            finish();
          },
          [&](const conf::Verdict& v) {
            verdict_ = v.result;
            // From now on, Pair events no longer stage their pictures.
            decided_ = true;
            if (framed_) {
              out_(verdictWord(v.result));
              out_("\n");
            }
            // headStart_ is empty unless a Terminating event came before this verdict; the staged
            // head pieces follow it.
            out_(headStart_);
            head_.pieces(out_);
          },
          [&](const conf::Pair& p) {
            std::string pic = showCPNumbered(pictureMode_, mode_, p.number, p.cp, p.forms);
            // Before the verdict, pictures are staged. After it, they fill the slots that
            // PairLater reserved at the staged size, in order, and once all slots are filled they
            // go straight out.
            if (!decided_)
              stage_.put(pic);
            else if (filled_ < later_.size())
              later_[filled_++].text = std::move(pic);
            else
              out_(pic);
          },
          [&](const conf::PairLater&) { later_.push_back({stage_.size(), {}}); },
          [&](const conf::Holds& h) {
            std::string tail = "\nby ";
            // Each redundant rule's label is written in parentheses, one after another.
            if (!h.redundant.empty()) {
              tail += "deleting redundant rules ";
              for (const NRule& r : h.redundant) tail += "(" + label(r) + ")";
              tail += ", and ";
            }
            tail += criterionText(h.criterion);
            tail += ".\n\n";
            // The listing shows the rules and signature carried by the event, not those of earlier
            // events.
            tail += showDRIM(mode_, h.rules, h.sig);
            out_(tail);
            finish();
          },
          [&](const conf::Terminating& t) {
            // The check's entries are in head_ already; what comes before
            // them is known only now.
            headStart_ = "\nIs this system SN? ...";
            // Only built here; it reaches the output when Verdict arrives, so a Terminating event
            // after the verdict is never shown.
            headStart_ += verdictWord(t.result);
            headStart_ += ".\n\n";
            headStart_ += schemaHeader();
            // schemaMark maps NO to "#No idea..", the same as MAYBE.
            head_.put(schemaMark(t.result == Result::YES));
            head_.put("\n\n");
            // The system goes into head_ in pieces, behind the mark.
            putSystem(mode_, t.rules, t.sig, [this](std::string_view s) { head_.put(s); });
          },
          [&](const conf::Summary& s) {
            // The staged pictures with the later ones in their places.
            size_t at = 0, next = 0;
            // The running offset `at` tracks where each piece starts. A slot whose offset lies
            // within or at the end of the piece splits it: a piece "ABCDEF" at 0 with a slot at 2
            // gives "AB", the slot's text, then "CDEF".
            stage_.pieces([&](std::string_view piece) {
              const size_t end = at + piece.size();
              // Using <= means a slot at a piece's end is written before the next piece.
              while (next < later_.size() && later_[next].offset <= end) {
                const Later& l = later_[next++];
                out_(piece.substr(0, l.offset - at));
                piece.remove_prefix(l.offset - at);
                at = l.offset;
                out_(l.text);
              }
              out_(piece);
              at = end;
            });
            // Slots past the end of the staged text, in the order they were reserved.
            for (; next < later_.size(); ++next) out_(later_[next].text);
            std::string tail = "#";
            if (s.verdict == Result::YES)
              tail += "Joinable!";
            else if (s.open > 0)
              tail += "NON " + std::to_string(s.open) + " joinable...";
            else
              tail += "All are joinable, but not sure";
            // s.total counts every pair, whatever the verdict.
            tail += " (Total " + std::to_string(s.total) + " CPs)";
            out_(tail);
            finish();
          },
      },
      e);
}

void ConfluenceText::finish() {
  // Only a framed answer gets the verdict again on its last line.
  if (!framed_) return;
  out_("\n");
  out_(verdictWord(verdict_));
}

}  // namespace drim
