// The output directory and whole files: the names of answer files, reading
// inputs once, replacing files whole, and printing or writing one answer.
#include "io/Files.h"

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

// Maps an errno value to the kind word that ioError puts between the operation and the reason; for
// example ENOENT gives "does not exist", EDQUOT gives "resource exhausted", and any value not
// listed gives "failed".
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
    case EFBIG:
      return "resource exhausted";
    case EBADF:
    case EINVAL:
    case ENAMETOOLONG:
      return "invalid argument";
    default:
      return "failed";
  }
}


// Shifting kMaxInputBytes right by 20 turns bytes into whole megabytes, so the limit of 256 << 20
// bytes reads "256 MB". The message keeps the PATH: OP: KIND (REASON) shape of ioError.
std::string tooLong(const std::string& path) {
  return path + ": hGetContents: resource exhausted (longer than " +
         std::to_string(kMaxInputBytes >> 20) + " MB, the most one input may hold)";
}

// write may take fewer bytes than asked, so the loop goes on from where the last call stopped.
// EINTR is retried, and any other error returns false with errno left for the caller's ioError.
// Empty text returns true without a call.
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

// The permissions a newly created file gets: mkstemp makes it private.
mode_t newFileMode() { return 0666 & ~umaskOnce(); }

// The identities of path as named and through symbolic links (one when equal).
std::vector<std::pair<dev_t, ino_t>> idsOf(const std::string& path) {
  std::vector<std::pair<dev_t, ino_t>> ids;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) ids.emplace_back(st.st_dev, st.st_ino);
  // stat follows links and lstat does not, so a plain file yields one identity and a symbolic link
  // yields two, the link's and its target's. A dangling link yields only the link's identity, and
  // a missing path yields none.
  if (::stat(path.c_str(), &st) == 0 && (ids.empty() || ids[0] != std::pair(st.st_dev, st.st_ino)))
    ids.emplace_back(st.st_dev, st.st_ino);
  return ids;
}

// Closes the descriptor when the scope ends, so each throw in readInput after the open still
// releases it.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() { ::close(fd_); }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

// Standard output through a buffer of our own: the standard library's
// stream forgets why a write failed, this one keeps the first error (and
// drops the output after it). A terminal gets each line as it ends.
class StdoutBuf : public std::streambuf {
 public:
  // Called by CheckedStdout before the buffer is installed. It empties the buffer, clears any
  // earlier error, and turns on line mode only when standard output is a terminal.
  void start() {
    setp(buf_, buf_ + sizeof buf_);
    err_ = 0;
    lines_ = ::isatty(STDOUT_FILENO) == 1;
  }
  int error() const { return err_; }
  // The put area is reset before the loop, so bytes after a failure are dropped rather than kept
  // for a later try. EINTR is retried; the first other errno is stored and stops every later drain
  // from writing.
  bool drain() {
    const char* p = pbase();
    size_t n = static_cast<size_t>(pptr() - pbase());
    setp(buf_, buf_ + sizeof buf_);
    while (n > 0 && err_ == 0) {
      const ssize_t w = ::write(STDOUT_FILENO, p, n);
      if (w < 0) {
        if (errno != EINTR) err_ = errno;
        continue;
      }
      p += w;
      n -= static_cast<size_t>(w);
    }
    return err_ == 0;
  }

 protected:
  // Runs when the 64 KiB area is full. After a successful drain the area is empty, so the pending
  // character always fits. Returning eof on a stored error makes the stream report the write as
  // failed.
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  // The base xsputn copies into the area, calling overflow when it fills. In line mode, a piece
  // that holds a newline drains everything at once; 0 tells the stream that nothing was taken.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::streamsize done = std::streambuf::xsputn(s, n);
    if (lines_ && std::memchr(s, '\n', static_cast<size_t>(n)) && !drain()) return 0;
    return done;
  }
  // Flushing the stream reaches the descriptor here; -1 makes the stream mark the flush as failed.
  int sync() override { return drain() ? 0 : -1; }

 private:
  char buf_[1 << 16];
  int err_ = 0;
  bool lines_ = false;
};

