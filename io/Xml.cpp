// XML problems through xsltproc, and AFSM text to XML through the converter.
#include "io/Xml.h"

#include <filesystem>
#include <iostream>

#include "io/SourceShare.h"

#include "core/Translate.h"
#include "io/Files.h"
#include "io/NotedError.h"
#include "io/Process.h"
#include "model/PrintTy.h"
#include "model/Utils.h"
#include "reader/Parser.h"
#include "render/Afsm.h"

namespace drim {

namespace {

// Two spaces, put before each line that collect copies and before each declaration that curryTRS
// writes back into a FUN section.
const std::string indentTRS = "  ";

// Index form of tillClosed: collected lines and the index after the section.
size_t collect(const Lines& lines, size_t i, Lines& out) {
  // The scan starts at i, the line after the section's opening line. A line that is exactly ")"
  // ends the section: it is kept without indent, and the index after it is returned. With no such
  // line, every remaining line is taken and lines.size() is returned. Example: {"(VAR", "X : o",
  // ")", "(RULES"} from 1 gives out {"  X : o", ")"} and returns 3.
  for (; i < lines.size(); ++i) {
    if (lines[i] == ")") {
      out.push_back(")");
      return i + 1;
    }
    out.push_back(indentTRS + lines[i]);
  }
  return i;
}

}  // namespace

Lines splitLines(const std::string& text) {
  Lines out;
  size_t start = 0;
  // Each run of text before a line break becomes a line, and start then skips the break.
  // "a\n\nb\n" gives {"a", "", "b"}, and an empty text gives no lines.
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

std::string unlines(const Lines& lines) {
  std::string out;
  // unlines(splitLines(t)) gives t back when t ends with a line break or is empty.
  for (const auto& l : lines) {
    out += l;
    out += '\n';
  }
  return out;
}

namespace {

// The installed copy: an installed program is PREFIX/bin/drim.
std::string installedStylesheet() {
  std::error_code ec;
  // When /proc/self/exe cannot be read, the empty name is returned, and pickStylesheet skips it.
  // Two parent_path steps lead from PREFIX/bin/drim to PREFIX.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return (exe.parent_path().parent_path() / "share" / "drim" / kStylesheet).string();
}

std::string sourceStylesheet() { return std::string(DRIM_SOURCE_SHARE) + "/" + kStylesheet; }

}  // namespace

std::optional<std::string> pickStylesheet(const std::vector<std::string>& candidates) {
  // Candidates are tried in order. An empty one, or one that is not a regular file, is passed
  // over; a failed check counts as not a file, since ec is never thrown.
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (!c.empty() && std::filesystem::is_regular_file(c, ec)) return c;
  }
  return std::nullopt;
}

std::optional<std::string> findStylesheet() {
  return pickStylesheet({kStylesheet, installedStylesheet(), sourceStylesheet()});
}

std::string xmlToPtrs(const std::string& path) {
  if (const std::optional<std::string> sheet = findStylesheet())
    return readProgram({"xsltproc", *sheet, operandPath(path)});
  // None to be found: xsltproc fails on the name, and the failure says where one was looked for.
  std::string places = "the working folder";
  // The installed folder is named only when the program's own path could be read.
  if (const std::string installed = installedStylesheet(); !installed.empty())
    places += ", " + std::filesystem::path(installed).parent_path().string();
  places += " and " + std::string(DRIM_SOURCE_SHARE);
  // readProgram throws with the advice line only when xsltproc exits non-zero; otherwise its
  // output is returned.
  return readProgram({"xsltproc", kStylesheet, operandPath(path)},
                     {"xsltproc needs the stylesheet " + std::string(kStylesheet) + ", which is in none of " + places +
                      ": copy the one shipped in drim's share/ folder into the working folder"});
}

std::string afsmtoXML(const std::string& path) {
  // converter.exe is looked up on the search path, like any program readProgram starts by name.
  return readProgram({"converter.exe", operandPath(path), "-f", "xml"});
}

std::pair<Lines, Lines> tillClosed(const Lines& lines, size_t from) {
  Lines section;
  // collect never returns past lines.size(), so the rest is empty when the section runs to the
  // end.
  size_t next = collect(lines, from, section);
  return {std::move(section), Lines(lines.begin() + static_cast<long>(next), lines.end())};
}

Sig curTypes(const RDecls& sections) {
  // Anything other than exactly one section that holds an RFun is an error. Each declaration keeps
  // its name and gets its type through curTy.
  const RFun* fun = sections.size() == 1 ? std::get_if<RFun>(&sections[0]) : nullptr;
  if (!fun) throw Error("error on curTypes");
  Sig out;
  out.reserve(fun->decls.size());
  for (const auto& d : fun->decls) out.push_back(Decl{d.name, curTy(d.type)});
  return out;
}

Lines curryTRS(const Lines& lines) {
  Lines out;
  size_t i = 0;
  // Sections are read one after another, and blank lines between them are skipped. Any other line
  // that does not open a VAR, RULES or FUN section ends with an error.
  while (i < lines.size()) {
    const std::string& l = lines[i++];
    if (l.empty()) continue;
    Lines section;
    if (l == "(VAR") {
      i = collect(lines, i, section);
      out.push_back(l);
      out.insert(out.end(), section.begin(), section.end());
    } else if (l == "(RULES") {
      i = collect(lines, i, section);
      out.push_back(l);
      // every rule line but the last gets a comma
      size_t commas = section.size() >= 2 ? section.size() - 2 : 0;
      for (size_t k = 0; k < section.size(); ++k)
        out.push_back(k < commas ? section[k] + "," : section[k]);
    } else if (l == "(FUN") {
      i = collect(lines, i, section);
      // The FUN section is rejoined with its opening line and parsed alone, so curTypes sees
      // exactly one section. Its declarations are printed back by showDeclP.
      std::string text = l + "\n" + unlines(section);
      Sig decls = curTypes(parseTrs(text));
      out.push_back("(FUN");
      for (const auto& d : decls) out.push_back(indentTRS + showDeclP(d));
      out.push_back(")");
    } else {
      throw Error("error: curryTRS on " + l);
    }
  }
  return out;
}

std::string loadXMLasTRSstr(const std::string& path) {
  return unlines(curryTRS(splitLines(xmlToPtrs(path))));
}

RDecls ptrs2xtrs(const std::string& processorText) {
  return parseTrs(unlines(curryTRS(splitLines(processorText))));
}

RDecls loadXMLasTRS(const std::string& path) { return ptrs2xtrs(xmlToPtrs(path)); }

std::pair<NRules, Sig> loadXMLasDRIM(NameSupply& ns, const std::string& path) {
  RDecls sections = loadXMLasTRS(path);
  return {toDRIM(ns, sections), sigDRIM(sections)};
}

std::string drimtoXML(const NRules& rules, const Sig& decls) {
  // The folder and its AFSM file last until the return, after readProgram has read the converter's
  // whole output.
  TempDir dir;
  std::string work = dir.file("tmpfile.afsm");
  writeFileText(work, drimtoAFSM(rules, decls));
  std::cout << "convert " << work << " to XML\n";
  return afsmtoXML(work);
}

void drimtoXMLfile(const NRules& rules, const Sig& decls, const std::string& out) {
  std::string xml = drimtoXML(rules, decls);
  writeFileText(out, xml);
  std::cout << "Written as " << out << "\n";
}

std::string trs2afsm(NameSupply& ns, const RDecls& sections) {
  return drimtoAFSM(toDRIM(ns, sections), getFUN(sections));
}

std::string trs2afsm(NameSupply& ns, RDecls&& sections) {
  // The signature is taken from sections before toDRIMReleasing is handed them.
  const Sig sig = sigDRIM(sections);
  const NRules rules = toDRIMReleasing(ns, sections, sig);
  return drimtoAFSM(rules, getFUN(sections));
}

std::string trstoXML(NameSupply& ns, const RDecls& sections) {
  TempDir dir;
  std::string work = dir.file("tmpfile.afsm");
  writeFileText(work, trs2afsm(ns, sections));
  return afsmtoXML(work);
}

void trstoXMLfile(NameSupply& ns, const RDecls& sections, const std::string& out) {
  std::string xml = trstoXML(ns, sections);
  writeFileText(out, xml);
  std::cout << "Written as " << out << "\n";
}

}  // namespace drim
