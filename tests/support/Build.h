// Short builders of the values the unit tests are written with: meta-terms,
// types, rules, lambda-terms and the reader's raw terms.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "model/Types.h"

namespace drim::test {

// Meta-terms: V x, f :< ts (c f for no arguments), x :. t, M :$ ts.
Tm v(const Name& x);
Tm c(const Name& f);
Tm f(const Name& g, Tms ts = {});
Tm lam(const Name& x, Tm body);
Tm m(const Name& M, Tms ts = {});
Tm chain(const Name& g, int n, Tm t);  // g applied n times around t: g(g(...g(t)))

// Types: B b and ts :-> t.
Ty b(const Name& base);
Ty arr(Tys args, Ty result);

// The labelled rule label :! (l :=> r).
NRule rule(const Name& label, Tm l, Tm r);

// Lambda-terms: W m, O x, C c, h applied to the arguments left-nested, x :.: t.
Term W(const Name& m);
Term O(const Name& x);
Term C(const Name& c);
Term A(Term h, std::initializer_list<Term> args);
Term L(const Name& x, Term body);

// Raw terms as the reader builds them: RID, application, abstraction over
// names, h :#:: rest and REnd; the argument list (a1, ..., an) and f(a1, ..., an).
RTm rid(const Name& x);
RTm rapp(RTm s, RTm t);
RTm rlam(std::vector<Name> xs, RTm body);
RTm rseq(RTm head, RTm rest);
RTm rend();
RTm rargs(std::vector<RTm> as);
RTm rcall(const Name& f, std::vector<RTm> as);

}  // namespace drim::test