// A function-local static: one buffer for the whole process, built on first use and shared by
// every CheckedStdout.
StdoutBuf& stdoutBuf() {
  static StdoutBuf buf;
  return buf;
}

}  // namespace

// EISDIR gets its own reason text. For example, ("out", "openFile", EISDIR) gives "out: openFile:
// inappropriate type (is a directory)".
std::string ioError(const std::string& path, const char* op, int err) {
  const std::string why = err == EISDIR ? "is a directory" : std::strerror(err);
  return path + ": " + op + ": " + ioKind(err) + " (" + why + ")";
}

// umask can only be read by setting it, so it is set to 022 and at once set back. The static
// initialiser does this once, and every later call returns the saved mask.
mode_t umaskOnce() {
  static const mode_t mask = [] {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
  }();
  return mask;
}

// "a/b/c.trs" gives "c.trs"; a path without '/' is returned whole; a path ending in '/' gives "".
std::string fileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the file name is searched, so a dot in a folder name is ignored. "d.x/p.tar.gz" gives
// "p.tar", and ".trs" gives "".
std::string getBase(const std::string& path) {
  const std::string name = fileName(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Adds a '/' only when DIR lacks one, so "out/" and "out" both give "out/x.cr".
std::string outdirPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Only the last extension counts: "x.trs" is true, while "x.trs.bak" and "trs" are false.
bool isTrsFile(const std::string& path) {
  const std::string name = fileName(path);
  const auto dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot, std::string::npos, ".trs") == 0;
}

// A ".trs" name wins even over text that starts with '<'. Empty or all-blank text has no first
// character and counts as a rule file.
bool isRuleFile(const Input& in) {
  if (isTrsFile(in.path)) return true;
  if (fileName(in.path).ends_with(".xml")) return false;
  std::string_view text = in.text;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const size_t i = text.find_first_not_of(" \t\r\n\v\f");
  return i == std::string_view::npos || text[i] != '<';
}

// "-v.trs" becomes "./-v.trs"; every other path is returned unchanged.
std::string operandPath(const std::string& path) { return path.starts_with("-") ? "./" + path : path; }

// The format is required even when the text goes to standard output. With outdir "out", file
// "p/q.trs" and format "cr", the answer goes to "out/q.cr".
void use_outdir(const std::string& file, const OutDir& outdir,
                const std::optional<std::string>& format, const std::string& text) {
  if (!format) throw Error("use_outdir: no output format for " + file);
  if (!outdir) {
    printLine(text);
    return;
  }
  writeFileText(outdirPath(*outdir, getBase(file) + "." + *format), text);
}

// write with an explicit size passes the text through as it is, NUL bytes included.
void printLine(const std::string& text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout << '\n';
}

// O_CLOEXEC keeps the descriptor from passing to programs started later. A directory can be opened
// read-only, so it is refused through fstat, with EISDIR.
Input readInput(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Error(ioError(path, "openFile", errno));
  FdCloser closer(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) throw Error(ioError(path, "openFile", errno));
  if (S_ISDIR(st.st_mode)) throw Error(ioError(path, "openFile", EISDIR));
  // Only the permission bits (07777) of the mode are kept; ProgramInput and OutputFolder::copy may
  // use them for the input's copies.
  Input in{path, {}, S_ISREG(st.st_mode), st.st_mode & 07777};
  if (in.regular) {
    // The size check here refuses a large regular file before any read, and reserve avoids
    // regrowth. The check in the loop still applies, because the file may grow while it is read.
    if (static_cast<std::size_t>(st.st_size) > kMaxInputBytes) throw Error(tooLong(path));
    in.text.reserve(static_cast<std::size_t>(st.st_size));
  }
  // Pipes and devices are read to their end as they come; nothing reads
  // them again, so the text here is the whole input.
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Error(ioError(path, "hGetContents", errno));
    }
    // Checked on every chunk, so an input that never ends is stopped once it passes the limit.
    if (in.text.size() + static_cast<size_t>(n) > kMaxInputBytes) throw Error(tooLong(path));
    in.text.append(buf, static_cast<size_t>(n));
  }
  return in;
}

std::string readFileText(const std::string& path) { return readInput(path).text; }

