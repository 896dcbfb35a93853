// The checks that make a rule file's sections the system that was written:
// names that the renamings would merge, names declared twice, undeclared
// names applied to arguments, and ill-typed rules. Each refusal is an Error
// whose message names the file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Types.h"

namespace drim {

// Two names that become one after the renamings (variables upper-cased,
// "!", "*", "+", "/" made words), or one name declared with two types or
// as both a symbol and a variable: refused. Gives the names used without
// arguments that no FUN section declares, read as constants: the first use
// of each, with its rule's number (rules numbered on across sections).
// text: the file's text, for the names as written; none when the sections'
// names are the ones to compare (a converted XML problem, whose symbols the
// conversion has renamed in part).
std::vector<std::pair<size_t, Name>> checkNames(const RDecls& ds, const std::string* text, const std::string& file);

// The first name applied to arguments that no FUN section declares, with
// the number of its rule (rules numbered on across sections).
std::optional<std::pair<size_t, Name>> undeclaredApplied(const RDecls& ds);
// The refusal of an undeclared name applied to arguments: the message of an
// undeclared symbol at a side's root.
std::string undeclaredMessage(const Name& name);
// The warning for a name taken as a constant.
std::string constantWarning(const Name& name);

// A rule that is not typed by the declarations: its number and the message.
struct IllTypedRule {
  size_t rule;
  std::string message;
};
// The first rule that is not typed by the declarations (symbols and
// variables applied to arguments of their types, binders typed by their
// place, both sides of one type). vars: the VAR sections' declarations.
std::optional<IllTypedRule> illTyped(const NRules& rules, const Sig& sig, const Sig& vars);

}  // namespace drim
