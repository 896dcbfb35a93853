// The checks that make a rule file's sections the system that was written.
#include "core/WellFormed.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/ApForm.h"
#include "core/Translate.h"
#include "model/Print.h"
#include "model/Overloaded.h"
#include "model/PrintTy.h"
#include "model/Utils.h"
#include "reader/AsWritten.h"

namespace drim {

namespace {

// Walks a raw term as the translation reads it, binders scoping their
// bodies: visit(name, applied, bound) for every name met, applied to
// arguments or not, and whether a binder above binds it (a bound name
// applied stays a symbol, as the translation reads it).
// A subterm that several rules hold, met again where no binder is above it,
// is passed over: its visits would be the ones made before, and the callers
// take note of a name's first visit of each kind only.
template <class Visit>
class UseWalk {
 public:
  UseWalk(Visit& visit, std::unordered_set<const RTmNode*>& walked) : visit_(visit), walked_(walked) {}
  void walk(const RTm& r) {
    if (binders_.empty() && r.shared() && !walked_.insert(r.get()).second) return;
    std::visit(overloaded{
                   [&](const RID& n) { visit_(n.name, false, bound(n.name)); },
                   [&](const RApp& n) {
                     // f(a, b), the common shape, is read without building its spine.
                     if (const auto* id = std::get_if<RID>(&n.fun->v); id && std::holds_alternative<RSeq>(n.arg->v))
                       return applied(id->name, n.arg);
                     const RTm spine = flatR(r);
                     const auto* seq = std::get_if<RSeq>(&spine->v);
                     if (!seq) return;
                     if (const auto* id = std::get_if<RID>(&seq->head->v)) return applied(id->name, seq->rest);
                     // Any other head is applied by the symbol "ap".
                     if (!std::holds_alternative<RV>(seq->head->v)) visit_(AP_, true, false);
                     walk(n.fun);
                     walk(n.arg);
                   },
                   [&](const RLam& n) {
                     for (const Name& x : n.xs) binders_.push_back(&x);
                     walk(n.body);
                     binders_.resize(binders_.size() - n.xs.size());
                   },
                   [&](const auto&) {},
               },
               r->v);
  }

