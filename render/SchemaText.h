// The texts of the General Schema check's events in each log mode.
#pragma once

#include <string>

#include "model/Ansi.h"
#include "termination/SchemaCheck.h"

namespace drim {

// The message of one event in the log mode m, as one entry of the termination log.
std::string showGSEvent(const GSEvent& e, LogMode m);

}  // namespace drim
