// The printing entry points of the interactive layer.
#include "api/Printing.h"

#include <iostream>

#include "api/Cells.h"
#include "api/Flat.h"
#include "model/Print.h"
#include "model/PrintTy.h"

namespace drim {

// Terms and rules are shown in the current log mode, while declarations, signatures and types take
// no mode.
void pr(const NRule& r) { std::cout << showNRule(xxGetLogMode(), r) << '\n'; }
void pr(const NRules& rs) { std::cout << showRules(xxGetLogMode(), rs) << '\n'; }
void pr(const Tm& t) { std::cout << showTm(xxGetLogMode(), t) << '\n'; }
void pr(const Decl& d) { std::cout << showDecl(d) << '\n'; }
void pr(const Sig& s) { std::cout << showSig(s) << '\n'; }
void pr(const Ty& t) { std::cout << showTy(t) << '\n'; }
// The sections are first translated with toDRIM, which draws names from the thread's supply.
void pr(const RDecls& ds) { pr(toDRIM(ds)); }
void prin(const std::string& s) { std::cout << s << '\n'; }
void pri(const std::string& s) { std::cout << s; }

}  // namespace drim
