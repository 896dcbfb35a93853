#include "api/Conversions.h"

#include "api/Flat.h"
#include "render/Writers.h"
#include "render/Afsm.h"
#include "api/Printing.h"
#include "core/Translate.h"
#include "io/Files.h"
#include "io/Loaders.h"
#include "model/Print.h"
#include "model/Utils.h"
#include "render/Writers.h"

namespace drim {

// drimtoAFS of the rules and the first FUN section of a parsed rule file.
std::string trs2afs(const RDecls& ds) { return drimtoAFS(toDRIM(ds), getFUN(ds)); }

void toafs(const std::string& name) { pri(trs2afs(safeLoadtrs("hor/toTPDB/" + name))); }

namespace {

// Writes first, so that a failed write prints nothing.
void writeAndEcho(const NRules& rs, const std::string& name, const std::string& text) {
  const std::string path = "./" + name + ".trs";
  writeFileText(path, text);
  pr(rs);
  prin("------- translated TRS format in " + path);
  prin(text);
}

}  // namespace

void toTRS(const NRules& rs, const Sig& /*unused*/, const std::string& name) {
  writeAndEcho(rs, name, drimtoTRS(rs));
}

void prtrs(const std::string& path) { prtrs_(safeLoadtrs(path)); }

void toHTRS(const NRules& rs, const Sig& sig, const std::string& name) {
  writeAndEcho(rs, name, drimtoHTRS(rs, sig));
}

}  // namespace drim
