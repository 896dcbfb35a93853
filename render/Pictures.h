// Texts and pictures of overlaps and critical pairs; mode 0 terminal, 1 TeX, 2 plain.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ConfluenceProof.h"
#include "model/Ansi.h"
#include "model/Types.h"

namespace drim {

std::string centering(const std::string& s);  // s centred on a 76-column line


using TextSink = std::function<void(std::string_view)>;        // receives text piece by piece
// The pictures in picture mode `mode`, coloured as the log mode `log` shows colours.
std::string showCP(int mode, LogMode log, const CP& cp);          // one picture without its join line
// Picture number n of cp with the join line of the forms it shows and a line break.
std::string showCPNumbered(int mode, LogMode log, std::size_t n, const CP& cp, const ShownForms& forms);
std::string showJoin(int mode, LogMode log, const ShownForms& forms);  // join line, no line break
std::string showOVL(int mode, LogMode log, const OVL& o);         // header and the two rules
std::string showPOVL(int mode, LogMode log, const POVL& o);       // header and rules of a parallel overlap
std::string fixed(const std::string& s);                           // header cut to the line width
std::string lastCenter(int a, const std::string& s);              // s right-aligned near the centre
std::string showPos(const Position& p);                            // "e" for the root, else the indices
std::string showRes(LogMode log, bool eq, bool eqE);               // join mark " =OK= ", " =E= " or " =#= "

}  // namespace drim
