// Loaders of rule files and XML problems, and directory listings.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

// The sections of a rule file; reading and parsing errors end the run.
RDecls safeLoadtrs(const std::string& path);
// The sections of an XML problem through its rule-file conversion.
RDecls safeLoadXMLasTRS(const std::string& path);
std::pair<NRules, Sig> loadTRSasDRIM(NameSupply& ns, const std::string& path);  // (toDRIM, sigDRIM) of a rule file
std::string loadptrs(const std::string& path);                     // the file's text through replaceSym

// File names of the directory's entries whose last extension is ext, in listing order.
std::vector<std::string> entriesWithExt(const std::string& dir, const std::string& ext);
// The file name without its last extension.
std::string dropExtension(const std::string& name);

}  // namespace drim
