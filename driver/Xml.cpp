// Stand-in until this part lands: ends the run with a clear error.
#include "driver/Xml.h"
#include "model/Types.h"

namespace drim {

std::string afsmtoXML(const std::string&) { throw Error("XML conversion: not built yet"); }
std::string loadXMLasTRSstr(const std::string&) { throw Error("XML conversion: not built yet"); }

}  // namespace drim
