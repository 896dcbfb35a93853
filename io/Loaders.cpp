// Loaders of rule files and XML problems, and directory listings.
#include "io/Loaders.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "core/Translate.h"
#include "io/Files.h"
#include "io/Xml.h"
#include "reader/Parser.h"

namespace drim {

// The rule file is parsed once; toDRIM draws its names from ns, and sigDRIM reads the same
// declarations.
std::pair<NRules, Sig> loadTRSasDRIM(NameSupply& ns, const std::string& path) {
  const RDecls ds = safeLoadtrs(path);
  return {toDRIM(ns, ds), sigDRIM(ds)};
}

std::string loadptrs(const std::string& path) { return replaceSym(readFileText(path)); }


namespace {

// The extension from the last '.' of the file name on, "" without one.
std::string lastExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

}  // namespace

// The unique_ptr closes the listing on every way out. A match is exact on the last extension:
// ".trs" takes "a.trs" but not "a.TRS" or "a.trs.bak", and a name without a dot matches only "".
// The order is readdir's; nothing is sorted.
std::vector<std::string> entriesWithExt(const std::string& dir, const std::string& ext) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) throw Error(dir + ": getDirectoryContents: " + std::strerror(errno));
  std::vector<std::string> out;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string name = e->d_name;
    if (name != "." && name != ".." && lastExtension(name) == ext) out.push_back(name);
  }
  return out;
}

// "x.tar.gz" gives "x.tar", and ".trs" gives "".
std::string dropExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

RDecls safeLoadtrs(const std::string& path) { return parseTrs(readFileText(path), path); }

RDecls safeLoadXMLasTRS(const std::string& path) { return ptrs2xtrs(xmlToPtrs(path)); }

}  // namespace drim
