// The command line: option table, usage text, dispatch of the commands over
// the input files, and the output helpers shared by the drivers.
#include "driver/Com.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "driver/Afsm.h"
#include "driver/CrDriver.h"
#include "driver/External.h"
#include "driver/Process.h"
#include "driver/SnDriver.h"
#include "driver/Xml.h"
#include "model/Types.h"
#include "reader/Parser.h"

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

std::string fileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ioKind(int err) {
  switch (err) {
    case ENOENT:
      return "does not exist";
    case EACCES:
    case EPERM:
    case EROFS:
      return "permission denied";
    case EISDIR:
    case ENOTDIR:
      return "inappropriate type";
    case ENOSPC:
    case EDQUOT:
      return "resource exhausted";
    default:
      return "failed";
  }
}

std::string ioError(const std::string& path, const char* op, int err) {
  const std::string why = err == EISDIR ? "is a directory" : std::strerror(err);
  return path + ": " + op + ": " + ioKind(err) + " (" + why + ")";
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The error text of a failed write, or nothing. The text goes to a sibling
// file first and replaces path by a rename, so a failed write leaves the old
// file (or none) rather than half a text.
std::optional<std::string> writeWhole(const std::string& path, const std::string& text) {
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ioError(path, "openFile", EISDIR);
  int fd = -1;
  std::string tmp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = dir + "." + fileName(path) + ".drim-" + std::to_string(::getpid()) + "-" +
          std::to_string(attempt);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return ioError(path, "openFile", errno);
  const bool ok = writeAll(fd, text);
  const int werr = errno;
  if (::close(fd) != 0 || !ok) {
    const int err = ok ? errno : werr;
    ::unlink(tmp.c_str());
    return ioError(path, "hPutStr", err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return ioError(path, "openFile", err);
  }
  return std::nullopt;
}

void printLine(const std::string& text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout << '\n';
}


// print: the text that the format asks for, or an error for a pair that has none.
std::string printText(const std::string& file, const std::string& text,
                      const std::optional<std::string>& format) {
  if (!format) throw Error("print: no output format given for " + file + " (use --format)");
  const bool trs = isTrsFile(file);
  if (trs && *format == "afsm") return trs2afsm(parseTrs(text));
  if (*format == "trs") return trs ? text : loadXMLasTRSstr(file);
  if (*format == "xml") {
    if (!trs) return text;
    const std::string afsm = trs2afsm(parseTrs(text));
    TempDir tmp;
    const std::string work = outdirPath(tmp.path(), "tmptmptmp.afsm");
    writeFileText(work, afsm);
    return afsmtoXML(work);
  }
  throw Error("print: format " + *format + " is not supported for " +
              (trs ? "the rule file " : "the XML problem ") + file);
}

void copyInto(const OutDir& outdir, const std::string& file, const std::string& text) {
  if (outdir) (void)writeWhole(outdirPath(*outdir, fileName(file)), text);
}

void handleFile(const std::string& command, const Options& opts, const std::string& file) {
  const std::string text = readFileText(file);
  const OutDir outdir = getOutDir(opts);
  if (command == "all") {
    std::cout << "in progress";
  } else if (command == "cr") {
    copyInto(outdir, file, text);
    const std::string timeout = getTimeout(opts);
    if (hasFlag(opts, OptKind::ACPH)) acph(timeout, outdir, file);
    if (hasFlag(opts, OptKind::CSIho)) csiho(timeout, outdir, file);
    if (hasFlag(opts, OptKind::Drim)) ckCRtrsfile(outdir, file);
  } else if (command == "print") {
    const auto format = getFormat(opts);
    use_outdir(file, outdir, format, printText(file, text, format));
  } else if (command == "sn") {
    copyInto(outdir, file, text);
    const std::string timeout = getTimeout(opts);
    for (const auto& p : wandaParams(opts)) wanda(timeout, outdir, file, p, sanitizeParam(p));
    if (hasFlag(opts, OptKind::Drim)) {
      if (isTrsFile(file))
        ckSNtrsfile(outdir, file);
      else
        ckSNxml(outdir, file);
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
      } else if (eq != std::string::npos) {
        cl.opts.push_back({cands[0]->kind, body.substr(eq + 1)});
      } else if (i + 1 < args.size()) {
        cl.opts.push_back({cands[0]->kind, args[++i]});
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

std::string getBase(const std::string& path) {
  const std::string name = fileName(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string outdirPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool isTrsFile(const std::string& path) {
  const std::string name = fileName(path);
  const auto dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot, std::string::npos, ".trs") == 0;
}

void use_outdir(const std::string& file, const OutDir& outdir,
                const std::optional<std::string>& format, const std::string& text) {
  if (!format) throw Error("use_outdir: no output format for " + file);
  if (!outdir) {
    printLine(text);
    return;
  }
  writeFileText(outdirPath(*outdir, getBase(file) + "." + *format), text);
}

std::string sanitizeParam(const std::string& p) {
  std::string s = p;
  std::replace(s.begin(), s.end(), ',', '_');
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

std::string readFileText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Error(ioError(path, "openFile", errno));
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw Error(ioError(path, "openFile", EISDIR));
  }
  std::string text;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw Error(ioError(path, "hGetContents", err));
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

void writeFileText(const std::string& path, const std::string& text) {
  if (auto err = writeWhole(path, text)) throw Error(*err);
}

void runCommandLine(const CommandLine& cl) {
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
  for (const auto& f : files) handleFile(command, cl.opts, f);
}

int runMain(int argc, char** argv) {
  const std::string prog = argc > 0 && argv[0] ? fileName(argv[0]) : "Main";
  try {
    runCommandLine(parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)));
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << prog << ": " << e.what() << '\n';
    return 1;
  }
  std::cout.flush();
  return 0;
}

}  // namespace drim
