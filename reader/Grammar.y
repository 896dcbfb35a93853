// The reader's grammar: rule files, raw terms and raw rule lists, and the
// native notation of meta-terms, rules, declarations and types. A start token
// in front of the token stream selects the start symbol.
%require "3.8"
%language "c++"
%skeleton "lalr1.cc"
%define api.namespace {drim::grammar}
%define api.parser.class {GrammarParser}
%define api.value.type variant
%define api.token.constructor
%define api.token.prefix {TOK_}
// Byte offsets in the scanned text: where each rule stands, and where reading stopped.
%locations
%define api.location.type {drim::SourceSpan}
// The tokens a failed state would have taken, for the syntax error's advice.
%define parse.error custom
%define parse.lac full
%parse-param {drim::grammar::Input& in}
%lex-param {drim::grammar::Input& in}

// Conflicts left to the defaults (4 shift/reduce, 7 reduce/reduce, counts
// pinned by reader/CMakeLists.txt). Rule files (3 and 2): "( ty )" shifts ")"; "--->" groups to the
// right; a comma after the type of "] -->" continues an argument list; at "->"
// after an arrow's result, that result becomes an argument list (the earlier
// rule wins). Native notation (1 and 5, the latter one per lookahead token):
// "( word )" before a rule is a label; a second separator that a rule or a
// separator may follow opens a new group of separators (the earlier rule wins).

%code requires {
#include "reader/GrammarInput.h"
}

%code {
namespace drim::grammar {
GrammarParser::symbol_type yylex(Input& in);
}
}

// A start token selects the start symbol; the scanner's tokens follow.
%token START_TRS START_RTM START_RRULES
%token START_TM START_TY START_DECL START_DECLS START_RULE START_NRULE START_NRULES

// Every token of the scanner. Tokens that no production of a start symbol
// uses are syntax errors wherever the parser reaches them.
%token TAt TPlus TQuestion TAssign TTilde TNL TComma TAngleL TAngleR TRewrite
%token TSemiColon TSqL TSqR TCurL TCurR
%token <std::string> TWd TUpper
%token TEq TBSlash TAMP TLongArrow TLonglongArrow TArrow TDArrow TDLongArrow
%token TBind TColon TDot TParL TParR TTimes TComp TDiv TFUN TVAR TRULES TCOMMENT

%nterm <std::vector<RDecl>> trs
%nterm <RDecl> section
%nterm <std::string> ident
%nterm <Decl> sigdecl
%nterm <Sig> sigdecls
%nterm <RRule> rrule
%nterm <std::vector<RRule>> rrules rrulelist
%nterm <std::vector<Name>> idents
%nterm <PTm> rtm rtmtail
%nterm <PTy> ty bty
%nterm <PTys> tys btys
%nterm <PMTm> tm
%nterm <PMTms> tms
%nterm <Rule> rule
%nterm <NRule> nrule
%nterm <NRules> nrules
%nterm <Decl> decl
%nterm <Sig> decls

// Application is left-associative over every token that can begin a term;
// an abstraction body extends as far right as a term can.
%precedence LAM
%left APP TWd TUpper TParL TBSlash
// A comma directly before "->" closes that arrow's argument list, and a
// comma after an arrow's result continues the next arrow's argument list.
%precedence TArrow
%precedence TComma
// The native infix operators share one level and group to the right; an
// abstraction body and a conditional's last operand extend as far as they can.
%right INFIX TAt TPlus TTimes TComp TQuestion TBind TAssign

// The lists of a rule file (sections, declarations, rules) are left-recursive,
// so that a long list keeps the parser's stack short and is built in order.
// The other lists are collected in reverse (right recursion reduces the last
// element first) and turned around once where the enclosing value is built.
%%

start: START_TRS trs { in.result = std::move($2); }
     | START_RTM rtm { in.result = std::move($2.t); }
     | START_RRULES rrules { in.result = std::move($2); }
     | START_TM tm { in.result = std::move($2.t); }
     | START_TY ty { in.result = std::move($2.t); }
     | START_DECL decl { in.result = std::move($2); }
     | START_DECLS decls { in.result = reversed(std::move($2)); }
     | START_RULE rule { in.result = std::move($2); }
     | START_NRULE nrule { in.result = std::move($2); }
     | START_NRULES nrules { in.result = reversed(std::move($2)); }
     ;

trs: trs section { $$ = std::move($1); $$.push_back(std::move($2)); }
   | %empty { }
   ;

section: TParL TFUN sigdecls TParR { $$ = RFun{std::move($3)}; }
       | TParL TVAR sigdecls TParR { $$ = RVar{std::move($3)}; }
       | TParL TRULES rrules TParR { $$ = RRules{std::move($3)}; }
       | TParL TCOMMENT TWd TParR { $$ = RComment{"comment"}; }
       ;

