// The quoted text of a string in constructor-text form, for token texts.
#pragma once

#include <string>

namespace drim {

// Appends s between double quotes with the escapes of the constructor text.
void appendQuoted(std::string& out, const std::string& s);

}  // namespace drim
