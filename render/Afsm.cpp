// AFSM writer: WANDA's notation of terms, types, declarations and rules.
#include "render/Afsm.h"

#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/Translate.h"
#include "model/Depth.h"
#include "model/Overloaded.h"
#include "model/PrintTy.h"
#include "model/Utils.h"

namespace drim {

namespace {

// "(h t1 ... tn)", or h alone: symbols and meta-variables alike.
void appendFun(std::string& out, const Name& h, const Tms& ts, int depth);

// kAFSM and appendFun refer to each other, hence the forward declaration. Meta-variable
// applications go through appendFun as well, so AFSM writes "(F x)" exactly like "(f x)".
const TmNotation kAFSM{appendFun, appendFun, "showTmAFSM: a postponed flex-flex pair has no AFSM form"};

void appendFun(std::string& out, const Name& h, const Tms& ts, int depth) {
  // An empty lead and a space before each argument: head f with arguments [x, y] gives "(f x y)";
  // with no arguments it gives the bare "f".
  appendHeadApp(kAFSM, out, h, ts, depth, "", ' ');
}

void appendTm(std::string& out, const Tm& t) { appendTmIn(kAFSM, out, t, 0); }

}  // namespace

void appendTmIn(const TmNotation& notation, std::string& out, const Tm& t, int depth) {
  // Each argument or abstraction body is written at depth + 1, so checkDepth sees how deeply the
  // recursion has nested.
  checkDepth(depth);
  std::visit(
      overloaded{
          [&](const TmV& n) { out += showIdAFSM(n.name); },
          [&](const TmFun& n) { notation.fun(out, n.f, n.args, depth); },
          [&](const TmAbs& n) {
            // An abstraction λx.f(x) comes out as "(/\x.(f x))".
            out += "(/\\";
            out += showIdAFSM(n.x);
            out += '.';
            appendTmIn(notation, out, n.body, depth + 1);
            out += ')';
          },
          [&](const TmMeta& n) { notation.meta(out, n.m, n.args, depth); },
          [&](const TmFlex&) { throw Error(notation.flexError); },
      },
      t->v);
}

void appendRuleIn(const TmNotation& n, std::string& out, const NRule& r) {
  // Each side starts again at depth 0.
  appendTmIn(n, out, r.rule.lhs, 0);
  out += " => ";
  appendTmIn(n, out, r.rule.rhs, 0);
  out += '\n';
}

void appendHeadApp(const TmNotation& n, std::string& out, const Name& h, const Tms& ts, int depth,
                   const char* lead, char before) {
  // A head with no arguments gets no parentheses.
  if (ts.empty()) {
    out += showIdAFSM(h);
    return;
  }
  out += '(';
  out += showIdAFSM(h);
  // The lead goes straight after the head, before the first separator; AFSM passes "".
  out += lead;
  for (const Tm& a : ts) {
    out += before;
    appendTmIn(n, out, a, depth + 1);
  }
  out += ')';
}

std::string tyTextWithArrow(const Ty& t, const std::string& arrow) {
  return std::visit(
      overloaded{
          [&](const TyB& n) -> std::string { return n.name; },
          [&](const TyArrow& n) -> std::string {
            // An arrow with no argument types collapses to its result type.
            if (n.args.empty()) return tyTextWithArrow(n.result, arrow);
            // With args [a, b], result c and " -> ": "(" + "(a * b)" + " -> " + smartPar("c") +
            // ")". The product uses showTyAFSM_, whatever arrow was passed.
            return "(" + showProdTy(n.args) + arrow + smartPar(tyTextWithArrow(n.result, arrow)) + ")";
          },
          [&](const TyCon& n) -> std::string {
            // The constructor name is followed by its arguments with no separator, each wrapped by
            // smartPar.
            return n.con + braJoin(n.args, "", "", [&](std::string& out, const Ty& a) {
                     out += smartPar(tyTextWithArrow(a, arrow));
                   });
          },
          [&](const TyUnknown&) -> std::string { return "Unknown"; },
      },
      t->v);
}

Sig usedDecls(const NRules& rs, const Sig& decls) {
  // The rules of a large file share subterms: each shared node is read once,
  // its names seen where they stand in the rules.
  std::unordered_set<std::string_view> used;
  // Nodes are keyed by address, so a node shared by several rules or subterms is walked once.
  // Equal but distinct nodes are each walked.
  std::unordered_set<const TmNode*> seen;
  // An explicit stack, so deep terms do not deepen the call stack.
  std::vector<const TmNode*> todo;
  for (const NRule& r : rs) {
    todo.push_back(r.rule.rhs.get());
    todo.push_back(r.rule.lhs.get());
    while (!todo.empty()) {
      const TmNode* u = todo.back();
      todo.pop_back();
      // insert reports false for a node already walked, which is then skipped.
      if (!seen.insert(u).second) continue;
      std::visit(overloaded{
                     [](const TmV&) {},
                     [&](const TmFun& n) {
                       // The views point into the names held by the rules' terms, which outlive
                       // the set during this call.
                       used.insert(n.f);
                       for (const Tm& a : n.args) todo.push_back(a.get());
                     },
                     [&](const TmMeta& n) {
                       for (const Tm& a : n.args) todo.push_back(a.get());
                     },
                     [&](const TmAbs& n) { todo.push_back(n.body.get()); },
                     [](const TmFlex&) { throw Error("funsTm: a postponed flex-flex pair has no function symbols"); },
                 },
                 u->v);
    }
  }
  Sig out;
  // The result keeps the order of decls and only the used names. Duplicate declarations are all
  // kept, and a used but undeclared symbol yields no line.
  for (const Decl& d : decls)
    if (used.count(d.name)) out.push_back(d);
  return out;
}

std::string showTmAFSM(const Tm& t) {
  std::string out;
  appendTm(out, t);
  return out;
}

std::string showTmFun(const Name& h, const Tms& ts) {
  std::string out;
  appendFun(out, h, ts, 0);
  return out;
}

std::string showSeqAFSM(const Tms& ts, const std::string& open, const std::string& sep) {
  // appendTm writes each element; an empty ts gives "".
  return braJoin(ts, open, sep, appendTm);
}

std::string showRuleAFSM(const NRule& r) {
  std::string out;
  appendRuleIn(kAFSM, out, r);
  return out;
}

std::string showTyAFSM_(const Ty& t) { return tyTextWithArrow(t, " -> "); }

std::string showTyAFSM(const Ty& t) { return smartPar(showTyAFSM_(t)); }

std::string showProdTy(const Tys& ts) {
  const std::string inner = braJoin(ts, "", " * ", [](std::string& out, const Ty& a) { out += showTyAFSM_(a); });
  // Parentheses only for two or more types: [a] gives "a", [a, b] gives "(a * b)", [] gives "".
  return ts.size() > 1 ? "(" + inner + ")" : inner;
}

std::string showTySeqAFSM(const Tys& ts, const std::string& open, const std::string& sep) {
  return braJoin(ts, open, sep, [](std::string& out, const Ty& a) { out += showTyAFSM(a); });
}

// The type passes through curTy first; showDeclP below uses it as given.
std::string showDeclAFSM(const Decl& d) { return showIdAFSM(d.name) + " : " + showTyAFSM(curTy(d.type)) + "\n"; }

std::string showDeclP(const Decl& d) { return showIdAFSM(d.name) + " : " + showTyAFSM(d.type); }

std::string showSigAFSM(const std::string& prefix, const Sig& sig) {
  std::string out;
  for (const Decl& d : sig) {
    out += prefix;
    out += showDeclAFSM(d);
  }
  return out;
}

std::string drimtoAFSM(const NRules& rs, const Sig& decls) {
  std::string out;
  // Declarations of the used symbols, a blank line, then each rule on its own line.
  for (const Decl& d : usedDecls(rs, decls)) out += showDeclAFSM(d);
  out += '\n';
  for (const NRule& r : rs) appendRuleIn(kAFSM, out, r);
  return out;
}

Sig sigAFSM(const RDecls& sections) {
  Sig out;
  // Only the declarations getFUN returns, names through showIdAFSM, types unchanged.
  for (const Decl& d : getFUN(sections)) out.push_back(Decl{showIdAFSM(d.name), d.type});
  return out;
}

}  // namespace drim
