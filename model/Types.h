// Core values shared by every subsystem: types, meta-terms, lambda-terms,
// rules, declarations, the reader's raw terms and sections, answers,
// overlaps and critical pairs. All values are immutable and shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace drim {

// The one exception type that ends the run; main prints "PROG: " + what().
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An error of the reader, with the line that shows where it stopped
// ("FILE:LINE:COLUMN: what"; empty when the text read is no file).
struct ReadError : Error {
  ReadError(const std::string& message, std::string where) : Error(message), where(std::move(where)) {}
  std::string where;
};

// An error about one rule of the file: rule is its number among the rules
// read (1, 2, ...), 0 when it is not one of them. main adds the line that
// shows the rule as written.
struct RuleError : Error {
  RuleError(const std::string& message, size_t rule) : Error(message), rule(rule) {}
  size_t rule;
};

// Internal invariant: a broken one ends the run like any other error.
#define DRIM_ASSERT(cond, msg)                          \
  do {                                                  \
    if (!(cond)) throw ::drim::Error(std::string(msg)); \
  } while (0)

using Name = std::string;
using Position = std::vector<int>;  // 1-based child indices from the root

// Shared immutable handle with structural equality (shared_ptr's own ==
// compares addresses, which is never what the algorithms mean). Equal
// addresses are equal values; the nodes' == walks without recursing.
template <class Node>
class Ref {
 public:
  Ref() = default;
  explicit Ref(std::shared_ptr<const Node> p) : p_(std::move(p)) {}
  const Node& operator*() const { return *p_; }
  const Node* operator->() const { return p_.get(); }
  const Node* get() const { return p_.get(); }
  explicit operator bool() const { return static_cast<bool>(p_); }
  // Whether some other handle holds the node too: only such a node can be
  // met twice in one walk from a root.
  bool shared() const { return p_.use_count() > 1; }
  // Gives up this handle's share; only node destructors use it.
  std::shared_ptr<const Node> release() { return std::move(p_); }
  friend bool operator==(const Ref& a, const Ref& b) {
    return a.p_ == b.p_ || (a.p_ && b.p_ && *a.p_ == *b.p_);
  }

 private:
  std::shared_ptr<const Node> p_;
};

// ---------------------------------------------------------------------------
// Ty = B name | [Ty] :-> Ty | name :<< [Ty] | Unknown
struct TyNode;
using Ty = Ref<TyNode>;
using Tys = std::vector<Ty>;
struct TyB { Name name; bool operator==(const TyB&) const = default; };
struct TyArrow { Tys args; Ty result; bool operator==(const TyArrow&) const = default; };
struct TyCon { Name con; Tys args; bool operator==(const TyCon&) const = default; };
struct TyUnknown { bool operator==(const TyUnknown&) const = default; };
struct TyNode {
  std::variant<TyB, TyArrow, TyCon, TyUnknown> v;
  template <class A>
  explicit TyNode(A&& alt) : v(std::forward<A>(alt)) {}
  bool operator==(const TyNode& o) const;
  ~TyNode();  // iterative: freeing a deep term must not overflow the stack
};
Ty mkB(Name b);
Ty mkArrow(Tys args, Ty result);  // args :-> result
Ty mkTyCon(Name c, Tys args);     // c :<< args
Ty mkUnknown();

