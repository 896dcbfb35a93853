// The command line: option table, usage text, and dispatch of the commands
// over the input files.
#include "driver/Com.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "core/WellFormed.h"
#include "driver/CrDriver.h"
#include "driver/SnDriver.h"
#include "io/External.h"
#include "io/Files.h"
#include "io/NotedError.h"
#include "io/OutputFolder.h"
#include "io/Process.h"
#include "io/Stop.h"
#include "io/Xml.h"
#include "model/Depth.h"
#include "model/SourcePlace.h"
#include "model/Types.h"
#include "model/Utils.h"
#include "reader/Parser.h"
#include "render/Afsm.h"
#include "render/FormText.h"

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
std::string printText(NameSupply& ns, const Input& in, const std::optional<std::string>& format,
                      const std::function<std::string()>& xmlPath) {
  const std::string& file = in.path;
  if (!format) throw Error("print: no output format given for " + file + " (use --format)");
  const bool trs = isRuleFile(in);
  if (trs && *format == "afsm") return trs2afsm(ns, parseTrs(in.text, file));
  if (*format == "trs") return trs ? in.text : loadXMLasTRSstr(xmlPath());
  if (*format == "xml") {
    if (!trs) return in.text;
    const std::string afsm = trs2afsm(ns, parseTrs(in.text, file));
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

// The files that the run writes into the output folder, each with the base
// names of the inputs it is written for.
OutputFolder::Written writtenByRun(const std::string& command, const Options& opts, const std::string& dir,
                                   const std::vector<std::string>& files) {
  OutputFolder::Written out;
  for (const auto& f : files) {
    const std::string base = getBase(f);
    for (auto& t : answerTargets(command, opts, dir, f)) out[std::move(t)].insert(base);
    out[outdirPath(dir, fileName(f))].insert(base);
  }
  return out;
}

// A line of its own on standard error: one that points into the input.
void pointAt(const std::string& line) {
  std::cout.flush();
  std::cerr << line << '\n';
}

// The sections of a rule file's text, the system written: refused where two
// names would become one, with a line for each name read as a constant.
// written: whether text is the file itself (not a conversion of an XML
// problem, whose symbols the conversion has renamed in part).
RDecls writtenSystem(RDecls ds, const std::string& text, const std::string& file, bool written) {
  const auto constants = checkNames(ds, written ? &text : nullptr, file);
  if (!constants.empty()) {
    const std::vector<RRule> rules = getRULES(ds);
    for (const auto& [n, name] : constants)
      pointAt(ruleLocation(file, text, rules[n - 1].at, n, written) + ": " + constantWarning(name));
  }
  return ds;
}

// The input's text as the drivers' loader: nothing reads the file again.
Loader parsedText(const Input& in) {
  return [&in](const std::string& file) { return writtenSystem(parseTrs(in.text, in.path), in.text, file, true); };
}

// An XML problem's rule-file text as the drivers' loader.
Loader convertedText(InputAtHand& at, const std::function<std::string()>& xmlPath) {
  return [&at, xmlPath](const std::string& file) {
    std::string trs = loadXMLasTRSstr(xmlPath());
    RDecls sections = parseTrs(trs);
    at.convertedTo(trs);
    return writtenSystem(std::move(sections), trs, file, false);
  };
}

// Says on standard error what prog has to tell besides its answers.
void note(const std::string& prog, const std::string& line) {
  std::cout.flush();
  std::cerr << prog << ": " << line << '\n';
}

// A prover that ran out of time: its answer so far stays as it came.
void proverEnded(ProverEnd end, const std::string& prog, const std::string& what, const std::string& timeout) {
  if (end == ProverEnd::TimedOut) note(prog, what + " timed out after " + durationText(timeout));
}

void handleFile(Analysis& a, const std::string& command, const Options& opts, const InputSet& inputs,
                OutputFolder* copies, const std::string& file, const std::string& prog, InputAtHand& at) {
  const Input& in = at.read(file);
  const OutDir outdir = getOutDir(opts);
  // Everything this file would replace is known before its first step: an
  // input of the run is never overwritten, not even in part. A copy of the
  // input onto itself is already in place.
  bool copy = false;
  std::vector<std::string> answers;
  if (outdir && (command == "cr" || command == "sn")) {
    answers = answerTargets(command, opts, *outdir, file);
    std::vector<std::string> targets = answers;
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
    if (copy) copies->copy(in, answers);
    const std::string timeout = getTimeout(opts);
    if (hasFlag(opts, OptKind::ACPH)) proverEnded(acph(timeout, outdir, programPath()), prog, "myacph", timeout);
    if (hasFlag(opts, OptKind::CSIho)) proverEnded(csiho(timeout, outdir, programPath()), prog, "mycsiho", timeout);
    if (hasFlag(opts, OptKind::Drim)) {
      // cr reads rule files only: an XML problem's reader error comes with the two-step route.
      if (looksLikeXml(in.text)) {
        const std::string trs = getBase(file) + ".trs";
        at.adviseOnReadError("cr reads rule files only: convert the XML problem first (print " + file +
                             " --format trs > " + trs + "), then check the rule file (cr " + trs + " --drim)");
      }
      if (const std::optional<FormFault> fault = ckCRtrsfile(a, outdir, file, parsedText(in))) {
        const std::string why = refusalText(*fault);
        const std::optional<std::string> rule = at.ruleLine(ruleNumber(fault->label));
        pointAt(rule ? *rule + ": " + why : file + ": " + why);
      }
    }
  } else if (command == "print") {
    const auto format = getFormat(opts);
    use_outdir(file, outdir, format, printText(a.names, in, format, programPath));
  } else if (command == "sn") {
    if (copy) copies->copy(in, answers);
    const std::string timeout = getTimeout(opts);
    for (const auto& p : wandaParams(opts))
      proverEnded(wanda(a.names, timeout, outdir, in, p, sanitizeParam(p)), prog, "mywanda (--wanda=" + p + ")", timeout);
    if (hasFlag(opts, OptKind::Drim))
      ckSNtrs(a, LogMode::Plain, outdir, isRuleFile(in) ? parsedText(in) : convertedText(at, programPath), file);
  } else {
    printLine("command " + command + " is not supported");
  }
}

// Whether the options choose a prover for the command: cr and sn check nothing without one.
bool proverChosen(const std::string& command, const Options& opts) {
  if (hasFlag(opts, OptKind::Drim)) return true;
  if (command == "cr") return hasFlag(opts, OptKind::ACPH) || hasFlag(opts, OptKind::CSIho);
  return !wandaParams(opts).empty();
}

// Makes the output folder and the folders above it; one that cannot be made
// ends the run, saying why.
void makeOutdir(const std::string& dir) {
  for (size_t end = 0; end != std::string::npos && end < dir.size();) {
    end = dir.find('/', end + 1);
    const std::string part = dir.substr(0, end);
    struct stat st;
    if (::stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode))
        throw Error("the output folder " + dir + " cannot be made: " + part + " is a file, not a folder");
      continue;
    }
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
      throw Error("the output folder " + dir + " cannot be made: mkdir " + part + ": " + std::strerror(errno));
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
      // --help and --version, and their abbreviations, where no option of the table is meant.
      const bool help = cands.empty() && !name.empty() && std::string_view("help").starts_with(name);
      const bool version = cands.empty() && !name.empty() && std::string_view("version").starts_with(name);
      if ((help || version) && eq != std::string::npos) {
        errors += "option `" + shown + "' doesn't allow an argument\n";
      } else if (help || version) {
        cl.help = cl.help || help;
        cl.version = cl.version || version;
      } else if (cands.empty()) {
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
        // No folder has the empty name (as for cp x '').
        else if (cands[0]->kind == OptKind::OutDir && value.empty())
          errors += "option `" + shown + "' needs a directory name, not an empty one\n";
        else
          cl.opts.push_back({cands[0]->kind, value});
      } else {
        errors += "option `" + shown + "' requires an argument " + cands[0]->argName + "\n";
      }
    } else if (a.size() >= 2 && a[0] == '-') {
      // The one one-letter option is -h: every other letter is unrecognized.
      for (size_t k = 1; k < a.size(); ++k) {
        if (a[k] == 'h')
          cl.help = true;
        else
          unrecognized += std::string("unrecognized option `-") + a[k] + "'\n";
      }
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

int runCommands(Analysis& a, const CommandLine& cl, const std::string& prog, InputAtHand& at, CheckedStdout& out) {
  if (cl.help) {
    std::cout << usageText();
    return 0;
  }
  if (cl.version) {
    printLine(std::string("drim ") + DRIM_VERSION);
    return 0;
  }
  if (cl.words.empty()) {
    printLine("command is missing");
    return 1;
  }
  if (cl.words.size() == 1) {
    printLine("trs files are missing");
    return 1;
  }
  const OutDir outdir = getOutDir(cl.opts);
  if (outdir) makeOutdir(*outdir);
  const std::string& command = cl.words.front();
  if (command == "all") printLine("in progress");
  const bool checks = command == "cr" || command == "sn";
  const bool nothingChosen = checks && !proverChosen(command, cl.opts);
  if (nothingChosen)
    note(prog, "no prover was chosen, so nothing is checked: give --drim for the built-in check" +
                   std::string(command == "cr" ? " (or --acph, --csiho for the outside provers)"
                                               : " (or --wanda=PARAM for WANDA)"));
  std::vector<std::string> files(cl.words.begin() + 1, cl.words.end());
  // std::string compares by unsigned character code, as the order asks.
  if (hasFlag(cl.opts, OptKind::Sort)) std::stable_sort(files.begin(), files.end());
  // "-" is standard input, read as /dev/stdin (and named so).
  for (std::string& f : files)
    if (f == "-") f = "/dev/stdin";
  const InputSet inputs(files);
  std::optional<OutputFolder> copies;
  if (outdir && checks) copies.emplace(*outdir, writtenByRun(command, cl.opts, *outdir, files), inputs);
  for (const auto& f : files) {
    handleFile(a, command, cl.opts, inputs, copies ? &*copies : nullptr, f, prog, at);
    out.check();  // a lost answer ends the run before the next file
  }
  const bool known = command == "all" || checks || command == "print";
  return !known || (nothingChosen && !outdir) ? 1 : 0;
}

}  // namespace

const Input& InputAtHand::read(const std::string& file) {
  input_ = Input{};
  converted_.reset();
  advice_.clear();
  input_ = readInput(file);
  return input_;
}

void InputAtHand::convertedTo(std::string ruleText) { converted_ = std::move(ruleText); }

void InputAtHand::adviseOnReadError(std::string line) { advice_.push_back(std::move(line)); }

std::optional<std::string> InputAtHand::ruleLine(size_t n) const {
  if (n == 0) return std::nullopt;
  const std::string& text = converted_ ? *converted_ : input_.text;
  // The rules are read again, only for this line: they were read once without error.
  RDecls sections;
  try {
    sections = parseTrs(text);
  } catch (const Error&) {
    return std::nullopt;
  }
  const std::vector<RRule> rules = getRULES(sections);
  if (n > rules.size()) return std::nullopt;
  return ruleLocation(input_.path, text, rules[n - 1].at, n, !converted_);
}

int runCommandLine(Analysis& a, const CommandLine& cl, const std::string& prog, InputAtHand& at) {
  CheckedStdout out;
  const int status = runCommands(a, cl, prog, at, out);
  out.check();
  return status;
}

int runMain(int argc, char** argv) {
  const std::string prog = argc > 0 && argv[0] ? fileName(argv[0]) : "Main";
  InputAtHand at;
  int status = 0;
  auto message = [&](const std::exception& e) {
    std::cout.flush();
    std::cerr << prog << ": " << e.what() << '\n';
  };
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const StopSignals stop;
    // The run's one analysis, handed down to every command.
    Analysis analysis;
    onAnalysisStack([&] {
      takeStopSignals();
      status = runCommandLine(analysis, parseCommandLine(args), prog, at);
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
  } catch (const ReadError& e) {
    std::cout.flush();
    for (const auto& l : at.readAdvice()) std::cerr << prog << ": " << l << '\n';
    message(e);
    if (!e.where.empty()) std::cerr << e.where << '\n';
    return 1;
  } catch (const RuleError& e) {
    message(e);
    if (const std::optional<std::string> rule = at.ruleLine(e.rule)) std::cerr << *rule << '\n';
    return 1;
  } catch (const std::exception& e) {
    message(e);
    return 1;
  }
  std::cout.flush();
  return status;
}

}  // namespace drim
