// Solver-neutral formulas: constructors, variable numbering and SMT-LIB text.
#include "termination/Smt.h"

#include "model/Types.h"

namespace drim {

namespace {
// Builds every compound node. Literals, variables and quantifiers set their extra fields
// themselves.
Sy node(SyOp op, std::vector<Sy> kids = {}) {
  auto n = std::make_shared<SyNode>();
  n->op = op;
  n->kids = std::move(kids);
  return n;
}
}  // namespace

Sy syLit(std::int64_t v) {
  auto n = std::make_shared<SyNode>();
  n->op = SyOp::Lit;
  n->lit = v;
  return n;
}
Sy syVar(int k) {
  auto n = std::make_shared<SyNode>();
  n->op = SyOp::Var;
  n->var = k;
  return n;
}
Sy syAdd(Sy a, Sy b) { return node(SyOp::Add, {std::move(a), std::move(b)}); }
Sy syMul(Sy a, Sy b) { return node(SyOp::Mul, {std::move(a), std::move(b)}); }
Sy syGt(Sy a, Sy b) { return node(SyOp::Gt, {std::move(a), std::move(b)}); }
Sy syGe(Sy a, Sy b) { return node(SyOp::Ge, {std::move(a), std::move(b)}); }
// Collapsing zero or one conjunct keeps the text free of "(and)" with too few operands.
Sy syAnd(std::vector<Sy> bs) {
  if (bs.empty()) return syTrue();
  if (bs.size() == 1) return bs.front();
  return node(SyOp::And, std::move(bs));
}
Sy syImplies(Sy a, Sy b) { return node(SyOp::Implies, {std::move(a), std::move(b)}); }
Sy syTrue() { return node(SyOp::True); }
// SMT-LIB needs at least one bound variable in forall, so an empty list yields the bare body.
Sy syForall(std::vector<int> vars, Sy body) {
  if (vars.empty()) return body;
  auto n = std::make_shared<SyNode>();
  n->op = SyOp::Forall;
  n->kids = {std::move(body)};
  n->bound = std::move(vars);
  return n;
}

// Existential and universal variables share one numbering, the index into names_. Existential
// names count only existentials: after forall(), forall(), exists(), the new variable is number 2,
// named "s0".
int SyRun::exists() {
  int k = static_cast<int>(names_.size());
  names_.push_back(std::string(1, 's').append(std::to_string(exists_.size())));
  exists_.push_back(k);
  return k;
}

int SyRun::forall() {
  int k = static_cast<int>(names_.size());
  names_.push_back(std::string(1, 'u').append(std::to_string(universals_++)));
  return k;
}

namespace {
// Appends f in prefix form. The binary helper also prints And with any number of operands.
void smtTo(std::string& out, const Sy& f, const SyRun& run) {
  auto binary = [&](const char* op) {
    out += '(';
    out += op;
    for (const auto& k : f->kids) {
      out += ' ';
      smtTo(out, k, run);
    }
    out += ')';
  };
  switch (f->op) {
    case SyOp::Lit:
      // Negating through unsigned arithmetic also covers the smallest int64. -5 prints as "(- 5)".
      if (f->lit < 0) {  // SMT-LIB has no negative literals
        out += "(- " + std::to_string(0ULL - static_cast<unsigned long long>(f->lit)) + ")";
      } else {
        out += std::to_string(f->lit);
      }
      break;
    case SyOp::Var: out += run.nameOf(f->var); break;
    case SyOp::Add: binary("+"); break;
    case SyOp::Mul: binary("*"); break;
    case SyOp::Gt: binary(">"); break;
    case SyOp::Ge: binary(">="); break;
    case SyOp::And: binary("and"); break;
    case SyOp::Implies: binary("=>"); break;
    case SyOp::True: out += "true"; break;
    // Every bound variable is declared with sort Int.
    case SyOp::Forall:
      out += "(forall (";
      for (size_t i = 0; i < f->bound.size(); ++i) {
        if (i) out += ' ';
        out += "(" + run.nameOf(f->bound[i]) + " Int)";
      }
      out += ") ";
      smtTo(out, f->kids.front(), run);
      out += ')';
      break;
  }
}
}  // namespace

// Only existentials become declared constants. Universals appear only inside their forall binders.
std::string syToSmtLib(const Sy& formula, const SyRun& run) {
  std::string out;
  for (int k : run.existentials()) out += "(declare-fun " + run.nameOf(k) + " () Int)\n";
  out += "(assert ";
  smtTo(out, formula, run);
  out += ")\n";
  return out;
}

}  // namespace drim
