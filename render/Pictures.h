// Texts and pictures of overlaps and critical pairs; mode 0 terminal, 1 TeX, 2 plain.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Normalise.h"
#include "model/Types.h"

namespace drim {

class RuleSet;

std::string centering(const std::string& s);  // s centred on a 76-column line


std::string showCPsE(NameSupply& ns, int mode, const NRules& rules, const NRules& axioms,
                     const std::vector<CP>& cps);                   // numbered pictures with join lines
std::string showCPsEUnder(NameSupply& ns, int mode, const RuleSet& rules, const NRules& axioms,
                     const std::vector<CP>& cps);                   // the same under the active rules of a set
// The pictures of showCPsEUnder handed to out one by one as they are made;
// forms (when given, one per pair) are the normal forms that the verdict found.
using TextSink = std::function<void(std::string_view)>;
void writeCPsEUnder(NameSupply& ns, int mode, const RuleSet& rules, const NRules& axioms, const std::vector<CP>& cps,
                    const std::vector<PairForms>* forms, const TextSink& out);
std::string showCP(int mode, const CP& cp);                         // one picture without its join line
// Picture number n of cp with the join line of the normal forms nfs and a line break.
std::string showCPNumbered(NameSupply& ns, int mode, std::size_t n, const CP& cp, const NormalForms& nfs,
                           const NRules& axioms);
// The normal forms a picture shows when it finds them itself: the outer
// reduct's first, the inner reduct's only when the outer one was reached.
NormalForms pictureForms(NameSupply& ns, const CP& cp, const RuleSet& rules);
std::string showJoin(NameSupply& ns, int mode, const NormalForms& nfs, const NRules& axioms,
                     const TmPairs& flex);                          // join line, no line break
std::string showOVL(int mode, const OVL& o);                        // header and the two rules
std::string showPOVL(int mode, const POVL& o);                      // header and rules of a parallel overlap
std::string fixed(const std::string& s);                             // header cut to the line width
std::string lastCenter(int a, const std::string& s);                // s right-aligned near the centre
std::string showPos(const Position& p);                              // "e" for the root, else the indices
std::string showRes(bool eq, bool eqE);                              // join mark " =OK= ", " =E= " or " =#= "
// Text forms, joining the constructor-text overloads: the pictures in mode 0 at every precedence.
void ctorText(std::string& out, int prec, const OVL& o);
void ctorText(std::string& out, int prec, const CP& c);

}  // namespace drim