// ---------------------------------------------------------------------------
// Tm = V name | name :< [Tm] | name :. Tm | name :$ [Tm] | FLEX Tm Tm
struct TmNode;
using Tm = Ref<TmNode>;
using Tms = std::vector<Tm>;
struct TmV { Name name; bool operator==(const TmV&) const = default; };
struct TmFun { Name f; Tms args; bool operator==(const TmFun&) const = default; };      // f :< args
struct TmAbs { Name x; Tm body; bool operator==(const TmAbs&) const = default; };       // x :. body
struct TmMeta { Name m; Tms args; bool operator==(const TmMeta&) const = default; };    // m :$ args
struct TmFlex { Tm left, right; bool operator==(const TmFlex&) const = default; };      // FLEX l r
struct TmNode {
  std::variant<TmV, TmFun, TmAbs, TmMeta, TmFlex> v;
  // Cached at construction, so that walks can pass over subterms that hold
  // nothing for them: which constructors occur in the term, and its nesting
  // (1 for a leaf, one more per argument or body level).
  // kStar: a function symbol whose name begins with '*'. kMarked: a
  // meta-variable whose name ends in '%', the mark of a rule renamed for a search.
  enum Occurs : unsigned char { kVar = 1, kMeta = 2, kAbs = 4, kFlex = 8, kStar = 16, kMarked = 32 };
  unsigned char occurs = 0;
  int height = 1;
  // A hash of the tree (kinds, names, argument counts, children): equal
  // terms have equal hashes.
  std::uint64_t shape = 0;
  template <class A>
  explicit TmNode(A&& alt) : v(std::forward<A>(alt)) { cache(); }
  bool operator==(const TmNode& o) const;
  ~TmNode();  // iterative: freeing a deep term must not overflow the stack

 private:
  void cache();
};
Tm mkV(Name x);
Tm mkFun(Name f, Tms args);
Tm mkAbs(Name x, Tm body);
Tm mkMeta(Name m, Tms args);
Tm mkFlex(Tm l, Tm r);

// ---------------------------------------------------------------------------
// Term = W name | O name | C name | Term :@ Term | name :.: Term
//      | Term :#: Term | End
struct TermNode;
using Term = Ref<TermNode>;
using Terms = std::vector<Term>;
struct TermW { Name name; bool operator==(const TermW&) const = default; };
struct TermO { Name name; bool operator==(const TermO&) const = default; };
struct TermC { Name name; bool operator==(const TermC&) const = default; };
struct TermApp { Term fun, arg; bool operator==(const TermApp&) const = default; };     // s :@ t
struct TermAbs { Name x; Term body; bool operator==(const TermAbs&) const = default; }; // x :.: t
struct TermPair { Term left, right; bool operator==(const TermPair&) const = default; };// s :#: t
struct TermEnd { bool operator==(const TermEnd&) const = default; };
struct TermNode {
  std::variant<TermW, TermO, TermC, TermApp, TermAbs, TermPair, TermEnd> v;
  // Cached at construction, so that a search for a name can pass over a
  // subterm without it: one bit (nameBit) per name of the object variables
  // (bound or free), of the meta-variables, and of every variable and binder;
  // and whether a postponed pair or End is below, which such searches refuse.
  std::uint64_t oNames = 0, wNames = 0, allNames = 0;
  bool pairs = false;
  int height = 1;  // 1 for a leaf, one more per level of application or binder
  template <class A>
  explicit TermNode(A&& alt) : v(std::forward<A>(alt)) { cache(); }
  bool operator==(const TermNode& o) const;
  ~TermNode();  // iterative: freeing a deep term must not overflow the stack

 private:
  void cache();
};
// The bit of a name in TermNode's masks.
std::uint64_t nameBit(const Name& x);
Term mkW(Name m);
Term mkO(Name x);
Term mkC(Name c);
Term mkApp(Term s, Term t);
Term mkLam(Name x, Term body);
Term mkPair(Term l, Term r);
Term mkEnd();

// ---------------------------------------------------------------------------
// Rule = Tm :=> Tm
struct Rule {
  Tm lhs, rhs;
  bool operator==(const Rule&) const = default;
};
using Rules = std::vector<Rule>;

// NRule = label :! Rule
struct NRule {
  Name label;
  Rule rule;
  bool operator==(const NRule&) const = default;
};
using NRules = std::vector<NRule>;

// Decl = name ::: Ty; a signature is searched front to back.
struct Decl {
  Name name;
  Ty type;
  bool operator==(const Decl&) const = default;
};
using Sig = std::vector<Decl>;