ident: TWd { $$ = std::move($1); }
     | TUpper { $$ = std::move($1); }
     ;

sigdecl: ident TColon ty { $$ = Decl{std::move($1), std::move($3.t)}; }
       ;

sigdecls: sigdecls sigdecl { $$ = std::move($1); $$.push_back(std::move($2)); }
        | %empty { }
        ;

rrule: rtm TArrow rtm { $$ = RRule{std::move($1.t), std::move($3.t), @$}; }
     ;

// Rules separated by commas, a trailing comma allowed.
rrules: rrulelist { $$ = std::move($1); }
      | rrulelist TComma { $$ = std::move($1); }
      | %empty { }
      ;

rrulelist: rrule { $$.push_back(std::move($1)); }
         | rrulelist TComma rrule { $$ = std::move($1); $$.push_back(std::move($3)); }
         ;

idents: ident { $$.push_back(std::move($1)); }
      | ident idents { $$ = std::move($2); $$.push_back(std::move($1)); }
      ;

rtm: ident { $$ = PTm{in.terms.id(std::move($1)), 1}; }
   | TBSlash idents TDot rtm %prec LAM { $$ = lam(reversed(std::move($2)), $4); }
   | rtm rtm %prec APP { $$ = app(in.terms, $1, $2); }
   | TParL TParR { $$ = PTm{in.terms.end(), 1}; }
   | TParL rtm TParR { $$ = std::move($2); }
   | TParL rtm TComma rtmtail TParR { $$ = seq(in.terms, $2, $4); }
   ;

rtmtail: rtm TComma rtmtail { $$ = seq(in.terms, $1, $3); }
       | rtm { $$ = seq(in.terms, $1, PTm{in.terms.end(), 1}); }
       ;

// tys before ty: at "->" after an arrow's result, the result becomes the
// next arrow's argument list (the arrow is right-associative).
tys: ty { $$ = PTys{{std::move($1.t)}, $1.d}; }
   | ty TComma tys { $$ = cons(std::move($1), std::move($3)); }
   | %empty { }
   | TParL tys TParR { $$ = std::move($2); }
   ;

ty: TWd { $$ = PTy{in.base(std::move($1)), 1}; }
  | TUpper { $$ = PTy{mkTyCon(std::move($1), {}), 1}; }
  | TUpper TParL tys TParR { $$ = tyCon(std::move($1), std::move($3)); }
  | tys TArrow ty { $$ = arrow(in, std::move($1), $3); }
  | TParL ty TParR { $$ = std::move($2); }
  | TSqL btys TSqR TLongArrow ty { $$ = arrow(in, std::move($2), $5); }
  ;

bty: TWd { $$ = PTy{in.base(std::move($1)), 1}; }
   | TUpper { $$ = PTy{mkTyCon(std::move($1), {}), 1}; }
   | TUpper TParL btys TParR { $$ = tyCon(std::move($1), std::move($3)); }
   | bty TLonglongArrow bty { $$ = arrow(in, PTys{{$1.t}, $1.d}, $3); }
   | TParL bty TParR { $$ = std::move($2); }
   ;

btys: bty { $$ = PTys{{std::move($1.t)}, $1.d}; }
    | bty TComma btys { $$ = cons(std::move($1), std::move($3)); }
    | %empty { }
    ;

// The native notation. Its lists are collected in reverse like the others.

tm: TWd { $$ = var(std::move($1)); }
  | TWd TParL tms TParR { $$ = fun(std::move($1), std::move($3)); }
  | TParL tm TParR { $$ = std::move($2); }
  | TUpper { $$ = meta(std::move($1), {}); }
  | TUpper TSqL tms TSqR { $$ = meta(std::move($1), std::move($3)); }
  | tm TAt tm { $$ = op("app", {$1, $3}); }
  | tm TPlus tm { $$ = op("plus", {$1, $3}); }
  | tm TTimes tm { $$ = op("times", {$1, $3}); }
  | tm TComp tm { $$ = op("comp", {$1, $3}); }
  | tm TQuestion tm { $$ = op("qu", {$1, $3}); }
  | tm TBind tm { $$ = op("bind", {$1, $3}); }
  | tm TAssign tm { $$ = op("upd", {$1, $3}); }
  | tm TQuestion TAngleL tm TAngleR tm %prec INFIX { $$ = op("pqu", {$4, $1, $6}); }
  | tm TQuestion TAngleL tm TTilde tm TAngleR tm %prec INFIX
      { $$ = op("peq", {$4, $6, $1, $8}); }
  | TWd TDot tm %prec INFIX { $$ = abs(std::move($1), $3); }
  ;

tms: tm TComma tms { $$ = cons(std::move($1), std::move($3)); }
   | tm { $$ = cons(std::move($1), {}); }
   | %empty { }
   ;

