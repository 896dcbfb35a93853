// Constructor text of the core values, written into one output buffer.
#include "model/CtorText.h"

#include <variant>

#include "model/Overloaded.h"

namespace drim {

namespace {

// Rules, declarations, sections and overlap records nest only a few levels
// around their terms, so their text recurses; terms and types use Writer.

// A prefix constructor's parentheses: only as a field of another prefix one.
// Not a destructor's work: appending may run out of memory.
template <class Fields>
void prefixed(std::string& out, int prec, const char* name, Fields fields) {
  // Precedence 11 is where field writes its values, so a RULES nested as a field reads "(RULES
  // [...])", while at 0 it is bare.
  const bool on = prec >= 11;
  if (on) out += '(';
  out += name;
  fields();
  if (on) out += ')';
}

template <class T>
void field(std::string& out, const T& v) {
  // Each field follows one space and is written at 11, so a nested prefix constructor or negative
  // number gets parentheses.
  out += ' ';
  ctorText(out, 11, v);
}

template <class L, class R>
void infix(std::string& out, int prec, int fixity, const L& l, const char* op, const R& r) {
  // Operands are written at fixity + 1, so the same operator nested on either side is
  // parenthesised: a rule (fixity 3) as a rule's operand is at 4 > 3 and gets parentheses, while
  // as the rule of an NRule (fixity 2) it is at 3, which is not above 3, and stays bare.
  const bool paren = prec > fixity;
  if (paren) out += '(';
  ctorText(out, fixity + 1, l);
  out += ' ';
  out += op;
  out += ' ';
  ctorText(out, fixity + 1, r);
  if (paren) out += ')';
}

// Indexed by code point 0..31; writeString puts a backslash before the name.
const char* const kControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",  "b",  "t",  "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Names hold UTF-8 text: a well-formed sequence is one character with its
// code point; a stray byte stands for itself.
unsigned long nextChar(const std::string& s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int len = 0;
  unsigned long cp = 0;
  // Bytes below 0x80 are one character each.
  if (c < 0x80) {
    ++i;
    return c;
  } else if (c >= 0xC2 && c <= 0xDF) {
    // Lead bytes start at C2, so two-byte overlong forms never decode.
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
  } else {
    ++i;
    return c;
  }
  // A sequence cut off by the end of the string leaves its lead byte as a character of its own,
  // and i moves by one only.
  if (i + len > s.size()) {
    ++i;
    return c;
  }
  for (int k = 1; k < len; ++k) {
    // A byte that is not a continuation (10xxxxxx) does the same, and the bytes after the lead are
    // read afresh.
    if ((b(i + k) & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  const bool bad = (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (len == 4 && (cp < 0x10000 || cp > 0x10FFFF));
  // E0 80 80 decodes to 0, an overlong form, so only the byte 0xE0 is given back.
  if (bad) {
    ++i;
    return c;
  }
  // i now points just past the whole sequence.
  i += len;
  return cp;
}


// Terms and types may be nested deeper than the call stack allows, so they
// are written from an explicit stack of pending pieces instead of recursing.
struct Lit { const char* s; };
// Items point into the value being written, which must outlive the run.
struct Str { const std::string* s; };
struct TyI { const TyNode* t; int prec; };
struct TmI { const TmNode* t; int prec; };
struct TermI { const TermNode* t; int prec; };
struct RTmI { const RTmNode* t; int prec; };
template <class T>
struct ListI { const std::vector<T>* xs; };
using Item = std::variant<Lit, Str, TyI, TmI, TermI, RTmI, ListI<Ty>, ListI<Tm>, ListI<Name>>;

// Names and lists ignore the precedence: quotes and brackets never need parentheses.
Item item(const Ty& t, int prec) { return TyI{t.get(), prec}; }
Item item(const Tm& t, int prec) { return TmI{t.get(), prec}; }
Item item(const Term& t, int prec) { return TermI{t.get(), prec}; }
Item item(const RTm& t, int prec) { return RTmI{t.get(), prec}; }
Item item(const Name& s, int) { return Str{&s}; }
template <class T>
Item item(const std::vector<T>& xs, int) { return ListI<T>{&xs}; }

// Declared ahead because Writer writes names with it, while its definition follows.
void writeString(std::string& out, const std::string& s);

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  // The stack is last-in first-out, so each step pushes its pieces in reverse: the closing
  // parenthesis first, the leftmost piece last.
  void run(Item root) {
    stack_.push_back(root);
    while (!stack_.empty()) {
      // Copied before popping, since the step pushes onto the same vector and could invalidate a
      // reference.
      const Item it = stack_.back();
      stack_.pop_back();
      std::visit([this](const auto& x) { step(x); }, it);
    }
  }

 private:
  std::string& out_;
  std::vector<Item> stack_;

  // Name and fields at precedence 11, parenthesised as a field itself.
  template <class... F>
  void prefix(int prec, const char* name, const F&... fields) {
    // The "(" and the name go out at once; the ")" is pushed before the fields, so it pops after
    // all of them.
    const bool paren = prec >= 11;
    if (paren) out_ += '(';
    out_ += name;
    if (paren) stack_.push_back(Lit{")"});
    pushFields(fields...);
  }
  void pushFields() {}
  template <class F, class... Rest>
  void pushFields(const F& f, const Rest&... rest) {
    // The later fields are pushed first, below, so the fields pop left to right, each after its
    // space. For V x at prec 11 the pops give "(V ", then "\"x\"", then ")".
    pushFields(rest...);
    stack_.push_back(item(f, 11));
    stack_.push_back(Lit{" "});
  }

  template <class L, class R>
  void infix(int prec, int fixity, const L& l, const char* op, const R& r) {
    // Same layout as the recursive infix, pushed in reverse: right operand, operator, left
    // operand. The operator strings carry their own spaces.
    const bool paren = prec > fixity;
    if (paren) out_ += '(';
    if (paren) stack_.push_back(Lit{")"});
    stack_.push_back(item(r, fixity + 1));
    stack_.push_back(Lit{op});
    stack_.push_back(item(l, fixity + 1));
  }

  void step(const Lit& l) { out_ += l.s; }
  void step(const Str& s) { writeString(out_, *s.s); }
  template <class T>
  void step(const ListI<T>& l) {
    // Elements are pushed from the last so that the first pops first. Commas go only between
    // elements, so an empty list gives "[]".
    out_ += '[';
    stack_.push_back(Lit{"]"});
    for (size_t i = l.xs->size(); i-- > 0;) {
      stack_.push_back(item((*l.xs)[i], 0));
      if (i > 0) stack_.push_back(Lit{","});
    }
  }
  void step(const TyI& i) {
    // An arrow as an operand of another arrow is at 6 > 5, so it gets parentheses.
    std::visit(overloaded{
                   [&](const TyB& b) { prefix(i.prec, "B", b.name); },
                   [&](const TyArrow& a) { infix(i.prec, 5, a.args, " :-> ", a.result); },
                   [&](const TyCon& c) { infix(i.prec, 9, c.con, " :<< ", c.args); },
                   [&](const TyUnknown&) { out_ += "Unknown"; },
               },
               i.t->v);
  }
  void step(const TmI& i) {
    // FLEX is a prefix constructor with two fields, left then right.
    std::visit(overloaded{
                   [&](const TmV& v) { prefix(i.prec, "V", v.name); },
                   [&](const TmFun& f) { infix(i.prec, 4, f.f, " :< ", f.args); },
                   [&](const TmAbs& a) { infix(i.prec, 8, a.x, " :. ", a.body); },
                   [&](const TmMeta& m) { infix(i.prec, 9, m.m, " :$ ", m.args); },
                   [&](const TmFlex& f) { prefix(i.prec, "FLEX", f.left, f.right); },
               },
               i.t->v);
  }
  void step(const TermI& i) {
    std::visit(overloaded{
                   [&](const TermW& w) { prefix(i.prec, "W", w.name); },
                   [&](const TermO& o) { prefix(i.prec, "O", o.name); },
                   [&](const TermC& c) { prefix(i.prec, "C", c.name); },
                   [&](const TermApp& a) { infix(i.prec, 9, a.fun, " :@ ", a.arg); },
                   [&](const TermAbs& a) { infix(i.prec, 8, a.x, " :.: ", a.body); },
                   [&](const TermPair& q) { infix(i.prec, 9, q.left, " :#: ", q.right); },
                   [&](const TermEnd&) { out_ += "End"; },
               },
               i.t->v);
  }
  void step(const RTmI& i) {
    std::visit(overloaded{
                   [&](const RID& x) { prefix(i.prec, "RID", x.name); },
                   [&](const RV& x) { prefix(i.prec, "RV", x.name); },
                   [&](const RApp& a) { infix(i.prec, 9, a.fun, " :@: ", a.arg); },
                   [&](const RLam& l) { infix(i.prec, 8, l.xs, " :.. ", l.body); },
                   [&](const RSeq& q) { infix(i.prec, 8, q.head, " :#:: ", q.rest); },
                   [&](const REnd&) { out_ += "REnd"; },
               },
               i.t->v);
  }
};

}  // namespace

// The precedence is ignored, since a quoted string never needs parentheses.
void ctorText(std::string& out, int, const std::string& s) { writeString(out, s); }

namespace {

void writeString(std::string& out, const std::string& s) {
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    // nextChar escapes a multi-byte name as one code point: "é" (C3 A9) becomes \233.
    const unsigned long c = nextChar(s, i);
    // Checked with i already past the current character, so this looks at the one that follows it.
    const bool nextIsDigit = i < s.size() && s[i] >= '0' && s[i] <= '9';
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c >= ' ' && c <= '~') {
      out += static_cast<char>(c);
    } else if (c < ' ') {
      out += '\\';
      // c is below 32 here, so the index stays within the table.
      out += kControlNames[c];
      // "\SO" then "H" would read back as "\SOH".
      if (c == 14 && i < s.size() && s[i] == 'H') out += "\\&";
    } else if (c == 127) {
      out += "\\DEL";
    } else {
      // Other code points, including stray bytes 128..255, become decimal escapes; "\233" before
      // "1" is written "\233\&1".
      out += '\\';
      out += std::to_string(c);
      // A digit right after a decimal escape would join it.
      if (nextIsDigit) out += "\\&";
    }
  }
  out += '"';
}

}  // namespace

void ctorText(std::string& out, int prec, int n) {
  // Negative numbers get parentheses from precedence 7 up, so -3 as a field gives "(-3)"; at 0..6,
  // and for non-negatives, the number stays bare.
  const bool paren = n < 0 && prec >= 7;
  if (paren) out += '(';
  out += std::to_string(n);
  if (paren) out += ')';
}

// Types, terms and rule terms each go through a fresh Writer, so their nesting is limited by
// memory rather than by the call stack.
void ctorText(std::string& out, int prec, const Ty& t) { Writer(out).run(item(t, prec)); }

void ctorText(std::string& out, int prec, const Tm& t) { Writer(out).run(item(t, prec)); }

void ctorText(std::string& out, int prec, const Term& t) { Writer(out).run(item(t, prec)); }

// Rules and the other small records recurse through the helpers above, and their operands come
// back through these overloads.
void ctorText(std::string& out, int prec, const Rule& r) { infix(out, prec, 3, r.lhs, ":=>", r.rhs); }

void ctorText(std::string& out, int prec, const NRule& r) { infix(out, prec, 2, r.label, ":!", r.rule); }

void ctorText(std::string& out, int prec, const Decl& d) { infix(out, prec, 2, d.name, ":::", d.type); }

void ctorText(std::string& out, int prec, const RTm& t) { Writer(out).run(item(t, prec)); }

void ctorText(std::string& out, int prec, const RRule& r) { infix(out, prec, 3, r.lhs, ":=>:", r.rhs); }

// Each declaration kind is a prefix constructor with one list field: "RULES [...]" at 0, "(RULES
// [...])" as a field.
void ctorText(std::string& out, int prec, const RDecl& d) {
  std::visit(overloaded{
                 [&](const RFun& f) { prefixed(out, prec, "FUN", [&] { field(out, f.decls); }); },
                 [&](const RVar& v) { prefixed(out, prec, "VAR", [&] { field(out, v.decls); }); },
                 [&](const RRules& r) { prefixed(out, prec, "RULES", [&] { field(out, r.rules); }); },
                 [&](const RComment& c) { prefixed(out, prec, "COMMENT", [&] { field(out, c.text); }); },
             },
             d);
}

// The nullary constructors never take parentheses, so the precedence is ignored.
void ctorText(std::string& out, int, Result r) {
  out += r == Result::YES ? "YES" : r == Result::NO ? "NO" : "MAYBE";
}

void ctorText(std::string& out, int, TBool b) {
  out += b == TBool::TTrue ? "TTrue" : b == TBool::TFalse ? "TFalse" : "TUnknown";
}

// Four fields, each written at 11 after a space, inside parentheses when the record is itself a
// field.
void ctorText(std::string& out, int prec, const POVL& o) {
  prefixed(out, prec, "POVL", [&] {
    field(out, o.outer);
    field(out, o.inners);
    field(out, o.unifier);
    field(out, o.flex);
  });
}

void ctorText(std::string& out, int prec, const PCP& c) {
  prefixed(out, prec, "PCP", [&] {
    field(out, c.povl);
    field(out, c.outerReduct);
    field(out, c.peak);
    field(out, c.innerReduct);
  });
}

}  // namespace drim
