// The checks that make a rule file's sections the system that was written:
// names that the renamings would merge, names declared twice, undeclared
// names applied to arguments, and ill-typed rules. Each refusal is an Error
// whose message names the file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Types.h"

namespace drim {

// Two names that become one after the renamings (variables upper-cased,
// "!", "*", "+", "/" made words), or one name declared with two types or
// as both a symbol and a variable: refused. text: the file's text, for the
// names as written; none when the sections' names are the ones to compare
// (a converted XML problem, whose symbols the conversion has renamed in part).
void refuseMergedNames(const RDecls& ds, const std::string* text, const std::string& file);

// What the rules use without a declaration.
struct Undeclared {
  std::optional<std::pair<size_t, Name>> applied;  // the first name applied to arguments, by rule number
  std::vector<std::pair<size_t, Name>> constants;  // the names read as constants, first use of each
};
Undeclared undeclaredNames(const RDecls& ds);
// The refusal of a name applied to arguments that no section declares: the
// message of an undeclared symbol at a side's root, and the line naming the place.
std::pair<std::string, std::string> undeclaredMessage(const std::string& file, size_t rule, const Name& name);
// The warning line for a name taken as a constant.
std::string constantWarning(const std::string& file, size_t rule, const Name& name);

// The first rule that is not typed by the declarations (symbols and
// variables applied to arguments of their types, binders typed by their
// place, both sides of one type): its message, naming the rule.
// vars: the VAR sections' declarations as written.
std::optional<std::string> illTyped(const NRules& rules, const Sig& sig, const Sig& vars);

}  // namespace drim