// stat follows links, so a link to a folder is refused as well. The mode comes from lstat and is
// taken only when the target itself is a regular file; a link there gets the default mode.
PendingFile::PendingFile(std::string target, std::optional<mode_t> mode) : target_(std::move(target)) {
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw Error(ioError(target_, "openFile", EISDIR));
  // A replaced file keeps its permissions: a private answer stays private.
  if (!mode && ::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 0777;
  // dir keeps its trailing slash, so "a/b.cr" gives "a/" and the temporary "a/.drim-XXXXXX" lies
  // beside the target, where rename can replace it in one step.
  const auto slash = target_.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  // Known before anything is done for it (a prover run), not at the rename.
  const long nameMax = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
  // pathconf returns -1 when the limit is unknown, and the check is then skipped.
  if (nameMax > 0 && target_.size() - dir.size() > static_cast<size_t>(nameMax))
    throw Error(ioError(target_, "openFile", ENAMETOOLONG));
  // A short name of its own, so that any name the folder allows can be
  // the target.
  temp_ = dir + ".drim-XXXXXX";
  {
    // mkostemp and arm happen inside one StopHeld scope. arm registers the new name so that a stop
    // ending the run removes it.
    const StopHeld hold;
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ >= 0) removes_.arm(temp_, StopRemoves::Kind::File);
  }
  if (fd_ < 0) {
    const int err = errno;
    temp_.clear();
    throw Error(ioError(target_, "openFile", err));
  }
  // mkostemp creates the file private, so the mode is set explicitly. For example, the default
  // under umask 022 is 0644.
  if (::fchmod(fd_, mode.value_or(newFileMode())) != 0) {
    // No destructor runs for a constructor that throws.
    const int err = errno;
    ::close(fd_);
    ::unlink(temp_.c_str());
    throw Error(ioError(target_, "openFile", err));
  }
}

// An uncommitted file is closed and removed. After commit, temp_ is empty, so the renamed target
// stays.
PendingFile::~PendingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void PendingFile::write(std::string_view text) {
  if (!writeAll(fd_, text)) throw Error(ioError(target_, "hPutStr", errno));
}

// close comes before rename, so a failure reported at close leaves the target unchanged. fd_ is
// set to -1 first, so the destructor does not close it again. If the rename fails, temp_ is still
// set and the destructor removes the file.
void PendingFile::commit() {
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) throw Error(ioError(target_, "hPutStr", errno));
  if (::rename(temp_.c_str(), target_.c_str()) != 0) throw Error(ioError(target_, "openFile", errno));
  temp_.clear();
  removes_.disarm();
}

// A throwing write leaves commit undone; out's destructor then removes the temporary file and the
// old target stays.
void writeFileText(const std::string& path, const std::string& text) {
  PendingFile out(path);
  out.write(text);
  out.commit();
}

namespace {
// The most bytes the spool keeps in memory at one time: 1 MiB.
constexpr size_t kSpoolMemory = 1 << 20;
}  // namespace

// The spool file has no name, so closing it frees it.
Spool::~Spool() {
  if (fd_ >= 0) ::close(fd_);
}

// Uses a strict "<": a buffer at 1 MiB minus 10 bytes plus a 10-byte piece spills. After a spill
// the buffer is empty and fills again, so the file always holds the earlier text and the buffer
// the later text.
void Spool::put(std::string_view s) {
  size_ += s.size();
  if (buf_.size() + s.size() < kSpoolMemory) {
    buf_ += s;
    return;
  }
  // A large piece goes to the file as it is, not through the buffer.
  spill();
  if (!writeAll(fd_, s)) throw Error(ioError("answer spool", "hPutStr", errno));
}

// The file is made on the first spill only and unlinked at once, so no name is left behind. An
// unset or empty TMPDIR means /tmp. mkstemp opens it read-write, so eachPiece can read it back.
void Spool::spill() {
  if (fd_ < 0) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/drim-answer-XXXXXX";
    const StopHeld hold;  // named only for the moment between the two calls
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) throw Error(ioError(name, "openTempFile", errno));
    ::unlink(name.c_str());
  }
  if (!writeAll(fd_, buf_)) throw Error(ioError("answer spool", "hPutStr", errno));
  buf_.clear();
}

