// Parsers of the native notation (meta-terms, rules, declarations, types) and
// further entry points into the rule-file grammar.
#pragma once

#include <string>
#include <vector>

#include "model/Types.h"

namespace drim {

// A meta-term: x variable, f(ts) symbol, M[ts] meta-variable, x . t, infix operators.
Tm parseTm(const std::string& text);
// Another name of parseTm.
inline Tm parse(const std::string& text) { return parseTm(text); }
// A type of the rule-file grammar, after the bracket filter.
Ty parseTy(const std::string& text);
// Another name of parseTy.
inline Ty paTy(const std::string& text) { return parseTy(text); }
// One declaration "name : type"; an arrow in brackets must be "--->".
Decl parseDecl(const std::string& text);
// Declarations separated by ";" or line breaks.
Sig parseDecls(const std::string& text);
// A rule "s => t" or "s = t".
Rule parseRule(const std::string& text);
// Another name of parseRule.
inline Rule mkrule(const std::string& text) { return parseRule(text); }
// A rule with an optional label "(label)" in front; the label is "" without one.
NRule parseNRule(const std::string& text);
// Labelled rules separated by ";" or line breaks.
NRules parseNRules(const std::string& text);
// One raw term of the rule-file grammar, with the symbol words replaced.
RTm parseTrsTerm(const std::string& text);
// A comma-separated raw rule list of the rule-file grammar.
std::vector<RRule> parseTrsRules(const std::string& text);
// A whole rule file like parseTrs, but without the cut at "(COMMENT".
RDecls parsePTrs(const std::string& text);

}  // namespace drim