rule: tm TDArrow tm { $$ = Rule{std::move($1.t), std::move($3.t)}; }
    | tm TEq tm { $$ = Rule{std::move($1.t), std::move($3.t)}; }
    ;

// "(" word ")" at the start is a label, never a parenthesised variable (the
// shift wins).
nrule: TParL TWd TParR rule { $$ = NRule{std::move($2), std::move($4)}; }
     | rule { $$ = NRule{"", std::move($1)}; }
     ;

nrules: seps nrule seps nrules { $$ = std::move($4); $$.push_back(std::move($2)); }
      | nrule seps nrules { $$ = std::move($3); $$.push_back(std::move($1)); }
      | nrule { $$.push_back(std::move($1)); }
      | %empty { }
      ;

sep: TNL
   | TSemiColon
   ;

// "seps: sep" first: a separator after the first one that may still be
// followed by a rule opens a new group of leading separators.
seps: sep
    | seps sep
    ;

decl: TWd TColon ty { $$ = Decl{std::move($1), std::move($3.t)}; }
    ;

decls: decl { $$.push_back(std::move($1)); }
     | decl TNL { $$.push_back(std::move($1)); }
     | decl TSemiColon decls { $$ = std::move($3); $$.push_back(std::move($1)); }
     | decl TNL decls { $$ = std::move($3); $$.push_back(std::move($1)); }
     | TNL decl { $$.push_back(std::move($2)); }
     | TNL decl TSemiColon decls { $$ = std::move($4); $$.push_back(std::move($2)); }
     | TNL decl TNL decls { $$ = std::move($4); $$.push_back(std::move($2)); }
     ;

%%

namespace drim::grammar {

void GrammarParser::error(const location_type&, const std::string&) {
  // The message is made by the caller from the offending token and those after it.
}

namespace {
// The scanner's token of a terminal; none for the end and the start tokens.
std::optional<Tok> scannerToken(GrammarParser::symbol_kind_type k) {
  using S = GrammarParser::symbol_kind;
  switch (k) {
    case S::S_TAt: return Tok::TAt;
    case S::S_TPlus: return Tok::TPlus;
    case S::S_TQuestion: return Tok::TQuestion;
    case S::S_TAssign: return Tok::TAssign;
    case S::S_TTilde: return Tok::TTilde;
    case S::S_TNL: return Tok::TNL;
    case S::S_TComma: return Tok::TComma;
    case S::S_TAngleL: return Tok::TAngleL;
    case S::S_TAngleR: return Tok::TAngleR;
    case S::S_TRewrite: return Tok::TRewrite;
    case S::S_TSemiColon: return Tok::TSemiColon;
    case S::S_TSqL: return Tok::TSqL;
    case S::S_TSqR: return Tok::TSqR;
    case S::S_TCurL: return Tok::TCurL;
    case S::S_TCurR: return Tok::TCurR;
    case S::S_TWd: return Tok::TWd;
    case S::S_TUpper: return Tok::TUpper;
    case S::S_TEq: return Tok::TEq;
    case S::S_TBSlash: return Tok::TBSlash;
    case S::S_TAMP: return Tok::TAMP;
    case S::S_TLongArrow: return Tok::TLongArrow;
    case S::S_TLonglongArrow: return Tok::TLonglongArrow;
    case S::S_TArrow: return Tok::TArrow;
    case S::S_TDArrow: return Tok::TDArrow;
    case S::S_TDLongArrow: return Tok::TDLongArrow;
    case S::S_TBind: return Tok::TBind;
    case S::S_TColon: return Tok::TColon;
    case S::S_TDot: return Tok::TDot;
    case S::S_TParL: return Tok::TParL;
    case S::S_TParR: return Tok::TParR;
    case S::S_TTimes: return Tok::TTimes;
    case S::S_TComp: return Tok::TComp;
    case S::S_TDiv: return Tok::TDiv;
    case S::S_TFUN: return Tok::TFUN;
    case S::S_TVAR: return Tok::TVAR;
    case S::S_TRULES: return Tok::TRULES;
    case S::S_TCOMMENT: return Tok::TCOMMENT;
    default: return std::nullopt;
  }
}
}  // namespace

void GrammarParser::report_syntax_error(const context& ctx) const {
  symbol_kind_type kinds[YYNTOKENS];
  const int n = ctx.expected_tokens(kinds, YYNTOKENS);
  in.expected.clear();
  in.expectsEnd = false;
  for (int i = 0; i < n; ++i) {
    if (kinds[i] == symbol_kind::S_YYEOF) in.expectsEnd = true;
    if (std::optional<Tok> t = scannerToken(kinds[i])) in.expected.push_back(*t);
  }
}

}  // namespace drim::grammar