 private:
  // f applied to the elements of the sequence args.
  void applied(const Name& f, const RTm& args) {
    visit_(f, true, bound(f));
    for (const RTm* cur = &args;;) {
      if (const auto* s = std::get_if<RSeq>(&(*cur)->v)) {
        walk(s->head);
        cur = &s->rest;
        continue;
      }
      if (!std::holds_alternative<REnd>((*cur)->v)) walk(*cur);
      break;
    }
  }
  bool bound(const Name& x) const {
    return std::any_of(binders_.begin(), binders_.end(), [&](const Name* b) { return *b == x; });
  }
  Visit& visit_;
  std::unordered_set<const RTmNode*>& walked_;  // shared subterms walked with no binder above
  std::vector<const Name*> binders_;            // the binders above, held by the term
};

template <class Alt, class F>
void forEachDecl(const RDecls& ds, F f) {
  for (const RDecl& d : ds)
    if (const auto* s = std::get_if<Alt>(&d))
      for (const Decl& decl : s->decls) f(decl);
}

// f(rule number, raw rule) over every RULES section, numbered on.
template <class F>
void forEachRule(const RDecls& ds, F f) {
  size_t n = 0;
  for (const RDecl& d : ds)
    if (const auto* s = std::get_if<RRules>(&d))
      for (const RRule& r : s->rules) f(++n, r);
}

std::unordered_set<Name> declared(const RDecls& ds, bool vars) {
  std::unordered_set<Name> out;
  auto add = [&](const Decl& d) { out.insert(d.name); };
  if (vars)
    forEachDecl<RVar>(ds, add);
  else
    forEachDecl<RFun>(ds, add);
  return out;
}

// Every name the rules use as a symbol: f(rule number, name, applied).
template <class F>
void forEachSymbolUse(const RDecls& ds, F f) {
  const auto vars = declared(ds, true);
  std::unordered_set<const RTmNode*> walked;
  forEachRule(ds, [&](size_t n, const RRule& r) {
    auto visit = [&](const Name& x, bool applied, bool bound) {
      if (bound && !applied) return;
      if (!bound && vars.count(x)) return;
      f(n, x, applied);
    };
    UseWalk w(visit, walked);
    w.walk(r.lhs);
    w.walk(r.rhs);
  });
}

// A type with every arrow result merged into its arrow: a -> b -> c is (a, b) -> c.
Ty flatTy(const Ty& t) {
  return std::visit(overloaded{
                        [&](const TyArrow& a) -> Ty {
                          Tys args;
                          for (const Ty& x : a.args) args.push_back(flatTy(x));
                          Ty r = flatTy(a.result);
                          if (const auto* ra = std::get_if<TyArrow>(&r->v)) {
                            args.insert(args.end(), ra->args.begin(), ra->args.end());
                            r = ra->result;
                          }
                          return args.empty() ? r : mkArrow(std::move(args), r);
                        },
                        [&](const TyCon& c) -> Ty {
                          Tys args;
                          for (const Ty& x : c.args) args.push_back(flatTy(x));
                          return mkTyCon(c.con, std::move(args));
                        },
                        [&](const auto&) { return t; },
                    },
                    t->v);
}

// A type as the messages show it: "(o -> o), o -> o".
std::string tyText(const Ty& t) {
  const Ty f = flatTy(t);
  const auto* a = std::get_if<TyArrow>(&f->v);
  if (!a) return std::holds_alternative<TyUnknown>(f->v) ? "?" : showTy(f);
  std::string out;
  for (size_t i = 0; i < a->args.size(); ++i) {
    if (i) out += ", ";
    const bool arrow = std::holds_alternative<TyArrow>(a->args[i]->v);
    out += arrow ? "(" + tyText(a->args[i]) + ")" : tyText(a->args[i]);
  }
  return out + " -> " + tyText(a->result);
}

}  // namespace

std::vector<std::pair<size_t, Name>> checkNames(const RDecls& ds, const std::string* text, const std::string& file) {
  // The names of a file with none of the four characters are as written.
  const std::optional<MarkedSections> marked = text ? parseTrsMarked(*text) : std::nullopt;
  const RDecls& named = marked ? marked->sections : ds;
  auto written = [&](const Name& n) { return marked ? marked->asWritten(n) : n; };
  auto renamed = [&](const Name& n) { return marked ? marked->renamed(n) : n; };
  std::unordered_map<Name, Name> firstWritten;  // final name -> the first name written for it
  auto meet = [&](const Name& finalName, const Name& as) {
    auto [it, fresh] = firstWritten.try_emplace(finalName, as);
    if (!fresh && it->second != as)
      throw Error(file + ": the names " + it->second + " and " + as + " both become " + finalName +
                  ": rename one of them");
  };
  std::unordered_set<std::string_view> symbols;  // declared in FUN, as in named
  for (const RDecl& d : named) {
    if (const auto* f = std::get_if<RFun>(&d))
      for (const Decl& decl : f->decls) {
        meet(renamed(decl.name), written(decl.name));
        symbols.insert(decl.name);
      }
    if (const auto* v = std::get_if<RVar>(&d))
      for (const Decl& decl : v->decls) meet(metaName(renamed(decl.name)), written(decl.name));
  }
  // Each name is looked at once, and once more at its first use without
  // arguments: a symbol is used far more often than it is named.
  enum : unsigned char { kMet = 1, kBare = 2 };
  std::unordered_map<std::string_view, unsigned char> seen;
  std::vector<std::pair<size_t, Name>> constants;
  forEachSymbolUse(named, [&](size_t n, const Name& x, bool applied) {
    unsigned char& how = seen[x];
    if (!(how & kMet)) meet(renamed(x), written(x));
    if (!applied && !(how & kBare) && !symbols.count(x)) constants.push_back({n, renamed(x)});
    how |= applied ? kMet : kMet | kBare;
  });

  // One name, two declarations: kept apart only if they agree.
  std::unordered_map<Name, Ty> funs, vars;
  auto once = [&](std::unordered_map<Name, Ty>& seen, const Decl& d) {
    auto [it, fresh] = seen.emplace(d.name, d.type);
    if (!fresh && !(flatTy(it->second) == flatTy(d.type)))
      throw Error(file + ": " + d.name + " is declared twice, with the types " + tyText(it->second) + " and " +
                  tyText(d.type) + ": keep one of them");
  };
  forEachDecl<RFun>(ds, [&](const Decl& d) { once(funs, d); });
  forEachDecl<RVar>(ds, [&](const Decl& d) {
    once(vars, d);
    if (auto it = funs.find(d.name); it != funs.end())
      throw Error(file + ": " + d.name + " is declared both as a symbol of type " + tyText(it->second) +
                  " and as a variable of type " + tyText(d.type) + ": rename one of them");
  });
  return constants;
}

std::optional<std::pair<size_t, Name>> undeclaredApplied(const RDecls& ds) {
  const auto funs = declared(ds, false);
  std::optional<std::pair<size_t, Name>> out;
  forEachSymbolUse(ds, [&](size_t n, const Name& x, bool applied) {
    if (applied && !out && !funs.count(x)) out = {n, x};
  });
  return out;
}

std::string undeclaredMessage(const Name& name) {
  return "index error: argument 1 of " + name + " has no type, as " + name + " is not declared";
}

std::string constantWarning(const Name& name) {
  return "warning: " + name + " is declared nowhere and is read as a constant (declare it in VAR to make it a variable)";
}

namespace {

bool agree(const Ty& a, const Ty& b) {
  if (std::holds_alternative<TyUnknown>(a->v) || std::holds_alternative<TyUnknown>(b->v)) return true;
  const auto* x = std::get_if<TyArrow>(&a->v);
  const auto* y = std::get_if<TyArrow>(&b->v);
  if (x && y) {
    if (x->args.size() != y->args.size()) return false;
    for (size_t i = 0; i < x->args.size(); ++i)
      if (!agree(x->args[i], y->args[i])) return false;
    return agree(x->result, y->result);
  }
  if (const auto* c = std::get_if<TyCon>(&a->v)) {
    const auto* d = std::get_if<TyCon>(&b->v);
    if (!d || c->con != d->con || c->args.size() != d->args.size()) return false;
    for (size_t i = 0; i < c->args.size(); ++i)
      if (!agree(c->args[i], d->args[i])) return false;
    return true;
  }
  return !x && !y && a == b;
}

// The type left after n arguments of a head of (flat) type t.
Ty afterArgs(const Ty& t, size_t n) {
  const auto* a = std::get_if<TyArrow>(&t->v);
  if (!a || n == 0) return t;
  if (n == a->args.size()) return a->result;
  return mkArrow(Tys(a->args.begin() + static_cast<std::ptrdiff_t>(n), a->args.end()), a->result);
}

struct IllTyped {
  std::string message;
};

// Where a subterm stands: argument index of head; no head at a side's root.
// Its text is made only for a message.
struct Place {
  const Name* head = nullptr;
  size_t index = 0;
  std::string text() const {
    return head ? " (argument " + std::to_string(index) + " of " + *head + ")" : "";
  }
};

// Infers and checks one rule's sides; throws IllTyped at the first fault.
class TypeWalk {
 public:
  TypeWalk(const std::unordered_map<Name, Ty>& funs, const std::unordered_map<Name, Ty>& metas)
      : funs_(funs), metas_(metas) {}

