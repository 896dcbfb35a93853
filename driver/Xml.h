// XML problems: conversion to rule-file text and from AFSM text.
#pragma once

#include <string>

namespace drim {

// The converter's XML text of the AFSM file at path.
std::string afsmtoXML(const std::string& path);
// Rule-file text of the XML problem at path.
std::string loadXMLasTRSstr(const std::string& path);

}  // namespace drim
