// Higher-order semantic labelling: the labelled symbols, the key arguments
// and the key and labelled rules of the attempt.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "model/Types.h"
#include "model/Utils.h"

namespace drim {

// The walk of sea: the rebuilt term and the arguments of the latest occurrence.
struct SeaResult {
  Tm term;
  std::optional<Tms> latest;  // absent when the symbol does not occur
};

// search: the labelled term; the key argument is computed (and may fail) when asked for.
struct SearchResult {
  Tm term;
  std::optional<Tms> latest;
  Tm key() const;  // xxHSLpi "sea" of the latest arguments, or BOT
};

Name labelling(const Name& f);  // f followed by "%"
bool funHeaded(const Tm& t);    // a function symbol applied (any number of arguments)
// The first function-headed term, or V "bot"; an empty list ends the run.
Tm xxHSLpi(const std::string& caller, const Tms& ts);
Tm xxFirstArg(const Tm& t);     // xxHSLpi of f(ts)'s arguments; other terms end the run
Name pickName(const Tm& t);     // the name of the term's head
SeaResult sea(const Name& f, const Tm& t);       // every outermost f(ts) labelled
SearchResult search(const Name& f, const Tm& t);  // sea with its key argument
// (key rule, labelled rule, declaration of the labelled symbol); traces "\nKey rule=".
std::tuple<NRule, NRule, Decl> pickKeyPair(const Name& label, const NRules& rs, const Sig& sig);
Names funSyms(const NRules& rs);  // distinct function symbols of the rules, in order

}  // namespace drim
