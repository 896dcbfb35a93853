// Term utilities, lambda-term text and conversions.
#include "model/Utils.h"

#include <iostream>
#include <unordered_map>

#include "model/CtorText.h"
#include "model/Depth.h"
#include "model/Print.h"
#include "model/TextBuf.h"
#include "model/TmWalk.h"

namespace drim {

namespace {

[[noreturn, gnu::noinline]] void flexMet(const char* who) {
  throw Error(std::string(who) + ": a postponed flex-flex pair has no variables to collect");
}

void funsymsGo(const Tm& t, Names& out, int depth) {
  checkDepth(depth);
  if (const auto* f = std::get_if<TmFun>(&t->v)) {
    out.push_back(f->f);
    for (const auto& a : f->args) funsymsGo(a, out, depth + 1);
  } else if (const auto* m = std::get_if<TmMeta>(&t->v)) {
    for (const auto& a : m->args) funsymsGo(a, out, depth + 1);
  } else if (const auto* x = std::get_if<TmAbs>(&t->v)) {
    funsymsGo(x->body, out, depth + 1);
  } else if (std::holds_alternative<TmFlex>(t->v)) {
    flexMet("funsyms");
  }
}

void boundvarsGo(const Tm& t, Names& out, int depth) {
  checkDepth(depth);
  if (const auto* f = std::get_if<TmFun>(&t->v)) {
    for (const auto& a : f->args) boundvarsGo(a, out, depth + 1);
  } else if (const auto* m = std::get_if<TmMeta>(&t->v)) {
    for (const auto& a : m->args) boundvarsGo(a, out, depth + 1);
  } else if (const auto* x = std::get_if<TmAbs>(&t->v)) {
    out.push_back(x->x);
    boundvarsGo(x->body, out, depth + 1);
  } else if (std::holds_alternative<TmFlex>(t->v)) {
    flexMet("boundvars");
  }
}

// Removing every x from the body's result equals skipping the names that
// some binder above binds.
struct FreeWalk {
  bool metas;
  Names& out;
  std::unordered_map<Name, int> bound;  // binder names above, with multiplicity

  bool free(const Name& x) {
    auto it = bound.find(x);
    return it == bound.end() || it->second == 0;
  }

