// Outside provers: `timeout -- T WRAPPER FILE WORDS...`, never through a shell.
#include "io/External.h"

#include <cstdlib>
#include <string_view>

#include "io/Xml.h"
#include "model/Types.h"
#include "reader/Parser.h"

namespace drim {

namespace {

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// `timeout` ends with 124 when the time ran out, 125 to 127 when it or the
// prover could not run, 128 + N on signal N: no answer came in those cases.
bool endedByItself(int status) { return status >= 0 && status < 124; }

// What a wrapper is, for the message when it cannot be run.
std::string wrapperRole(const std::string& wrapper) {
  const char* prover = wrapper == "myacph"    ? "the ACPH confluence prover on the rule file"
                       : wrapper == "mycsiho" ? "the CSI^ho confluence prover on the rule file"
                                              : "the WANDA termination prover on the AFSM or XML file";
  return "it is a program of your own that runs " + std::string(prover) +
         " it is given (see \"Outside provers\" in the README)";
}

// The programs of one prover run, found before anything is started or written.
void ensureRunnable(const std::string& wrapper) {
  if (!findOnPath("timeout"))
    throw Error("timeout was not found on PATH: the outside provers run under coreutils' timeout");
  if (!findOnPath(wrapper)) throw Error(wrapper + " was not found on PATH: " + wrapperRole(wrapper));
}

ProverEnd outcome(int status, const std::string& wrapper) {
  // Found on the search path but not run: a wrapper that cannot be executed,
  // or one whose own prover could not be found.
  if (status == 126 || status == 127)
    throw Error(wrapper + " could not be started (timeout ended with status " + std::to_string(status) +
                " running " + findOnPath(wrapper).value_or(wrapper) + "): " + wrapperRole(wrapper));
  if (status < 0) throw Error("timeout could not be started");
  if (status == 124) return ProverEnd::TimedOut;
  return endedByItself(status) ? ProverEnd::ByItself : ProverEnd::Stopped;
}

}  // namespace

bool validTimeout(const std::string& text) {
  size_t i = 0, digits = 0, dots = 0;
  bool nonZero = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      ++dots;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      nonZero = nonZero || c != '0';
    } else {
      break;
    }
  }
  if (digits == 0 || dots > 1 || !nonZero) return false;
  if (i == text.size()) return true;
  return i + 1 == text.size() && std::string_view("smhd").find(text[i]) != std::string_view::npos;
}

std::string durationText(const std::string& timeout) {
  std::string number = timeout;
  std::string unit = "second";
  if (!number.empty() && std::string_view("smhd").find(number.back()) != std::string_view::npos) {
    const char u = number.back();
    number.pop_back();
    unit = u == 's' ? "second" : u == 'm' ? "minute" : u == 'h' ? "hour" : "day";
  }
  const bool one = std::strtod(number.c_str(), nullptr) == 1.0;
  return number + " " + unit + (one ? "" : "s");
}

ProverEnd external_exec(const std::string& timeout, const std::string& path,
                        const std::string& wrapper, const std::string& ext,
                        const OutDir& outdir, const std::string& param) {
  ensureRunnable(wrapper);
  std::vector<std::string> argv{"timeout", "--", timeout, wrapper, operandPath(path)};
  for (auto& w : words(param)) argv.push_back(std::move(w));
  if (!outdir) return outcome(relayProgram(argv, ProcessGroup::Own), wrapper);
  // The prover writes into a file of its own: the answer appears whole or
  // not at all, and two runs into one folder cannot mix their answers.
  PendingFile answer(outdirPath(*outdir, getBase(path) + "." + ext));
  const ProverEnd end = outcome(runProgram(argv, answer.fd(), ProcessGroup::Own), wrapper);
  if (end == ProverEnd::ByItself) answer.commit();
  return end;
}

ProgramInput::ProgramInput(const Input& in) {
  if (in.regular) {
    path_ = in.path;
    return;
  }
  dir_ = std::make_unique<TempDir>();
  path_ = dir_->file(fileName(in.path));
  writeFileText(path_, in.text);
}

ProverEnd acph(const std::string& timeout, const OutDir& outdir, const std::string& file) {
  return external_exec(timeout, file, "myacph", "acph", outdir, "");
}

ProverEnd csiho(const std::string& timeout, const OutDir& outdir, const std::string& file) {
  return external_exec(timeout, file, "mycsiho", "csiho", outdir, "");
}

ProverEnd wanda(NameSupply& ns, const std::string& timeout, const OutDir& outdir, const std::string& file,
                const std::string& param, const std::string& suffix) {
  return wanda(ns, timeout, outdir, readInput(file), param, suffix);
}

ProverEnd wanda(NameSupply& ns, const std::string& timeout, const OutDir& outdir, const Input& in,
                const std::string& param, const std::string& suffix) {
  std::string workName, workText;
  if (isRuleFile(in)) {
    workText = trs2afsm(ns, parseTrs(in.text, in.path));
    workName = getBase(in.path) + ".afsm";
  } else {
    workText = in.text;
    workName = fileName(in.path);
  }
  TempDir dir;
  std::string work = dir.file(workName);
  writeFileText(work, workText);
  return external_exec(timeout, work, "mywanda", "wanda" + suffix, outdir, param);
}

}  // namespace drim