  Ty infer(const Tm& t) {
    return std::visit(overloaded{
                          [&](const TmV& n) -> Ty {
                            auto it = bound_.find(n.name);
                            return it == bound_.end() || it->second.empty() ? mkUnknown() : it->second.back();
                          },
                          [&](const TmFun& n) { return applied(t, n.f, lookup(funs_, n.f), n.args); },
                          [&](const TmMeta& n) { return applied(t, n.m, lookup(metas_, n.m), n.args); },
                          [&](const TmAbs& n) -> Ty {
                            bound_[n.x].push_back(mkUnknown());
                            Ty body = infer(n.body);
                            bound_[n.x].pop_back();
                            return flatTy(mkArrow({mkUnknown()}, body));
                          },
                          [&](const TmFlex&) { return mkUnknown(); },
                      },
                      t->v);
  }

  // at: the place of t, for the message (none at a side's root).
  void check(const Tm& t, const Ty& expected, const Place& at) {
    if (const auto* a = std::get_if<TmAbs>(&t->v)) {
      if (std::holds_alternative<TyUnknown>(expected->v)) {
        infer(t);
        return;
      }
      const auto* arrow = std::get_if<TyArrow>(&expected->v);
      if (!arrow)
        throw IllTyped{showTm_(LogMode::Plain, t) + " is an abstraction where " + tyText(expected) + " is expected" +
                       at.text()};
      bound_[a->x].push_back(arrow->args.front());
      check(a->body, afterArgs(expected, 1), at);
      bound_[a->x].pop_back();
      return;
    }
    const Ty found = infer(t);
    if (!agree(found, expected))
      throw IllTyped{showTm_(LogMode::Plain, t) + " has type " + tyText(found) + " where " + tyText(expected) +
                     " is expected" + at.text()};
  }