  void go(const Tm& t, int depth) {
    checkDepth(depth);
    // Nothing to collect, nothing to refuse and no level too deep below: pass over it.
    const unsigned char wanted = (metas ? TmNode::kMeta : TmNode::kVar) | TmNode::kFlex;
    if (!(t->occurs & wanted) && depth + t->height - 1 <= kMaxTermDepth) return;
    if (const auto* v = std::get_if<TmV>(&t->v)) {
      if (!metas && free(v->name)) out.push_back(v->name);
    } else if (const auto* f = std::get_if<TmFun>(&t->v)) {
      for (const auto& a : f->args) go(a, depth + 1);
    } else if (const auto* m = std::get_if<TmMeta>(&t->v)) {
      if (metas && free(m->m)) out.push_back(m->m);
      for (const auto& a : m->args) go(a, depth + 1);
    } else if (const auto* x = std::get_if<TmAbs>(&t->v)) {
      int& n = bound[x->x];
      ++n;
      go(x->body, depth + 1);
      --bound[x->x];
    } else {
      flexMet(metas ? "freeMvars" : "freevars");
    }
  }
};

void append(Names& to, const Names& from) { to.insert(to.end(), from.begin(), from.end()); }

Names firstOccurrences(const Names& xs) {
  Names out;
  for (const auto& x : xs)
    if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
  return out;
}

void boundvarsRGo(const RTm& t, Names& out, int depth) {
  checkDepth(depth);
  if (const auto* a = std::get_if<RApp>(&t->v)) {
    boundvarsRGo(a->fun, out, depth + 1);
    boundvarsRGo(a->arg, out, depth + 1);
  } else if (const auto* q = std::get_if<RSeq>(&t->v)) {
    boundvarsRGo(q->head, out, depth + 1);
    boundvarsRGo(q->rest, out, depth + 1);
  } else if (const auto* l = std::get_if<RLam>(&t->v)) {
    append(out, l->xs);
    boundvarsRGo(l->body, out, depth + 1);
  }
}

template <class Alt, class Out>
Out firstSection(const RDecls& ds, Out Alt::*field) {
  for (const auto& d : ds)
    if (const auto* s = std::get_if<Alt>(&d)) return s->*field;
  return Out{};
}


void termRaw(const Term& t, TextBuf& b, int depth);

void termSmart(const Term& t, TextBuf& b, int depth) {
  size_t from = b.mark();
  termRaw(t, b, depth);
  b.smartPar(from);
}

void termRaw(const Term& t, TextBuf& b, int depth) {
  checkDepth(depth);
  if (const auto* w = std::get_if<TermW>(&t->v)) {
    b << w->name;
  } else if (const auto* o = std::get_if<TermO>(&t->v)) {
    b << o->name;
  } else if (const auto* c = std::get_if<TermC>(&t->v)) {
    b << showIdAFSM(c->name);
  } else if (const auto* a = std::get_if<TermApp>(&t->v)) {
    b << '(';
    termSmart(a->fun, b, depth + 1);
    b << ' ';
    termRaw(a->arg, b, depth + 1);
    b << ')';
  } else if (const auto* l = std::get_if<TermAbs>(&t->v)) {
    b << "(\\" << l->x << '.';
    termSmart(l->body, b, depth + 1);
    b << ')';
  } else if (const auto* p = std::get_if<TermPair>(&t->v)) {
    termRaw(p->left, b, depth + 1);
    b << " :#: ";
    termRaw(p->right, b, depth + 1);
  } else {
    b << "End";
  }
}

// The object variable and the converted arguments, in constructor text.
std::string headText(const Name& x, const Tms& args) {
  return ctorText(x) + "|" + ctorText(args);
}

Term toLterm(const Tm& t, int depth);

[[gnu::noinline]] Term applied(Term h, const Tms& args, int depth) {
  for (const auto& a : args) h = mkApp(std::move(h), toLterm(a, depth + 1));
  return h;
}

Term toLterm(const Tm& t, int depth) {
  checkDepth(depth);
  if (const auto* v = std::get_if<TmV>(&t->v)) return mkO(v->name);
  if (const auto* f = std::get_if<TmFun>(&t->v)) return applied(mkC(f->f), f->args, depth);
  if (const auto* m = std::get_if<TmMeta>(&t->v)) return applied(mkW(m->m), m->args, depth);
  if (const auto* a = std::get_if<TmAbs>(&t->v)) return mkLam(a->x, toLterm(a->body, depth + 1));
  throw Error("metaTOlterm: a postponed flex-flex pair has no lambda-term");
}

Tm toMeta(const Term& t, int depth);

[[gnu::noinline]] Tm spineToMeta(const Term& t, int depth) {
  auto [h, as] = strip(t);
  Tms args;
  args.reserve(as.size());
  for (const auto& a : as) args.push_back(toMeta(a, depth + 1));
  if (const auto* w = std::get_if<TermW>(&h->v)) return mkMeta(w->name, std::move(args));
  if (const auto* c = std::get_if<TermC>(&h->v)) return mkFun(c->name, std::move(args));
  if (const auto* o = std::get_if<TermO>(&h->v))
    throw Error("ltermTOmeta: must not be happend " + headText(o->name, args));
  throw Error("ltermTOmeta: an application must be headed by a meta-variable or a constant");
}

Tm toMeta(const Term& t, int depth) {
  checkDepth(depth);
  if (const auto* w = std::get_if<TermW>(&t->v)) return mkMeta(w->name, {});
  if (const auto* o = std::get_if<TermO>(&t->v)) return mkV(o->name);
  if (const auto* c = std::get_if<TermC>(&t->v)) return mkFun(c->name, {});
  if (std::holds_alternative<TermApp>(t->v)) return spineToMeta(t, depth);
  if (const auto* l = std::get_if<TermAbs>(&t->v)) return mkAbs(l->x, toMeta(l->body, depth + 1));
  if (const auto* p = std::get_if<TermPair>(&t->v))
    return mkFlex(toMeta(p->left, depth + 1), toMeta(p->right, depth + 1));
  // End is the only remaining constructor; its constructor text is "End".
  throw Error("a lambda term 'End' is bad for tranlsation.");
}

}  // namespace

Names funsyms(const Tm& t) { Names out; funsymsGo(t, out, 0); return out; }
Names boundvars(const Tm& t) { Names out; boundvarsGo(t, out, 0); return out; }
bool nameIn(const Name& y, const Tm& t) {
  return anySubterm(t, [&](const Tm& u) {
    return std::visit(
        overloaded{
            [&](const TmV& n) { return n.name == y; },
            [](const TmFun&) { return false; },
            [&](const TmAbs& n) { return n.x == y; },
            [&](const TmMeta& n) { return n.m == y; },
            [](const TmFlex&) { return false; },
        },
        u->v);
  });
}

Names freevars(const Tm& t) {
  Names out;
  FreeWalk{false, out, {}}.go(t, 0);
  return out;
}
Names freeMvars(const Tm& t) {
  Names out;
  FreeWalk{true, out, {}}.go(t, 0);
  return out;
}

Names funsymsRule(const Rule& r) {
  Names out = funsyms(r.lhs);
  append(out, funsyms(r.rhs));
  return out;
}
Names funsymsNRule(const NRule& r) { return funsymsRule(r.rule); }
Names funsymsNRules(const NRules& rs) {
  Names out;
  for (const auto& r : rs) append(out, funsymsNRule(r));
  return out;
}

Names fvRule(const Rule& r) {
  Names out = freeMvars(r.lhs);
  append(out, freeMvars(r.rhs));
  return out;
}
Names fvRules(const Rules& rs) {
  Names out;
  for (const auto& r : rs) append(out, fvRule(r));
  return firstOccurrences(out);
}
Names fvRules(const NRules& rs) {
  Names out;
  for (const auto& r : rs) append(out, fvRule(r.rule));
  return firstOccurrences(out);
}

Names boundvarsR(const RTm& t) { Names out; boundvarsRGo(t, out, 0); return out; }

std::vector<RRule> getRULES(const RDecls& ds) { return firstSection(ds, &RRules::rules); }
Sig getFUN(const RDecls& ds) { return firstSection(ds, &RFun::decls); }
Sig getVAR(const RDecls& ds) { return firstSection(ds, &RVar::decls); }
Names getVARS(const RDecls& ds) { return funsymsSig(getVAR(ds)); }

Names funsymsSig(const Sig& s) {
  Names out;
  out.reserve(s.size());
  for (const auto& d : s) out.push_back(d.name);
  return out;
}

Ty firstKnown(const Tys& ts) {
  for (const auto& t : ts)
    if (!std::holds_alternative<TyUnknown>(t->v)) return t;
  return mkUnknown();
}

const Name& rootfun(const Tm& t) {
  if (const auto* f = std::get_if<TmFun>(&t->v)) return f->f;
  throw Error("not possible in rootfun.");
}

std::pair<Term, Terms> strip(const Term& t) { return strip_(t, {}); }

std::pair<Term, Terms> strip_(const Term& t, const Terms& more) {
  Terms rev;  // arguments met from the outside in
  Term h = t;
  while (const auto* a = std::get_if<TermApp>(&h->v)) {
    rev.push_back(a->arg);
    h = a->fun;
  }
  Terms args(rev.rbegin(), rev.rend());
  args.insert(args.end(), more.begin(), more.end());
  return {h, std::move(args)};
}

std::pair<Tm, Tms> stripTm(const Tm& t) { return stripTm_(t, {}); }

std::pair<Tm, Tms> stripTm_(const Tm& t, const Tms& acc) {
  Tms rev;
  Tm h = t;
  for (const TmFun* f; (f = std::get_if<TmFun>(&h->v)) && f->args.size() == 2;) {
    rev.push_back(f->args[1]);
    h = f->args[0];
  }
  Tms args(rev.rbegin(), rev.rend());
  args.insert(args.end(), acc.begin(), acc.end());
  return {h, std::move(args)};
}

std::string showTerm_(const Term& t) {
  TextBuf b;
  termRaw(t, b, 0);
  return b.take();
}

std::string showTerm(const Term& t) {
  TextBuf b;
  termSmart(t, b, 0);
  return b.take();
}

std::string showTmTRS(const Tm& t) { return showTerm(metaTOlterm(t)); }

Term metaTOlterm(const Tm& t) { return toLterm(t, 0); }
Tm ltermTOmeta(const Term& t) { return toMeta(t, 0); }

int asc(char c) { return static_cast<unsigned char>(c); }

void prin(const std::string& s) { std::cout << s << '\n'; }
void pri(const std::string& s) { std::cout << s; }

}  // namespace drim
