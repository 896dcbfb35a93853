// Stand-in until this part lands: ends the run with a clear error.
#include "reader/Parser.h"

namespace drim {

RDecls parseTrs(const std::string&) { throw Error("rule-file reader: not built yet"); }

}  // namespace drim