// ---------------------------------------------------------------------------
// RTm = RID name | RV name | RTm :@: RTm | [name] :.. RTm | RTm :#:: RTm | REnd
struct RTmNode;
using RTm = Ref<RTmNode>;
struct RID { Name name; bool operator==(const RID&) const = default; };
struct RV { Name name; bool operator==(const RV&) const = default; };
struct RApp { RTm fun, arg; bool operator==(const RApp&) const = default; };            // :@:
struct RLam { std::vector<Name> xs; RTm body; bool operator==(const RLam&) const = default; }; // :..
struct RSeq { RTm head, rest; bool operator==(const RSeq&) const = default; };          // :#::
struct REnd { bool operator==(const REnd&) const = default; };
struct RTmNode {
  std::variant<RID, RV, RApp, RLam, RSeq, REnd> v;
  template <class A>
  explicit RTmNode(A&& alt) : v(std::forward<A>(alt)) {}
  bool operator==(const RTmNode& o) const;
  ~RTmNode();  // iterative: freeing a deep term must not overflow the stack
};
RTm mkRID(Name x);
RTm mkRV(Name x);
RTm mkRApp(RTm s, RTm t);
RTm mkRLam(std::vector<Name> xs, RTm body);
RTm mkRSeq(RTm head, RTm rest);
RTm mkREnd();

// Where a rule stands in the text it was read from: byte offsets of its
// first character and just past its last; both 0 for a rule made in code.
struct SourceSpan {
  uint32_t begin = 0, end = 0;
  bool operator==(const SourceSpan&) const = default;
};

// RRule = RTm :=>: RTm; where it was written is not part of the value.
struct RRule {
  RTm lhs, rhs;
  SourceSpan at{};
  bool operator==(const RRule& o) const { return lhs == o.lhs && rhs == o.rhs; }
};

// RDecl = FUN [Decl] | VAR [Decl] | RULES [RRule] | COMMENT string
struct RFun { Sig decls; bool operator==(const RFun&) const = default; };
struct RVar { Sig decls; bool operator==(const RVar&) const = default; };
struct RRules { std::vector<RRule> rules; bool operator==(const RRules&) const = default; };
struct RComment { std::string text; bool operator==(const RComment&) const = default; };
using RDecl = std::variant<RFun, RVar, RRules, RComment>;
using RDecls = std::vector<RDecl>;

// ---------------------------------------------------------------------------
enum class Result { YES, NO, MAYBE };
enum class TBool { TTrue, TFalse, TUnknown };

// Substitutions: (name, term) pairs searched front to back. A failure is the
// pair named "FAIL" whose term carries the message.
using MSubst = std::vector<std::pair<Name, Tm>>;    // over meta-terms
using LSubst = std::vector<std::pair<Name, Term>>;  // over lambda-terms
using TmPairs = std::vector<std::pair<Tm, Tm>>;

// OVL outer inner position unifier flexpairs, and the binders above the
// position, which the inner rule's label shows when printed
struct OVL {
  NRule outer, inner;
  Position pos;
  MSubst unifier;
  TmPairs flex;
  std::vector<Name> binders = {};
  bool operator==(const OVL&) const = default;
};

// POVL outer [(inner, position)] unifier flexpairs
struct POVL {
  NRule outer;
  std::vector<std::pair<NRule, Position>> inners;
  MSubst unifier;
  TmPairs flex;
  bool operator==(const POVL&) const = default;
};

// CP overlap (outerLabel, outerReduct) peak (innerLabel, innerReduct)
struct CP {
  OVL ovl;
  std::pair<Name, Tm> outerReduct;
  Tm peak;
  std::pair<Name, Tm> innerReduct;
  bool operator==(const CP&) const = default;
};

// PCP povl (outerLabel, reduct) peak ([innerLabel], reduct)
struct PCP {
  POVL povl;
  std::pair<Name, Tm> outerReduct;
  Tm peak;
  std::pair<std::vector<Name>, Tm> innerReduct;
  bool operator==(const PCP&) const = default;
};

// swap: l :! (a :=> b) becomes (l ++ "r") :! (b :=> a).
NRule swap(const NRule& r);
NRules swap(const NRules& rs);

}  // namespace drim