 private:
  static Ty lookup(const std::unordered_map<Name, Ty>& m, const Name& x) {
    auto it = m.find(x);
    return it == m.end() ? mkUnknown() : it->second;
  }

  Ty applied(const Tm& t, const Name& head, const Ty& ty, const Tms& args) {
    if (std::holds_alternative<TyUnknown>(ty->v)) {
      for (const Tm& a : args) infer(a);
      return mkUnknown();
    }
    const auto* arrow = std::get_if<TyArrow>(&ty->v);
    const size_t takes = arrow ? arrow->args.size() : 0;
    if (args.size() > takes)
      throw IllTyped{showTm_(LogMode::Plain, t) + " gives " + head + " " + std::to_string(args.size()) +
                     (args.size() == 1 ? " argument" : " arguments") + ", but its type " + tyText(ty) + " takes " +
                     std::to_string(takes)};
    for (size_t i = 0; i < args.size(); ++i)
      check(args[i], arrow->args[i], Place{&head, i + 1});
    return afterArgs(ty, args.size());
  }

  const std::unordered_map<Name, Ty>& funs_;
  const std::unordered_map<Name, Ty>& metas_;
  std::unordered_map<Name, std::vector<Ty>> bound_;
};

}  // namespace

std::optional<IllTypedRule> illTyped(const NRules& rules, const Sig& sig, const Sig& vars) {
  std::unordered_map<Name, Ty> funs, metas;
  for (const Decl& d : sig) funs.emplace(d.name, flatTy(d.type));
  for (const Decl& d : vars) metas.emplace(metaName(d.name), flatTy(d.type));
  for (const NRule& r : rules) {
    if (r.label == AP_) continue;  // the fixed beta rule, over variables of its own
    TypeWalk w(funs, metas);
    try {
      const Ty left = w.infer(r.rule.lhs);
      const Ty right = w.infer(r.rule.rhs);
      if (!agree(left, right))
        throw IllTyped{"its left side " + showTm_(LogMode::Plain, r.rule.lhs) + " has type " + tyText(left) + " and its right side " +
                       showTm_(LogMode::Plain, r.rule.rhs) + " the type " + tyText(right)};
    } catch (const IllTyped& e) {
      return IllTypedRule{ruleNumber(r.label), "rule " + r.label + " is ill-typed: " + e.message};
    }
  }
  return std::nullopt;
}

}  // namespace drim