// Reads from offset 0 because earlier writes left the offset at the end. The file's text comes
// before buf_, keeping the order put gave. A false from take stops all further pieces.
bool Spool::eachPiece(const std::function<bool(std::string_view)>& take) {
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
      if (!take(std::string_view(chunk, static_cast<size_t>(n)))) return false;
    }
  }
  return take(buf_);
}

// On failure, errno still holds writeAll's error, which use_outdir reports.
bool Spool::writeTo(int fd) {
  return eachPiece([fd](std::string_view piece) { return writeAll(fd, piece); });
}

// While a CheckedStdout is active, std::cout writes through StdoutBuf, which records its own
// errors.
void Spool::print() {
  // Our standard output keeps its own errors; only reading the spool fails here.
  pieces([](std::string_view piece) { std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size())); });
}

// take cannot stop the walk, so a false from eachPiece means that reading failed, and errno names
// why.
void Spool::pieces(const std::function<void(std::string_view)>& take) {
  if (!eachPiece([&](std::string_view piece) {
        take(piece);
        return true;
      }))
    throw Error(ioError("answer spool", "hGetContents", errno));
}

// As printLine does, standard output gets a line break after the text; the file gets the text
// alone. writeTo uses the raw descriptor, and a throw here leaves out uncommitted, so its
// destructor removes it.
void use_outdir(const std::string& file, const OutDir& outdir, const std::string& format, Spool& text) {
  if (!outdir) {
    text.print();
    std::cout << '\n';
    return;
  }
  PendingFile out(outdirPath(*outdir, getBase(file) + "." + format));
  if (!text.writeTo(out.fd())) throw Error(ioError(out.target(), "hPutStr", errno));
  out.commit();
}

// Each path adds up to two identities. emplace keeps the first path for an identity, so an input
// given twice is reported under its first path. Missing paths add nothing.
InputSet::InputSet(const std::vector<std::string>& paths) {
  for (const auto& p : paths)
    for (const auto& id : idsOf(p)) ids_.emplace(id, p);
}

// A target that does not exist yet matches nothing. The pointer refers into ids_ and stays valid
// while the set does.
const std::string* InputSet::find(const std::string& target) const {
  for (const auto& id : idsOf(target))
    if (auto it = ids_.find(id); it != ids_.end()) return &it->second;
  return nullptr;
}

void refuseInputTargets(const InputSet& inputs, const std::vector<std::string>& targets,
                        const std::string& file) {
  // Every target is checked before anything is written; the first clash ends the run.
  for (const auto& t : targets)
    if (const std::string* in = inputs.find(t))
      throw Error(t + ": would replace the input file " + *in + "; nothing is written for " + file);
}

// True when any identity of b equals any identity of a, so a link and its target match; two
// missing paths do not.
bool sameFile(const std::string& a, const std::string& b) {
  const auto as = idsOf(a);
  for (const auto& id : idsOf(b))
    for (const auto& other : as)
      if (id == other) return true;
  return false;
}

// fcntl(F_GETFD) fails with EBADF only for a descriptor that is not open. The loop goes upward, so
// open hands out the lowest free number, which is fd itself.
CheckedStdout::CheckedStdout() {
  // A closed descriptor would be the next one that open hands out: an input
  // or an answer could then receive what is printed.
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int got = ::open("/dev/null", O_RDONLY);
      if (got >= 0 && got != fd) {
        ::dup2(got, fd);
        ::close(got);
      }
    }
  // Flushes the old buffer before the swap, so text already in it is printed ahead of anything
  // new. clear drops error flags set by earlier writes.
  std::cout.flush();
  stdoutBuf().start();
  old_ = std::cout.rdbuf(&stdoutBuf());
  std::cout.clear();
}

// drain's result is ignored here; only check turns a failed write into an error.
CheckedStdout::~CheckedStdout() {
  stdoutBuf().drain();
  std::cout.rdbuf(old_);
}

// flush reaches sync and drain. err_ keeps the first failure, even one from a drain long before,
// so a failed write is reported at the next check.
void CheckedStdout::check() {
  std::cout.flush();
  if (const int err = stdoutBuf().error()) throw Error(ioError("<stdout>", "commitBuffer", err));
}

}  // namespace drim
