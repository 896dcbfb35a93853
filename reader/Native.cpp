// Parsers of the native notation and the further entry points of the grammar.
#include "reader/Native.h"

#include "reader/GrammarInput.h"
#include "reader/Lexer.h"
#include "reader/Parser.h"
#include "reader/Trans.h"

namespace drim {

namespace {

using grammar::Start;

// The native notation sees every token the scanner gives, line breaks included.
template <class T>
T scanned(Start start, const std::string& text) {
  Lexer lexer(text);
  LexerSource src(lexer);
  return std::get<T>(grammar::runGrammar(start, src));
}

// The rule-file path without its comment cut: words replaced, bracket filter.
template <class T>
T filtered(Start start, const std::string& text, bool replace) {
  const std::string prepared = replace ? replaceSym(text) : text;
  Lexer lexer(prepared);
  LexerSource src(lexer);
  TransSource trans(src);
  return std::get<T>(grammar::runGrammar(start, trans));
}

}  // namespace

Tm parseTm(const std::string& text) { return scanned<Tm>(Start::Tm, text); }
Ty parseTy(const std::string& text) { return filtered<Ty>(Start::Ty, text, false); }
Decl parseDecl(const std::string& text) { return scanned<Decl>(Start::Decl, text); }
Sig parseDecls(const std::string& text) { return scanned<Sig>(Start::Decls, text); }
Rule parseRule(const std::string& text) { return scanned<Rule>(Start::Rule, text); }
NRule parseNRule(const std::string& text) { return scanned<NRule>(Start::NRule, text); }
NRules parseNRules(const std::string& text) { return scanned<NRules>(Start::NRules, text); }

RTm parseTrsTerm(const std::string& text) { return filtered<RTm>(Start::RTm, text, true); }
std::vector<RRule> parseTrsRules(const std::string& text) {
  return filtered<std::vector<RRule>>(Start::RRules, text, true);
}
RDecls parsePTrs(const std::string& text) { return filtered<RDecls>(Start::Trs, text, true); }

}  // namespace drim
