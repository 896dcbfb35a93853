// Lambda-term toolkit of the pattern unifier.
#include "unify/Lambda.h"

namespace drim {

#define NOT_YET(n) throw Error(n " not built yet")
Name xxNewO(const Name&) { NOT_YET("xxNewO"); }
Term xxNewW(const Name&) { NOT_YET("xxNewW"); }
LSubst xxFail(const std::string&) { NOT_YET("xxFail"); }
Name unO(const Term&) { NOT_YET("unO"); }
Term gr(const Term&) { NOT_YET("gr"); }
Term rg(const Term&) { NOT_YET("rg"); }
Names fv(const Term&) { NOT_YET("fv"); }
Names bdv(const Term&) { NOT_YET("bdv"); }
Names fmv(const Term&) { NOT_YET("fmv"); }
Term substvar(const Term&, const Name&, const Term&) { NOT_YET("substvar"); }
Term rename(const Name&, const Name&, const Term&) { NOT_YET("rename"); }
Term ap(const Term&, const Term&) { NOT_YET("ap"); }
Term betaNF(const Term&) { NOT_YET("betaNF"); }
Term red(const Term&, const Terms&) { NOT_YET("red"); }
Term subst(const Term&, const Name&, const Term&) { NOT_YET("subst"); }
LSubst co(const LSubst&, const LSubst&) { NOT_YET("co"); }
LSubst composeAll(const LSubst&) { NOT_YET("composeAll"); }
MSubst ltermsubTOmetasub(const LSubst&) { NOT_YET("ltermsubTOmetasub"); }
Term devar(const LSubst&, const Term&) { NOT_YET("devar"); }
bool occ(const Name&, const LSubst&, const Term&) { NOT_YET("occ"); }
Term devarBy(const SubstLookup&, const Term&) { NOT_YET("devarBy"); }
bool occBy(const Name&, const SubstLookup&, const Term&) { NOT_YET("occBy"); }
Names mkvarsN(size_t) { NOT_YET("mkvars"); }
Terms eqsel(const Names&, const Terms&, const Terms&) { NOT_YET("eqsel"); }
Term discharge(const std::vector<std::pair<Term, Name>>&, const Term&) { NOT_YET("discharge"); }
Term abst(const Names&, const Term&) { NOT_YET("abst"); }
Term hnf(const Names&, const Term&, const Terms&) { NOT_YET("hnf"); }
Term ext(const Names&, const Term&) { NOT_YET("ext"); }
Terms subterms(const Term&) { NOT_YET("subterms"); }
Terms strict_subterms(const Term&) { NOT_YET("strict_subterms"); }
bool isStrictSubterm(const Term&, const Term&) { NOT_YET("isStrictSubterm"); }
bool global_restriction(const Name&, const Terms&, const Name&, const Terms&) { NOT_YET("global_restriction"); }
bool local_restriction(const Term&, const Terms&) { NOT_YET("local_restriction"); }
char whichSide(const std::string&) { NOT_YET("whichSide"); }
bool flexSymbol(const Name&) { NOT_YET("flexSymbol"); }

}  // namespace drim
