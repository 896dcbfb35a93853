// Texts and pictures of overlaps and critical pairs; mode 0 terminal, 1 TeX, 2 plain.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Types.h"

namespace drim {

using NormalForms = std::pair<std::optional<Tm>, std::optional<Tm>>;  // absent: normalisation abandoned

std::string showCPsE(int mode, const NRules& rules, const NRules& axioms,
                     const std::vector<CP>& cps);                   // numbered pictures with join lines
std::string showCP(int mode, const CP& cp);                         // one picture without its join line
std::string showJoin(int mode, const NormalForms& nfs, const NRules& axioms,
                     const TmPairs& flex);                          // join line, no line break
std::string showOVL(int mode, const OVL& o);                        // header and the two rules
std::string showPOVL(int mode, const POVL& o);                      // header and rules of a parallel overlap
std::string fixed(const std::string& s);                             // header cut to the line width
std::string lastCenter(int a, const std::string& s);                // s right-aligned near the centre
std::string showPos(const Position& p);                              // "e" for the root, else the indices
std::string ovlText(const OVL& o);                                   // text form: showOVL in mode 0
std::string cpText(const CP& c);                                     // text form: showCP in mode 0
std::string ovlsText(const std::vector<OVL>& os);                    // "[" texts separated by "," "]"
std::string cpsText(const std::vector<CP>& cs);                      // "[" texts separated by "," "]"

}  // namespace drim
