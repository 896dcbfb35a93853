// The output directory and whole files: the names of answer files, reading
// and writing whole texts, and printing or writing one answer.
#include "driver/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>

#include "model/Types.h"

namespace drim {

namespace {

// Maps an errno value to a coarse category phrase: EROFS and EPERM read as "permission denied"
// like EACCES, and any value not listed falls back to "failed".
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

// Builds "PATH: OP: KIND (WHY)", where WHY is strerror's text; EISDIR uses the fixed phrase "is a
// directory" instead, e.g. "out: openFile: inappropriate type (is a directory)".
std::string ioError(const std::string& path, const char* op, int err) {
  const std::string why = err == EISDIR ? "is a directory" : std::strerror(err);
  return path + ": " + op + ": " + ioKind(err) + " (" + why + ")";
}

// Loops because write may take only part of the text; EINTR retries the call, and any other
// failure returns false with write's errno left in place for the caller.
bool writeAll(int fd, std::string_view text) {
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
std::optional<std::string> writeWholeWith(const std::string& path, const std::function<bool(int)>& write);

// The lambda captures text by reference, which holds because writeWholeWith calls it before
// returning.
std::optional<std::string> writeWhole(const std::string& path, const std::string& text) {
  return writeWholeWith(path, [&](int fd) { return writeAll(fd, text); });
}

std::optional<std::string> writeWholeWith(const std::string& path, const std::function<bool(int)>& write) {
  // dir keeps its trailing slash, so "out/a.sn" gives "out/" and the temporary sits beside the
  // target, keeping the rename within one directory; a bare name gives "", the current directory.
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  struct stat st;
  // A directory at path is refused before any temporary is made; a failing stat, as for a file not
  // yet there, falls through.
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ioError(path, "openFile", EISDIR);
  int fd = -1;
  std::string tmp;
  // Tries ".NAME.drim-PID-0" up to "-99", e.g. "out/.a.sn.drim-42-0" for pid 42; O_EXCL makes an
  // existing name fail, and only EEXIST moves on to the next number.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = dir + "." + fileName(path) + ".drim-" + std::to_string(::getpid()) + "-" +
          std::to_string(attempt);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return ioError(path, "openFile", errno);
  const bool ok = write(fd);
  // Saved before close can change errno: a failed writer reports its own cause, a failed close
  // reports close's.
  const int werr = errno;
  if (::close(fd) != 0 || !ok) {
    const int err = ok ? errno : werr;
    ::unlink(tmp.c_str());
    return ioError(path, "hPutStr", err);
  }
  // On failure the temporary is removed, so path keeps its old content or stays absent.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return ioError(path, "openFile", err);
  }
  return std::nullopt;
}

}  // namespace

std::string fileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the last dot is cut: "dir/a.b.trs" gives "a.b", "a" stays "a", and ".x" gives "".
std::string getBase(const std::string& path) {
  const std::string name = fileName(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A slash is added only when dir lacks one: "out" and "out/" both give "out/a.sn".
std::string outdirPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Compares from the last dot: "a.trs" is true; "a.trs.xml" and "trs" are false.
bool isTrsFile(const std::string& path) {
  const std::string name = fileName(path);
  const auto dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot, std::string::npos, ".trs") == 0;
}

void use_outdir(const std::string& file, const OutDir& outdir,
                const std::optional<std::string>& format, const std::string& text) {
  // The format is checked before outdir, so a missing format ends the run even when the answer
  // would only be printed.
  if (!format) throw Error("use_outdir: no output format for " + file);
  if (!outdir) {
    printLine(text);
    return;
  }
  writeFileText(outdirPath(*outdir, getBase(file) + "." + *format), text);
}

void printLine(const std::string& text) {
  // Written by size, so a text holding NUL bytes is printed whole.
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout << '\n';
}

std::string readFileText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Error(ioError(path, "openFile", errno));
  struct stat st;
  // Opening a directory read-only succeeds, so fstat catches it; the descriptor is closed before
  // throwing.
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

namespace {
// Once the buffer reaches 1 MiB it spills, e.g. puts of 600 KiB then 500 KiB write 1.1 MiB at once
// and leave buf_ empty.
constexpr size_t kSpoolMemory = 1 << 20;
}  // namespace

Spool::~Spool() {
  if (fd_ >= 0) ::close(fd_);
}

void Spool::put(std::string_view s) {
  buf_ += s;
  if (buf_.size() >= kSpoolMemory) spill();
}

void Spool::spill() {
  // The file is made on the first spill only, under TMPDIR or /tmp when that is unset or empty,
  // and unlinked at once so it vanishes when the destructor closes fd_.
  if (fd_ < 0) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/drim-answer-XXXXXX";
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) throw Error(ioError(name, "openTempFile", errno));
    ::unlink(name.c_str());
  }
  // Each spill appends and empties buf_, so the file holds the earlier text and buf_ the latest.
  if (!writeAll(fd_, buf_)) throw Error(ioError("answer spool", "hPutStr", errno));
  buf_.clear();
}

bool Spool::writeTo(int fd) {
  // The spilled part is read back from offset 0 and copied before buf_, keeping the text in order.
  if (fd_ >= 0) {
    if (::lseek(fd_, 0, SEEK_SET) != 0) return false;
    char chunk[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (!writeAll(fd, std::string_view(chunk, static_cast<size_t>(n)))) return false;
    }
  }
  return writeAll(fd, buf_);
}

void Spool::print() {
  // The same order as writeTo, but failures end the run instead of returning false.
  if (fd_ >= 0) {
    if (::lseek(fd_, 0, SEEK_SET) != 0) throw Error(ioError("answer spool", "hGetContents", errno));
    char chunk[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Error(ioError("answer spool", "hGetContents", errno));
      }
      std::cout.write(chunk, n);
    }
  }
  std::cout.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
}

void use_outdir(const std::string& file, const OutDir& outdir, const std::string& format, Spool& text) {
  // Printing adds a line break; the file written below gets the text alone.
  if (!outdir) {
    text.print();
    std::cout << '\n';
    return;
  }
  const std::string path = outdirPath(*outdir, getBase(file) + "." + format);
  if (auto err = writeWholeWith(path, [&](int fd) { return text.writeTo(fd); })) throw Error(*err);
}

void copyIntoOutdir(const OutDir& outdir, const std::string& file, const std::string& text) {
  // Keeps the full file name with its extension, unlike use_outdir's BASE.FORMAT: "in/a.trs"
  // becomes DIR/a.trs.
  if (outdir) (void)writeWhole(outdirPath(*outdir, fileName(file)), text);
}

}  // namespace drim
