// Outside provers: `timeout -- T WRAPPER FILE WORDS...`, never through a shell.
#include "io/External.h"

#include <string_view>

#include "model/Cells.h"
#include "model/Types.h"
#include "reader/Parser.h"
#include "io/Xml.h"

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

void external_exec(const std::string& timeout, const std::string& path,
                   const std::string& wrapper, const std::string& ext,
                   const OutDir& outdir, const std::string& param) {
  std::vector<std::string> argv{"timeout", "--", timeout, wrapper, operandPath(path)};
  for (auto& w : words(param)) argv.push_back(std::move(w));
  if (!outdir) {
    relayProgram(argv);
    return;
  }
  // The prover writes into a file of its own: the answer appears whole or
  // not at all, and two runs into one folder cannot mix their answers.
  PendingFile answer(outdirPath(*outdir, getBase(path) + "." + ext));
  if (endedByItself(runProgram(argv, answer.fd()))) answer.commit();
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

void acph(const std::string& timeout, const OutDir& outdir, const std::string& file) {
  external_exec(timeout, file, "myacph", "acph", outdir, "");
}

void csiho(const std::string& timeout, const OutDir& outdir, const std::string& file) {
  external_exec(timeout, file, "mycsiho", "csiho", outdir, "");
}

void wanda(const std::string& timeout, const OutDir& outdir, const std::string& file,
           const std::string& param, const std::string& suffix) {
  wanda(timeout, outdir, readInput(file), param, suffix);
}

void wanda(const std::string& timeout, const OutDir& outdir, const Input& in,
           const std::string& param, const std::string& suffix) {
  std::string workName, workText;
  if (isTrsFile(in.path)) {
    workText = trs2afsm(threadNames(), parseTrs(in.text));
    workName = getBase(in.path) + ".afsm";
  } else {
    workText = in.text;
    workName = fileName(in.path);
  }
  TempDir dir;
  std::string work = dir.file(workName);
  writeFileText(work, workText);
  external_exec(timeout, work, "mywanda", "wanda" + suffix, outdir, param);
}

void wandatrs(const std::string& file, const std::string& param, const std::string& suffix) {
  wanda(default_timeout, std::nullopt, file, param, suffix);
}

}  // namespace drim
