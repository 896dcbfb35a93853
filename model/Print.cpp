// Printers of meta-terms, rules and substitutions.
#include "model/Print.h"

#include <string_view>

#include "model/Depth.h"
#include "model/Overloaded.h"
#include "model/PrintTy.h"
#include "model/TextBuf.h"

namespace drim {

namespace {

// Known opening brackets map to their closers; "_", " " and "" close with nothing, and any other
// opening closes with itself, so "|" gives "|".
std::string_view closing(std::string_view open) {
  if (open == "(") return ")";
  if (open == "[") return "]";
  if (open == "[[") return "]]";
  if (open == "[o| ") return " |]";
  if (open == "{") return "}";
  if (open == "<") return ">";
  if (open == "_" || open == " " || open.empty()) return "";
  return open;
}

// Declared ahead because tmSmart and seq call it and it calls them back.
void tmRaw(const Tm& t, TextBuf& b, int depth, LogMode m);

// The buffer only pops the ")" and records the "(" position, which take() removes later. For
// example, plus(a,b) writes "(a + b)", which ends up as "a + b".
void tmSmart(const Tm& t, TextBuf& b, int depth, LogMode m) {
  size_t from = b.mark();
  tmRaw(t, b, depth, m);
  b.smartPar(from);
}

// An empty list writes nothing, brackets included, so M with no arguments prints as "M". Each
// element gets smartPar because the bracket and the separator already delimit it.
void seq(const Tms& ts, std::string_view open, std::string_view sep, TextBuf& b, int depth, LogMode m) {
  if (ts.empty()) return;
  b << open;
  for (size_t i = 0; i < ts.size(); ++i) {
    if (i) b << sep;
    tmSmart(ts[i], b, depth, m);
  }
  b << closing(open);
}

// The colour pair's locals live in this out-of-line frame rather than in tmRaw's recursive one.
// Both sides are printed raw, so "(a + b)<->c" keeps its parentheses.
[[gnu::noinline]] void flexRaw(const TmFlex& n, TextBuf& b, int depth, LogMode m) {
  auto [open, close] = ansiParts(m, Color::Green);
  b << open;
  tmRaw(n.left, b, depth + 1, m);
  b << "<->";
  tmRaw(n.right, b, depth + 1, m);
  b << close;
}

// Operator form of a symbol, or nullptr: bind, comp, plus, qu, times with two
// arguments; pqu with three is handled apart.
const char* infixOp(const Name& f, size_t arity) {
  // The length test is a quick filter: the five names are 2 to 5 characters long ("qu" to
  // "times").
  if (arity != 2 || f.size() < 2 || f.size() > 5) return nullptr;
  if (f == "bind") return " >>=";
  if (f == "comp") return "<>";
  if (f == "plus") return " + ";
  if (f == "qu") return " ? ";
  if (f == "times") return " * ";
  return nullptr;
}

// Kept free of locals with destructors: it recurses once per level.
void tmRaw(const Tm& t, TextBuf& b, int depth, LogMode m) {
  // Every recursive call passes depth + 1, so checkDepth bounds the nesting of the printed term.
  checkDepth(depth);
  std::visit(
      overloaded{
          [&](const TmV& n) { b << n.name; },
          [&](const TmAbs& n) {
            // The body is printed raw, so "x.(a + b)" keeps its parentheses.
            b << n.x << '.';
            tmRaw(n.body, b, depth + 1, m);
          },
          [&](const TmMeta& n) {
            b << n.m;
            seq(n.args, "[", ",", b, depth + 1, m);
          },
          [&](const TmFun& n) {
            const Tms& as = n.args;
            // Infix forms always wrap in parentheses, and only the outermost pair is dropped by
            // tmSmart. For example, plus(a,times(b,c)) gives "(a + (b * c))", shown as "a + (b *
            // c)".
            if (const char* op = infixOp(n.f, as.size())) {
              b << '(';
              tmRaw(as[0], b, depth + 1, m);
              b << op;
              tmRaw(as[1], b, depth + 1, m);
              b << ')';
            } else if (as.size() == 3 && n.f == "pqu") {
              b << '(';
              tmRaw(as[1], b, depth + 1, m);
              b << " ?<";
              tmSmart(as[0], b, depth + 1, m);
              b << "> ";
              tmRaw(as[2], b, depth + 1, m);
              b << ')';
            } else {
              // Any other symbol prints its name, then its arguments in parentheses; with no
              // arguments, only the name is printed.
              b << n.f;
              seq(as, "(", ",", b, depth + 1, m);
            }
          },
          [&](const TmFlex& n) { flexRaw(n, b, depth, m); },
      },
      t->v);
}

// The highlighting walk: `onPath` says that the position walked so far is a
// prefix of the wanted one, so the check at each node takes constant time.
struct Hat {
  // The position to highlight is a sequence of 1-based child indices, one per level.
  const Position& want;
  TextBuf& b;
  LogMode mode;

