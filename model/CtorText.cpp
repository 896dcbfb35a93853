// Constructor text of the core values, written into one output buffer.
#include "model/CtorText.h"

#include <variant>

namespace drim {

namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A prefix constructor's parentheses: only as a field of another prefix one.
struct PrefixParen {
  std::string& out;
  bool on;
  PrefixParen(std::string& o, int prec, const char* name) : out(o), on(prec >= 11) {
    if (on) out += '(';
    out += name;
  }
  ~PrefixParen() {
    if (on) out += ')';
  }
};

template <class T>
void field(std::string& out, const T& v) {
  out += ' ';
  ctorText(out, 11, v);
}

template <class L, class R>
void infix(std::string& out, int prec, int fixity, const L& l, const char* op, const R& r) {
  const bool paren = prec > fixity;
  if (paren) out += '(';
  ctorText(out, fixity + 1, l);
  out += ' ';
  out += op;
  out += ' ';
  ctorText(out, fixity + 1, r);
  if (paren) out += ')';
}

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
  if (c < 0x80) {
    ++i;
    return c;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
  } else {
    ++i;
    return c;
  }
  if (i + len > s.size()) {
    ++i;
    return c;
  }
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  const bool bad = (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (len == 4 && (cp < 0x10000 || cp > 0x10FFFF));
  if (bad) {
    ++i;
    return c;
  }
  i += len;
  return cp;
}

}  // namespace

void ctorText(std::string& out, int, const std::string& s) {
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    const unsigned long c = nextChar(s, i);
    const bool nextIsDigit = i < s.size() && s[i] >= '0' && s[i] <= '9';
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c >= ' ' && c <= '~') {
      out += static_cast<char>(c);
    } else if (c < ' ') {
      out += '\\';
      out += kControlNames[c];
      // "\SO" then "H" would read back as "\SOH".
      if (c == 14 && i < s.size() && s[i] == 'H') out += "\\&";
    } else if (c == 127) {
      out += "\\DEL";
    } else {
      out += '\\';
      out += std::to_string(c);
      // A digit right after a decimal escape would join it.
      if (nextIsDigit) out += "\\&";
    }
  }
  out += '"';
}

void ctorText(std::string& out, int prec, int n) {
  const bool paren = n < 0 && prec >= 7;
  if (paren) out += '(';
  out += std::to_string(n);
  if (paren) out += ')';
}

void ctorText(std::string& out, int prec, const Ty& t) {
  std::visit(Overloaded{
                 [&](const TyB& b) { PrefixParen p(out, prec, "B"); field(out, b.name); },
                 [&](const TyArrow& a) { infix(out, prec, 5, a.args, ":->", a.result); },
                 [&](const TyCon& c) { infix(out, prec, 9, c.con, ":<<", c.args); },
                 [&](const TyUnknown&) { out += "Unknown"; },
             },
             t->v);
}

void ctorText(std::string& out, int prec, const Tm& t) {
  std::visit(Overloaded{
                 [&](const TmV& v) { PrefixParen p(out, prec, "V"); field(out, v.name); },
                 [&](const TmFun& f) { infix(out, prec, 4, f.f, ":<", f.args); },
                 [&](const TmAbs& a) { infix(out, prec, 8, a.x, ":.", a.body); },
                 [&](const TmMeta& m) { infix(out, prec, 9, m.m, ":$", m.args); },
                 [&](const TmFlex& f) {
                   PrefixParen p(out, prec, "FLEX");
                   field(out, f.left);
                   field(out, f.right);
                 },
             },
             t->v);
}

void ctorText(std::string& out, int prec, const Term& t) {
  std::visit(Overloaded{
                 [&](const TermW& w) { PrefixParen p(out, prec, "W"); field(out, w.name); },
                 [&](const TermO& o) { PrefixParen p(out, prec, "O"); field(out, o.name); },
                 [&](const TermC& c) { PrefixParen p(out, prec, "C"); field(out, c.name); },
                 [&](const TermApp& a) { infix(out, prec, 9, a.fun, ":@", a.arg); },
                 [&](const TermAbs& a) { infix(out, prec, 8, a.x, ":.:", a.body); },
                 [&](const TermPair& q) { infix(out, prec, 9, q.left, ":#:", q.right); },
                 [&](const TermEnd&) { out += "End"; },
             },
             t->v);
}

void ctorText(std::string& out, int prec, const Rule& r) { infix(out, prec, 3, r.lhs, ":=>", r.rhs); }

void ctorText(std::string& out, int prec, const NRule& r) { infix(out, prec, 2, r.label, ":!", r.rule); }

void ctorText(std::string& out, int prec, const Decl& d) { infix(out, prec, 2, d.name, ":::", d.type); }

void ctorText(std::string& out, int prec, const RTm& t) {
  std::visit(Overloaded{
                 [&](const RID& x) { PrefixParen p(out, prec, "RID"); field(out, x.name); },
                 [&](const RV& x) { PrefixParen p(out, prec, "RV"); field(out, x.name); },
                 [&](const RApp& a) { infix(out, prec, 9, a.fun, ":@:", a.arg); },
                 [&](const RLam& l) { infix(out, prec, 8, l.xs, ":..", l.body); },
                 [&](const RSeq& s) { infix(out, prec, 8, s.head, ":#::", s.rest); },
                 [&](const REnd&) { out += "REnd"; },
             },
             t->v);
}

void ctorText(std::string& out, int prec, const RRule& r) { infix(out, prec, 3, r.lhs, ":=>:", r.rhs); }

void ctorText(std::string& out, int prec, const RDecl& d) {
  std::visit(Overloaded{
                 [&](const RFun& f) { PrefixParen p(out, prec, "FUN"); field(out, f.decls); },
                 [&](const RVar& v) { PrefixParen p(out, prec, "VAR"); field(out, v.decls); },
                 [&](const RRules& r) { PrefixParen p(out, prec, "RULES"); field(out, r.rules); },
                 [&](const RComment& c) { PrefixParen p(out, prec, "COMMENT"); field(out, c.text); },
             },
             d);
}

void ctorText(std::string& out, int, Result r) {
  out += r == Result::YES ? "YES" : r == Result::NO ? "NO" : "MAYBE";
}

void ctorText(std::string& out, int, TBool b) {
  out += b == TBool::TTrue ? "TTrue" : b == TBool::TFalse ? "TFalse" : "TUnknown";
}

void ctorText(std::string& out, int prec, const POVL& o) {
  PrefixParen p(out, prec, "POVL");
  field(out, o.outer);
  field(out, o.inners);
  field(out, o.unifier);
  field(out, o.flex);
}

void ctorText(std::string& out, int prec, const PCP& c) {
  PrefixParen p(out, prec, "PCP");
  field(out, c.povl);
  field(out, c.outerReduct);
  field(out, c.peak);
  field(out, c.innerReduct);
}

}  // namespace drim
