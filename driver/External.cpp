// Outside provers: `timeout T WRAPPER FILE WORDS...`, never through a shell.
#include "driver/External.h"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

#include "driver/Afsm.h"
#include "driver/Process.h"
#include "model/Types.h"
#include "reader/Parser.h"

namespace drim {

namespace {

// Splits on spaces, tabs and newlines; runs of blanks give no empty words, so an empty or
// all-blank parameter adds nothing (e.g. "-a  -b" gives "-a", "-b").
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

}  // namespace

void external_exec(const std::string& timeout, const std::string& path,
                   const std::string& wrapper, const std::string& ext,
                   const OutDir& outdir, const std::string& param) {
  // The prover's arguments go to runProgram word by word, with no shell, so quotes in param are
  // not interpreted.
  std::vector<std::string> argv{"timeout", timeout, wrapper, path};
  for (auto& w : words(param)) argv.push_back(std::move(w));
  std::string outFile;
  if (outdir) {
    outFile = outdirPath(*outdir, getBase(path) + "." + ext);
    // The answer file is created or emptied before the run; if it cannot be opened, the prover is
    // not started and the call just returns.
    int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;  // no answer file, no run; the run goes on
    ::close(fd);
  }
  std::cout.flush();  // the prover's answer comes after what we printed
  runProgram(argv, outFile);
}

void acph(const std::string& timeout, const OutDir& outdir, const std::string& file) {
  external_exec(timeout, file, "myacph", "acph", outdir, "");
}

void csiho(const std::string& timeout, const OutDir& outdir, const std::string& file) {
  external_exec(timeout, file, "mycsiho", "csiho", outdir, "");
}

void wanda(const std::string& timeout, const OutDir& outdir, const std::string& file,
           const std::string& param, const std::string& suffix) {
  std::string text = readFileText(file);
  std::string workName, workText;
  // A .trs file is converted to AFSM text and named BASE.afsm; any other file is copied under its
  // own name.
  if (isTrsFile(file)) {
    workText = trs2afsm(parseTrs(text));
    workName = getBase(file) + ".afsm";
  } else {
    workText = std::move(text);
    workName = fileName(file);
  }
  // The temporary folder must outlive the run, so external_exec is called while dir is still in
  // scope.
  TempDir dir;
  std::string work = dir.file(workName);
  writeFileText(work, workText);
  external_exec(timeout, work, "mywanda", "wanda" + suffix, outdir, param);
}

void wandatrs(const std::string& file, const std::string& param, const std::string& suffix) {
  // No output folder is given, so no answer file is created.
  wanda(default_timeout, std::nullopt, file, param, suffix);
}

}  // namespace drim