  // This works like seq, but the separator is fixed to "," and elements get no smartPar. Child
  // indices start at 1.
  void args(const Tms& ts, std::string_view open, size_t depth, bool onPath) {
    if (ts.empty()) return;
    b << open;
    for (size_t i = 0; i < ts.size(); ++i) {
      if (i) b << ',';
      child(ts[i], static_cast<int>(i) + 1, depth, onPath);
    }
    b << closing(open);
  }

  void child(const Tm& t, int i, size_t depth, bool onPath) {
    // A child is on the path only if its parent is and want[depth] names it. For example, with
    // want {2,1}, the root's second child and then that child's first child are followed.
    node(t, depth + 1, onPath && depth < want.size() && want[depth] == i);
  }

  void node(const Tm& t, size_t depth, bool onPath) {
    checkDepth(static_cast<int>(depth));
    // Highlighting happens only once the whole position has been consumed. An empty position
    // highlights the root, and a position deeper than the term highlights nothing.
    if (onPath && depth == want.size()) highlighted(t, depth);
    else text(t, depth, onPath);
  }

  [[gnu::noinline]] void highlighted(const Tm& t, size_t depth) {
    auto [open, close] = ansiParts(mode, Color::Match);
    b << open;
    // Below this node depth exceeds want.size(), so no descendant is highlighted again.
    text(t, depth, true);
    b << close;
  }

  // Operator forms of this walk: app, bind and qu with two arguments.
  static const char* const* hatOp(const Name& f, size_t arity) {
    static const char* const app[] = {"", "@", ""};
    static const char* const bind[] = {"(", " >>=", ")"};
    static const char* const qu[] = {"(", " ? ", ")"};
    if (arity != 2) return nullptr;
    if (f == "app") return app;
    if (f == "bind") return bind;
    if (f == "qu") return qu;
    return nullptr;
  }

  void text(const Tm& t, size_t depth, bool onPath) {
    std::visit(
        overloaded{
            [&](const TmV& n) { b << n.name; },
            [&](const TmAbs& n) {
              b << n.x << '.';
              child(n.body, 1, depth, onPath);
            },
            [&](const TmMeta& n) {
              b << n.m;
              args(n.args, "[", depth, onPath);
            },
            [&](const TmFun& n) {
              const Tms& as = n.args;
              if (const char* const* op = hatOp(n.f, as.size())) {
                b << op[0];
                child(as[0], 1, depth, onPath);
                b << op[1];
                child(as[1], 2, depth, onPath);
                b << op[2];
              } else if (as.size() == 3 && n.f == "pqu") {
                b << '(';
                // Child indices follow the argument order, not the print order, so as[1] is child
                // 2 even though it is printed first.
                child(as[1], 2, depth, onPath);
                b << " ?<";
                child(as[0], 1, depth, onPath);
                b << "> ";
                child(as[2], 3, depth, onPath);
                b << ')';
              } else {
                b << n.f;
                args(as, "(", depth, onPath);
              }
            },
            [&](const TmFlex& n) {
              // The sides are children 1 and 2. Unlike flexRaw, they are not coloured here.
              child(n.left, 1, depth, onPath);
              b << "<->";
              child(n.right, 2, depth, onPath);
            },
        },
        t->v);
  }
};

void ruleText(const Rule& r, TextBuf& b, LogMode m) {
  // Each side gets its own smartPar, and the depth restarts at 0.
  tmSmart(r.lhs, b, 0, m);
  b << " => ";
  tmSmart(r.rhs, b, 0, m);
}

void nruleText(const NRule& r, TextBuf& b, LogMode m) {
  // The label is written in parentheses followed by two blanks.
  b << '(' << r.label << ")  ";
  ruleText(r.rule, b, m);
}

}  // namespace

// For example, bra("[o| ", "x") gives "[o| x |]" and bra("|", "x") gives "|x|".
std::string bra(const std::string& open, const std::string& s) {
  std::string out = open + s;
  out += closing(open);
  return out;
}

std::string smartPar(const std::string& s) {
  // "()" becomes "", and "(a + b)" becomes "a + b".
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') return s.substr(1, s.size() - 2);
  return s;
}

std::string showTm_(LogMode m, const Tm& t) {
  TextBuf b;
  // No smartPar is applied, so infix forms keep their outer parentheses.
  tmRaw(t, b, 0, m);
  return b.take();
}

std::string showTm(LogMode m, const Tm& t) {
  TextBuf b;
  tmSmart(t, b, 0, m);
  return b.take();
}

std::string showSeq(LogMode m, const Tms& ts, const std::string& open, const std::string& sep) {
  TextBuf b;
  seq(ts, open, sep, b, 0, m);
  return b.take();
}

std::string showRule(LogMode m, const Rule& r) {
  TextBuf b;
  ruleText(r, b, m);
  return b.take();
}

std::string showNRule(LogMode m, const NRule& r) {
  TextBuf b;
  nruleText(r, b, m);
  b << '\n';
  return b.take();
}

std::string showNRule_(LogMode m, const NRule& r) {
  TextBuf b;
  nruleText(r, b, m);
  return b.take();
}

std::string showRules(LogMode m, const NRules& rs) {
  TextBuf b;
  // Each rule goes on its own line; no rules gives "".
  for (const auto& r : rs) {
    nruleText(r, b, m);
    b << '\n';
  }
  return b.take();
}


std::string showSubst(LogMode m, const MSubst& s) {
  TextBuf b;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i) b << ", ";
    // There is no blank before "|->"; an empty substitution gives "".
    b << s[i].first << "|-> ";
    tmSmart(s[i].second, b, 0, m);
  }
  return b.take();
}

