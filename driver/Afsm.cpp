// AFSM writer: WANDA's notation of terms, types, declarations and rules.
#include "driver/Afsm.h"

#include <unordered_set>

#include "core/Translate.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "model/Utils.h"

namespace drim {

namespace {

// This is declared ahead because appendFun and appendTm call each other.
void appendTm(std::string& out, const Tm& t);

// A head without arguments prints bare. Otherwise the term prints as a parenthesised prefix
// application, so f(a,b) becomes (f a b), each name passed through showIdAFSM.
void appendFun(std::string& out, const Name& h, const Tms& ts) {
  if (ts.empty()) {
    out += showIdAFSM(h);
    return;
  }
  out += '(';
  out += showIdAFSM(h);
  for (const Tm& a : ts) {
    out += ' ';
    appendTm(out, a);
  }
  out += ')';
}

void appendTm(std::string& out, const Tm& t) {
  std::visit(
      [&](const auto& n) {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, TmV>) {
          out += showIdAFSM(n.name);
        } else if constexpr (std::is_same_v<N, TmFun>) {
          appendFun(out, n.f, n.args);
        } else if constexpr (std::is_same_v<N, TmAbs>) {
          // Each abstraction node prints its own binder, so x.y.t becomes (/\x.(/\y.t)).
          out += "(/\\";
          out += showIdAFSM(n.x);
          out += '.';
          appendTm(out, n.body);
          out += ')';
        } else if constexpr (std::is_same_v<N, TmMeta>) {
          // A meta-variable prints like a symbol application: M[x] becomes (M x).
          appendFun(out, n.m, n.args);
        } else {
          // Only a flex node reaches here, and it has no AFSM text.
          throw Error("showTmAFSM: a postponed flex-flex pair has no AFSM form");
        }
      },
      t->v);
}

// The walk is preorder and keeps repeats. Variables add nothing, and a meta-variable's head is not
// added, though its arguments are walked.
void appendFuns(std::vector<Name>& out, const Tm& t) {
  std::visit(
      [&](const auto& n) {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, TmV>) {
        } else if constexpr (std::is_same_v<N, TmFun> || std::is_same_v<N, TmMeta>) {
          if constexpr (std::is_same_v<N, TmFun>) out.push_back(n.f);
          for (const Tm& a : n.args) appendFuns(out, a);
        } else if constexpr (std::is_same_v<N, TmAbs>) {
          appendFuns(out, n.body);
        } else {
          throw Error("funsTm: a postponed flex-flex pair has no function symbols");
        }
      },
      t->v);
}

void appendRule(std::string& out, const NRule& r) {
  appendTm(out, r.rule.lhs);
  out += " => ";
  appendTm(out, r.rule.rhs);
  out += '\n';
}

}  // namespace

std::string showTmAFSM(const Tm& t) {
  std::string out;
  appendTm(out, t);
  return out;
}

std::string showTmAFSM_(const Tm& t) { return showTmAFSM(t); }

std::string showTmFun(const Name& h, const Tms& ts) {
  std::string out;
  appendFun(out, h, ts);
  return out;
}

// An empty list gives "" without calling bra. Otherwise the texts are joined by sep and bra wraps
// them with open.
std::string showSeqAFSM(const Tms& ts, const std::string& open, const std::string& sep) {
  if (ts.empty()) return "";
  std::string body;
  for (size_t i = 0; i < ts.size(); ++i) {
    if (i) body += sep;
    appendTm(body, ts[i]);
  }
  return bra(open, body);
}

std::string showRuleAFSM(const NRule& r) {
  std::string out;
  appendRule(out, r);
  return out;
}

std::vector<Name> funsTm(const Tm& t) {
  std::vector<Name> out;
  appendFuns(out, t);
  return out;
}

std::vector<Name> funsRule(const NRule& r) {
  std::vector<Name> out;
  appendFuns(out, r.rule.lhs);
  appendFuns(out, r.rule.rhs);
  return out;
}

std::string showTyAFSM_(const Ty& t) {
  return std::visit(
      [&](const auto& n) -> std::string {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, TyB>) {
          return n.name;
        } else if constexpr (std::is_same_v<N, TyArrow>) {
          // An arrow with no arguments prints as its result alone, so the constant type [] -> o
          // shows as o.
          if (n.args.empty()) return showTyAFSM_(n.result);
          // The argument types form a product and the result is wrapped: [a,b] -> c gives "((a *
          // b) -> c)" before showTyAFSM's smartPar.
          return "(" + showProdTy(n.args) + " -> " + showTyAFSM(n.result) + ")";
        } else if constexpr (std::is_same_v<N, TyCon>) {
          // A constructor's argument types follow its name directly, with empty open and
          // separator.
          return n.con + showTySeqAFSM(n.args, "", "");
        } else {
          return "Unknown";
        }
      },
      t->v);
}

std::string showTyAFSM(const Ty& t) { return smartPar(showTyAFSM_(t)); }

std::string showProdTy(const Tys& ts) {
  if (ts.empty()) return "";
  // One argument type prints without parentheses. Several are joined by " * " inside one pair.
  if (ts.size() == 1) return showTyAFSM_(ts[0]);
  std::string out = "(";
  for (size_t i = 0; i < ts.size(); ++i) {
    if (i) out += " * ";
    out += showTyAFSM_(ts[i]);
  }
  return out + ")";
}

std::string showTySeqAFSM(const Tys& ts, const std::string& open, const std::string& sep) {
  if (ts.empty()) return "";
  std::string body;
  for (size_t i = 0; i < ts.size(); ++i) {
    if (i) body += sep;
    body += showTyAFSM(ts[i]);
  }
  return bra(open, body);
}

// The declared type is passed through curTy before printing, unlike showDeclP.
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

// Only declarations of symbols that occur in some rule are written, in the order of decls, then a
// blank line, then one line per rule. A symbol used in no rule gets no declaration line.
std::string drimtoAFSM(const NRules& rs, const Sig& decls) {
  std::unordered_set<Name> used;
  for (const NRule& r : rs)
    for (Name& f : funsRule(r)) used.insert(std::move(f));
  std::string out;
  for (const Decl& d : decls)
    if (used.count(d.name)) out += showDeclAFSM(d);
  out += '\n';
  for (const NRule& r : rs) appendRule(out, r);
  return out;
}

std::string trs2afsm(const RDecls& sections) { return drimtoAFSM(toDRIM(sections), getFUN(sections)); }

Sig sigAFSM(const RDecls& sections) {
  Sig out;
  // Each name is passed through showIdAFSM while its type is kept unchanged.
  for (const Decl& d : getFUN(sections)) out.push_back(Decl{showIdAFSM(d.name), d.type});
  return out;
}

}  // namespace drim
