// What the generated parser works with: its token input, the values of its
// non-terminals with their nesting depth, and the builders of those values.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "model/Types.h"
#include "reader/Trans.h"

namespace drim {
class ReadSource;
}

namespace drim::grammar {

// The start symbols; each is announced to the parser by its own start token.
// Trs, RTm and RRules read the rule-file language, the others the native one.
enum class Start { Trs, RTm, RRules, Tm, Ty, Decl, Decls, Rule, NRule, NRules };

// The value of whichever start symbol was parsed.
using Value = std::variant<std::monostate, RDecls, RTm, std::vector<RRule>, Tm, Ty, Decl, Sig,
                           Rule, NRule, NRules>;

// One node per raw term value: a large file repeats its identifiers and
// whole subterms in every rule. Open addressing by a hash of the node's
// name and the addresses of its children, which are the table's already.
class RTmTable {
 public:
  RTm id(Name x);
  RTm app(const RTm& s, const RTm& t);
  RTm seq(const RTm& head, const RTm& rest);
  RTm end();

 private:
  struct Slot {
    std::uint64_t hash = 0;
    RTm t;
  };
  template <class Same, class Make>
  RTm find(std::uint64_t hash, Same same, Make make);
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// The parser's input: the start token, then the tokens of the source. The
// last token handed out is kept, since a syntax error is reported from it.
struct Input {
  Input(Start s, TokenSource& src) : start(s), source(src) {}
  Start start;
  TokenSource& source;
  bool startSent = false;
  std::optional<Token> last;  // none: the end of the tokens
  SourceSpan lastAt;          // where the last token stands (the end of the text after it)
  int open = 0;               // brackets opened and not yet closed
  // The section being read (its keyword, none between sections) and the
  // brackets open just inside it.
  std::optional<Tok> section;
  int sectionOpen = 0;
  bool square = false;  // inside square brackets
  // What the state where a syntax error was found would have taken.
  std::vector<Tok> expected;
  bool expectsEnd = false;
  Value result;
  // One node per base type name: a large signature repeats a few base types.
  Ty base(std::string b);
  std::unordered_map<std::string, Ty> bases;
  // One node per arrow of the same argument and result nodes, by their addresses.
  Ty arrowOf(Tys args, const Ty& result);
  std::unordered_map<std::string, Ty> arrows;
  RTmTable terms;
};

// Parses the source from the given start symbol; a syntax error ends the run,
// showing the place in the file as written when the source is given.
Value runGrammar(Start start, TokenSource& src, const ReadSource* source = nullptr);

// A term or type with the depth of its value, so that nesting is bounded
// while it is built (deep values would overflow the stack later on).
struct PTm { RTm t; int d = 0; };
struct PTy { Ty t; int d = 0; };
struct PTys { Tys v; int d = 0; };  // in reverse order
struct PMTm { Tm t; int d = 0; };    // a meta-term of the native syntax
struct PMTms { Tms v; int d = 0; };  // in reverse order

// Ends the run when a value gets deeper than the reader allows.
int checkDepth(int d);

template <class T>
std::vector<T> reversed(std::vector<T> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

PTm lam(std::vector<Name> xs, const PTm& body);
PTm app(RTmTable& in, const PTm& s, const PTm& t);
PTm seq(RTmTable& in, const PTm& head, const PTm& rest);
PTys cons(PTy t, PTys ts);
PTy tyCon(std::string c, PTys args);
PTy arrow(Input& in, PTys args, const PTy& result);

// Builders of the native meta-terms.
PMTm var(Name x);
PMTm fun(Name f, PMTms args);                    // args in reverse order
PMTm meta(Name m, PMTms args);                   // args in reverse order
PMTm op(Name f, const std::vector<PMTm>& args);  // an operator's term, args in order
PMTm abs(Name x, const PMTm& body);
PMTms cons(PMTm t, PMTms ts);

}  // namespace drim::grammar
