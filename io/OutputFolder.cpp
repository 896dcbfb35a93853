// Copies in the output folder and the removal of the answers about the text
// that a copy replaces.
#include "io/OutputFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "model/Types.h"

namespace drim {

namespace {

// Whether the file at path holds exactly text (false when it cannot be read).
bool holdsText(const std::string& path, const std::string& text) {
  // The sizes are compared first, so a file of another length is not read. A read that ends early
  // or returns more than remains makes the result false.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == text.size();
  char buf[1 << 16];
  for (size_t done = 0; same && done < text.size();) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || done + static_cast<size_t>(n) > text.size() ||
        std::memcmp(buf, text.data() + done, static_cast<size_t>(n)) != 0)
      same = false;
    else
      done += static_cast<size_t>(n);
  }
  ::close(fd);
  return same;
}

}  // namespace

OutputFolder::OutputFolder(std::string dir, Written written, const InputSet& inputs)
    : dir_(std::move(dir)), written_(std::move(written)), inputs_(inputs) {}

// written_ maps each path to the bases it was written for in this run. With base "x", a path
// written for {"x"} gives false, and one written for {"y"} or {"x","y"} gives true.
bool OutputFolder::writtenForOther(const std::string& path, const std::string& base) const {
  const auto it = written_.find(path);
  return it != written_.end() && (it->second.size() > 1 || !it->second.count(base));
}

// The folder is listed once, on first use, and cached; "." and ".." are included.
const std::set<std::string>& OutputFolder::names() {
  if (!names_) {
    names_.emplace();
    // A folder that cannot be listed holds nothing that can be removed.
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir_.empty() ? "." : dir_.c_str()), ::closedir);
    if (d)
      while (const dirent* e = ::readdir(d.get())) names_->insert(e->d_name);
  }
  return *names_;
}

// A name counts when the first listing held it or when this run wrote it, even after that listing.
bool OutputFolder::mayHold(const std::string& name) {
  return names().count(name) || written_.count(outdirPath(dir_, name));
}

// The loop over fixed extensions always calls add, and through it names(), so names_ is filled
// before the ".wanda" prefix scan; the scan collects each listed answer name with any suffix.
std::vector<std::string> OutputFolder::earlierAnswers(const std::string& base, const std::vector<std::string>& own) {
  std::vector<std::string> out;
  auto add = [&](const std::string& name) {
    if (mayHold(name)) out.push_back(outdirPath(dir_, name));
  };
  for (const auto& path : own) add(fileName(path));
  for (const char* ext : {"cr", "sn", "acph", "csiho"}) add(base + "." + ext);
  const std::string prefix = base + ".wanda";
  for (auto it = names_->lower_bound(prefix); it != names_->end() && it->starts_with(prefix); ++it) add(*it);
  return out;
}

// A regular input's copy keeps its permission bits less the umask; any other input gets
// PendingFile's default mode.
void OutputFolder::copy(const Input& in, const std::vector<std::string>& own) {
  const std::string name = fileName(in.path), target = outdirPath(dir_, name), base = getBase(in.path);
  PendingFile out(target, in.regular ? std::optional<mode_t>(in.mode & 0777 & ~umaskOnce()) : std::nullopt);
  out.write(in.text);
  // holdsText reads the old target before commit. Earlier answers are removed only when the copy
  // is new or its text differs; files that are not regular or links, that were written for other
  // bases, or that are inputs stay.
  if (!names().count(name) || !holdsText(target, in.text))
    for (const auto& answer : earlierAnswers(base, own)) {
      struct stat st;
      // Only files: a folder or a device of that name is no answer.
      if (::lstat(answer.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ||
          writtenForOther(answer, base) || inputs_.find(answer))
        continue;
      // ENOENT is ignored: an answer that is already gone needs no removal.
      if (::unlink(answer.c_str()) != 0 && errno != ENOENT) throw Error(ioError(answer, "removeFile", errno));
    }
  out.commit();
  // Records the new name so that later copies in this run count it as listed.
  names_->insert(name);
}

}  // namespace drim
