// XML problems: the processor's section text to rule-file text, and the
// outside converter from AFSM text to XML.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

using Lines = std::vector<std::string>;

// The lines of a text (a final line break adds no empty line), and back
// with a line break after every line.
Lines splitLines(const std::string& text);
std::string unlines(const Lines& lines);

// The stylesheet's name: xsltproc reads it from the working folder first.
inline constexpr const char* kStylesheet = "xtc2tpdb-hor.xsl";
// The first of the candidates that is a file: the working folder's
// stylesheet (by its name alone), the installed copy, the source tree's.
std::optional<std::string> pickStylesheet(const std::vector<std::string>& candidates);
// The stylesheet xsltproc reads: the working folder's, else the installed
// copy (PREFIX/share/drim beside PREFIX/bin), else the source tree's share/;
// none when there is none.
std::optional<std::string> findStylesheet();
// `xsltproc STYLESHEET PATH`'s standard output; without any stylesheet it
// fails, and the failure says where one is looked for.
std::string xmlToPtrs(const std::string& path);
// The converter's XML text of the AFSM file at path.
std::string afsmtoXML(const std::string& path);

// Lines of one section up to and including ")", indented; and the rest.
std::pair<Lines, Lines> tillClosed(const Lines& lines, size_t from = 0);
// The declarations of the one FUN section, with curried types.
Sig curTypes(const RDecls& sections);
// The processor's lines as rule-file lines.
Lines curryTRS(const Lines& lines);

// Rule-file text of the XML problem at path.
std::string loadXMLasTRSstr(const std::string& path);
RDecls ptrs2xtrs(const std::string& processorText);
RDecls loadXMLasTRS(const std::string& path);
inline RDecls loadXML(const std::string& path) { return loadXMLasTRS(path); }
std::pair<NRules, Sig> loadXMLasDRIM(NameSupply& ns, const std::string& path);

// Writers to XML through the converter (no command uses them).
std::string drimtoXML(const NRules& rules, const Sig& decls);
void drimtoXMLfile(const NRules& rules, const Sig& decls, const std::string& out);
std::string trs2afsm(NameSupply& ns, const RDecls& sections);  // AFSM file of a parsed rule file
std::string trs2afsm(NameSupply& ns, RDecls&& sections);  // the same, the parsed rules let go as they are translated
std::string trstoXML(NameSupply& ns, const RDecls& sections);
void trstoXMLfile(NameSupply& ns, const RDecls& sections, const std::string& out);

}  // namespace drim