std::string showTmHat(LogMode m, const Position& pos, const Tm& t) {
  TextBuf b;
  // The walk starts at the root, on the path at depth 0. Then only the outer parentheses of the
  // whole text are dropped.
  Hat{pos, b, m}.node(t, 0, true);
  b.smartPar(0);
  return b.take();
}

std::string showIdAFSM(const std::string& id) {
  std::string out;
  out.reserve(id.size());
  for (char c : id) {
    // For example, "f'+" becomes "fdxplus".
    if (c == '+') out += "xplus";
    else if (c == '*') out += "xtimes";
    else if (c == '\'') out += 'd';
    else out += c;
  }
  return out;
}

const Tm& lhs(const NRule& r) { return r.rule.lhs; }
const Tm& rhs(const NRule& r) { return r.rule.rhs; }
const Name& label(const NRule& r) { return r.label; }
const MSubst& getenv(const OVL& o) { return o.unifier; }

std::string innerLabel(LogMode m, const Name& label, const std::vector<Name>& binders) {
  // With no binders the label comes back unchanged. Otherwise the names are joined with no
  // separator, so "r1" with x and y becomes "r1_xy", with "xy" coloured.
  if (binders.empty()) return label;
  std::string names;
  for (const Name& b : binders) names += b;
  return label + "_" + ansi(m, Color::Green, names);
}

std::string innerLabel(LogMode m, const OVL& o) { return innerLabel(m, o.inner.label, o.binders); }

POVL injPOVL(LogMode m, const OVL& o) {
  // The single inner entry carries the rule with its label replaced by the shown label.
  return POVL{o.outer, {{NRule{innerLabel(m, o), o.inner.rule}, o.pos}}, o.unifier, o.flex};
}

PCP injPCP(LogMode m, const CP& cp) {
  // The inner reduct's label is decorated with the overlap's binders, the same way as the
  // overlap's inner rule.
  return PCP{injPOVL(m, cp.ovl), cp.outerReduct, cp.peak,
             {{innerLabel(m, cp.innerReduct.first, cp.ovl.binders)}, cp.innerReduct.second}};
}

OVL getOVL(const POVL& p) {
  // The precondition is exactly one inner rule. The label keeps the form injPOVL gave it.
  DRIM_ASSERT(p.inners.size() == 1, "getOVL: a parallel overlap with " + std::to_string(p.inners.size()) +
                                        " inner rules instead of one");
  return OVL{p.outer, p.inners[0].first, p.inners[0].second, p.unifier, p.flex};
}

TBool andT(TBool a, TBool b) {
  // TUnknown is checked first, so andT(TFalse, TUnknown) gives TUnknown.
  if (a == TBool::TUnknown || b == TBool::TUnknown) return TBool::TUnknown;
  if (a == TBool::TFalse || b == TBool::TFalse) return TBool::TFalse;
  return TBool::TTrue;
}


}  // namespace drim
