// The command line: option table, usage text, and dispatch of the commands
// over the input files.
#include "driver/Com.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <new>
#include <string_view>

#include "driver/CrDriver.h"
#include "driver/SnDriver.h"
#include "io/External.h"
#include "io/Files.h"
#include "io/Loaders.h"
#include "io/NotedError.h"
#include "io/Process.h"
#include "io/Xml.h"
#include "model/Depth.h"
#include "model/Types.h"
#include "reader/Parser.h"
#include "render/Afsm.h"

namespace drim {

namespace {

// The option table: the parser and the usage rows both come from it.
struct OptDescr {
  const char* name;
  const char* argName;  // nullptr: the option takes no argument
  OptKind kind;
  const char* help;
};

const OptDescr kOptions[] = {
    {"format", "format", OptKind::Format, "print output in the format"},
    {"output", "output", OptKind::Format, "print output in the format"},
    {"outdir", "DIRECTORY", OptKind::OutDir, "output directory name"},
    {"sort", nullptr, OptKind::Sort, "sort input files"},
    {"timeout", "TIMEOUT", OptKind::Timeout, "timeout on external tools (default: 60)"},
    {"acph", nullptr, OptKind::ACPH, "use ACPH"},
    {"csiho", nullptr, OptKind::CSIho, "use CSI^ho"},
    {"drim", nullptr, OptKind::Drim, "use drim"},
    {"wanda", "PARAM", OptKind::Wanda, "PARAM is a command-line option of wanda which must not DOT"},
};

const char* const kUsageHeader =
    "Usage: COMMAND file [OPTION...]\nExample: ./Main cr foo/bar.trs --drim\n\n"
    "COMMAND: cr, sn, or print\nOPTION:";

std::string longForm(const OptDescr& d) {
  std::string s = std::string("--") + d.name;
  if (d.argName) s += std::string("=") + d.argName;
  return s;
}

// Header line, then one row per option padded to the widest long form among them.
std::string usageInfo(const std::string& header, const std::vector<const OptDescr*>& ds) {
  size_t width = 0;
  for (const auto* d : ds) width = std::max(width, longForm(*d).size());
  std::string out = header + "\n";
  for (const auto* d : ds) {
    std::string lf = longForm(*d);
    lf.resize(width, ' ');
    out += "    " + lf + "  " + d->help + "\n";
  }
  return out;
}

// print: the text that the format asks for, or an error for a pair that has none.
// An XML problem is converted from xmlPath(), where xsltproc can read it.
std::string printText(NameSupply& ns, const std::string& file, const std::string& text,
                      const std::optional<std::string>& format,
                      const std::function<std::string()>& xmlPath) {
  if (!format) throw Error("print: no output format given for " + file + " (use --format)");
  const bool trs = isTrsFile(file);
  if (trs && *format == "afsm") return trs2afsm(ns, parseTrs(text));
  if (*format == "trs") return trs ? text : loadXMLasTRSstr(xmlPath());
  if (*format == "xml") {
    if (!trs) return text;
    const std::string afsm = trs2afsm(ns, parseTrs(text));
    TempDir tmp;
    const std::string work = outdirPath(tmp.path(), "tmptmptmp.afsm");
    writeFileText(work, afsm);
    return afsmtoXML(work);
  }
  throw Error("print: format " + *format + " is not supported for " +
              (trs ? "the rule file " : "the XML problem ") + file);
}

// An XML problem given where a rule file is read: its text opens with "<?xml" or "<problem".
bool looksLikeXml(const std::string& text) {
  const size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return false;
  const std::string_view rest = std::string_view(text).substr(i);
  return rest.starts_with("<?xml") || rest.starts_with("<problem");
}

// The files a step writes into the output directory for file.
std::vector<std::string> answerTargets(const std::string& command, const Options& opts,
                                       const std::string& dir, const std::string& file) {
  const std::string base = getBase(file);
  std::vector<std::string> out;
  auto add = [&](const std::string& ext) { out.push_back(outdirPath(dir, base + "." + ext)); };
  if (command == "cr") {
    if (hasFlag(opts, OptKind::ACPH)) add("acph");
    if (hasFlag(opts, OptKind::CSIho)) add("csiho");
    if (hasFlag(opts, OptKind::Drim)) add("cr");
  } else if (command == "print") {
    if (const auto format = getFormat(opts)) add(*format);
  } else if (command == "sn") {
    for (const auto& p : wandaParams(opts)) add("wanda" + sanitizeParam(p));
    if (hasFlag(opts, OptKind::Drim)) add("sn");
  }
  return out;
}

// The input's text as the drivers' loader: nothing reads the file again.
Loader parsedText(const Input& in) {
  return [&in](const std::string&) { return parseTrs(in.text); };
}

// The loader of cr, which reads rule files only: an XML problem's parse error
// is preceded by the two-step route.
Loader ruleFileText(const Input& in, const std::string& file) {
  if (!looksLikeXml(in.text)) return parsedText(in);
  return [&in, file](const std::string&) {
    try {
      return parseTrs(in.text);
    } catch (const Error& e) {
      const std::string trs = getBase(file) + ".trs";
      throw NotedError(e.what(),
                       {"cr reads rule files only: convert the XML problem first (print " + file +
                        " --format trs > " + trs + "), then check the rule file (cr " + trs + " --drim)"},
                       {});
    }
  };
}

void handleFile(Analysis& a, const std::string& command, const Options& opts, const InputSet& inputs,
                const std::string& file) {
  const Input in = readInput(file);
  const OutDir outdir = getOutDir(opts);
  // Everything this file would replace is known before its first step: an
  // input of the run is never overwritten, not even in part. A copy of the
  // input onto itself is already in place.
  bool copy = false;
  if (outdir && (command == "cr" || command == "sn")) {
    std::vector<std::string> targets = answerTargets(command, opts, *outdir, file);
    const std::string copyPath = outdirPath(*outdir, fileName(file));
    copy = !sameFile(copyPath, file);
    if (copy) targets.push_back(copyPath);
    refuseInputTargets(inputs, targets, file);
  } else if (outdir) {
    refuseInputTargets(inputs, answerTargets(command, opts, *outdir, file), file);
  }
  // Outside programs read a pipe's text from a private copy, made once.
  std::optional<ProgramInput> forPrograms;
  auto programPath = [&]() -> const std::string& {
    if (!forPrograms) forPrograms.emplace(in);
    return forPrograms->path();
  };
  if (command == "all") {
    std::cout << "in progress";
  } else if (command == "cr") {
    if (copy) copyIntoOutdir(outdir, in);
    const std::string timeout = getTimeout(opts);
    if (hasFlag(opts, OptKind::ACPH)) acph(timeout, outdir, programPath());
    if (hasFlag(opts, OptKind::CSIho)) csiho(timeout, outdir, programPath());
    if (hasFlag(opts, OptKind::Drim)) ckCRtrsfile(a, outdir, file, ruleFileText(in, file));
  } else if (command == "print") {
    const auto format = getFormat(opts);
    use_outdir(file, outdir, format, printText(a.names, file, in.text, format, programPath));
  } else if (command == "sn") {
    if (copy) copyIntoOutdir(outdir, in);
    const std::string timeout = getTimeout(opts);
    for (const auto& p : wandaParams(opts)) wanda(timeout, outdir, in, p, sanitizeParam(p));
    if (hasFlag(opts, OptKind::Drim)) {
      if (isTrsFile(file))
        ckSNtrs(a, LogMode::Plain, outdir, parsedText(in), file);
      else
        ckSNtrs(a, LogMode::Plain, outdir, [&](const std::string&) { return safeLoadXMLasTRS(programPath()); }, file);
    }
  } else {
    printLine("command " + command + " is not supported");
  }
}

}  // namespace

std::string usageText() {
  std::vector<const OptDescr*> all;
  for (const auto& d : kOptions) all.push_back(&d);
  return usageInfo(kUsageHeader, all);
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string errors, unrecognized;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      cl.words.insert(cl.words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (a.size() >= 2 && a[0] == '-' && a[1] == '-') {
      const std::string body = a.substr(2);
      const auto eq = body.find('=');
      const std::string name = body.substr(0, eq);
      const std::string shown = "--" + name;
      std::vector<const OptDescr*> cands;
      for (const auto& d : kOptions)
        if (name == d.name) cands.push_back(&d);
      if (cands.empty())
        for (const auto& d : kOptions)
          if (std::string_view(d.name).starts_with(name)) cands.push_back(&d);
      if (cands.empty()) {
        unrecognized += "unrecognized option `" + a + "'\n";
      } else if (cands.size() > 1) {
        errors += usageInfo("option `" + shown + "' is ambiguous; could be one of:", cands);
      } else if (!cands[0]->argName) {
        if (eq != std::string::npos)
          errors += "option `" + shown + "' doesn't allow an argument\n";
        else
          cl.opts.push_back({cands[0]->kind, ""});
      } else if (eq != std::string::npos || i + 1 < args.size()) {
        const std::string value = eq != std::string::npos ? body.substr(eq + 1) : args[++i];
        // `timeout` would read a bad time-out as an option or skip the prover.
        if (cands[0]->kind == OptKind::Timeout && !validTimeout(value))
          errors += "option `" + shown + "' needs a positive number of seconds (such as 60 or 2.5), not `" +
                    value + "'\n";
        else
          cl.opts.push_back({cands[0]->kind, value});
      } else {
        errors += "option `" + shown + "' requires an argument " + cands[0]->argName + "\n";
      }
    } else if (a.size() >= 2 && a[0] == '-') {
      // No one-letter options exist: each letter is unrecognized.
      for (size_t k = 1; k < a.size(); ++k) unrecognized += std::string("unrecognized option `-") + a[k] + "'\n";
    } else {
      cl.words.push_back(a);
    }
  }
  if (!errors.empty() || !unrecognized.empty())
    throw Error("user error (" + errors + unrecognized + usageText() + ")");
  return cl;
}

OutDir getOutDir(const Options& os) {
  for (const auto& o : os)
    if (o.kind == OptKind::OutDir) return o.arg;
  return std::nullopt;
}

std::optional<std::string> getFormat(const Options& os) {
  for (const auto& o : os)
    if (o.kind == OptKind::Format) return o.arg;
  return std::nullopt;
}

std::string getTimeout(const Options& os) {
  for (const auto& o : os)
    if (o.kind == OptKind::Timeout) return o.arg;
  return default_timeout;
}

std::vector<std::string> wandaParams(const Options& os) {
  std::vector<std::string> ps;
  for (const auto& o : os)
    if (o.kind == OptKind::Wanda) ps.push_back(o.arg);
  return ps;
}

bool hasFlag(const Options& os, OptKind k) {
  return std::any_of(os.begin(), os.end(), [k](const Option& o) { return o.kind == k; });
}

std::string sanitizeParam(const std::string& p) {
  std::string s = p;
  std::replace(s.begin(), s.end(), ',', '_');
  std::replace(s.begin(), s.end(), ' ', '_');
  // A file name holds neither '/' nor NUL.
  std::replace(s.begin(), s.end(), '/', '_');
  std::replace(s.begin(), s.end(), '\0', '_');
  return s;
}

namespace {

void runCommands(Analysis& a, const CommandLine& cl, CheckedStdout& out) {
  if (cl.words.empty()) {
    printLine("command is missing");
    return;
  }
  if (cl.words.size() == 1) {
    printLine("trs files are missing");
    return;
  }
  if (const auto dir = getOutDir(cl.opts)) {
    std::error_code ec;  // the outcome is ignored: a later write reports it
    std::filesystem::create_directories(*dir, ec);
  }
  const std::string& command = cl.words.front();
  if (command == "all") printLine("in progress");
  std::vector<std::string> files(cl.words.begin() + 1, cl.words.end());
  // std::string compares by unsigned character code, as the order asks.
  if (hasFlag(cl.opts, OptKind::Sort)) std::stable_sort(files.begin(), files.end());
  const InputSet inputs(files);
  for (const auto& f : files) {
    handleFile(a, command, cl.opts, inputs, f);
    out.check();  // a lost answer ends the run before the next file
  }
}

}  // namespace

void runCommandLine(Analysis& a, const CommandLine& cl) {
  CheckedStdout out;
  runCommands(a, cl, out);
  out.check();
}

int runMain(int argc, char** argv) {
  const std::string prog = argc > 0 && argv[0] ? fileName(argv[0]) : "Main";
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The run's one analysis; what still reads the thread's current one reads it too.
    Analysis analysis;
    onAnalysisStack([&] {
      UseAnalysis use(analysis);
      runCommandLine(analysis, parseCommandLine(args));
    });
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << prog << ": out of memory\n";
    return 1;
  } catch (const NotedError& e) {
    std::cout.flush();
    for (const auto& l : e.before) std::cerr << prog << ": " << l << '\n';
    std::cerr << prog << ": " << e.what() << '\n';
    for (const auto& l : e.after) std::cerr << prog << ": " << l << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << prog << ": " << e.what() << '\n';
    return 1;
  }
  std::cout.flush();
  return 0;
}

}  // namespace drim
