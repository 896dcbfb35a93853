<?xml version="1.0"?>
<!--
  xtc2tpdb-hor.xsl: a higher-order problem of the termination competition
  (XML: <problem><trs><rules>, <higherOrderSignature>) as the section text
  that Main reads back from xsltproc:

    (FUN                      one line per function symbol:  f : a, (a -> b) -> b
    )                         (argument types before the last arrow, by commas)
    (VAR                      one line per declared variable:  F : a -> b
    )
    (RULES                    one line per rule:  lhs -> rhs
    )

  Terms: f(s, t) for a function symbol with arguments, F(s, t) for a
  variable applied, \x1. t for an abstraction; an application whose head is
  an abstraction becomes (\x1. t) (s) (u). Applications with a symbol or a
  variable at the head are flattened: <application> of f(s) to t is f(s, t).
  Binder types are dropped; the rule-file syntax has none.

  Names. The rule-file reader wants words of ASCII letters, digits and "_";
  declared variables must differ from function symbols, and from each other
  up to case, because Main upper-cases them. So, consistently within a file:
    - in every name, "'" becomes "d" and any other character that is not an
      ASCII letter, digit or "_" becomes "_";
    - function symbols start with a lower-case letter: a first upper-case
      letter is lowered (I -> i); a name that then starts with no letter, or
      reads "ap" (Main's application symbol) or "x" and digits (the bound
      names below), gets "f" in front (0 -> f0, 01 -> f01);
    - declared variables start with an upper-case letter: a first lower-case
      letter is raised (lf -> Lf); "V" goes in front of a name that starts
      with no letter, or reads FUN, VAR or RULES, or starts with COMMENT;
    - base types are lower-case (ArrNN -> arrnn), with "t" in front when they
      start with no letter;
    - bound variables are x1, x2, ... numbered per rule in document order;
    - a new name already taken by another name of its kind (variables:
      up to case) gets "_2", "_3", ...; names that need no change keep theirs.
  So function symbols start in lower case and variables in upper case, and
  neither can meet a bound name.

  Input that does not fit (an unknown element, a rule without <lhs>, an
  undeclared name, ...) stops the run with xsl:message terminate="yes", so
  xsltproc fails and Main writes nothing for the file. The strategy, start
  terms, status and meta-information are not read.

  Main runs: xsltproc xtc2tpdb-hor.xsl FILE, in the working folder.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:exsl="http://exslt.org/common" xmlns:set="http://exslt.org/sets"
    xmlns:t="urn:xtc2tpdb-hor:tables">
  <xsl:output method="text" encoding="US-ASCII"/>

  <xsl:variable name="NL" select="'&#10;'"/>
  <xsl:variable name="TAB" select="'&#9;'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="digits" select="'0123456789'"/>
  <xsl:variable name="word" select="concat($lower, $upper, $digits, '_')"/>
  <xsl:variable name="underscores"
    select="'________________________________________________________________'"/>

  <!-- Key patterns and expressions may not use variables: the alphabets
       are spelled out. -->
  <xsl:key name="fun" match="funcDeclaration" use="normalize-space(name)"/>
  <xsl:key name="var" match="varDeclaration" use="normalize-space(var)"/>
  <xsl:key name="basic" match="basic" use="normalize-space(.)"/>

  <!-- Name tables ====================================================== -->

  <!-- Names already in the target form keep them: function symbols and base
       types by name, readable variables by their names in upper case (the
       first of each such name keeps it). -->
  <xsl:key name="keptFun" use="normalize-space(name)" match="funcDeclaration[
      string-length(normalize-space(name)) &gt; 0
      and translate(normalize-space(name),
                    'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_', '') = ''
      and contains('abcdefghijklmnopqrstuvwxyz', substring(normalize-space(name), 1, 1))
      and normalize-space(name) != 'ap'
      and not(substring(normalize-space(name), 1, 1) = 'x'
              and string-length(normalize-space(name)) &gt; 1
              and translate(substring(normalize-space(name), 2), '0123456789', '') = '')]"/>
  <xsl:key name="readableUp"
    use="translate(normalize-space(var), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"
    match="varDeclaration[
      string-length(normalize-space(var)) &gt; 0
      and translate(normalize-space(var),
                    'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_', '') = ''
      and contains('ABCDEFGHIJKLMNOPQRSTUVWXYZ', substring(normalize-space(var), 1, 1))
      and normalize-space(var) != 'FUN' and normalize-space(var) != 'VAR'
      and normalize-space(var) != 'RULES'
      and not(starts-with(normalize-space(var), 'COMMENT'))]"/>
  <xsl:key name="keptType" use="normalize-space(.)" match="basic[
      string-length(normalize-space(.)) &gt; 0
      and translate(normalize-space(.), 'abcdefghijklmnopqrstuvwxyz0123456789_', '') = ''
      and contains('abcdefghijklmnopqrstuvwxyz', substring(normalize-space(.), 1, 1))]"/>
  <!-- In the tables made below: the names to rename by their part, the
       renamed ones by their old names. -->
  <xsl:key name="part" match="t:todo" use="@part"/>
  <xsl:key name="renamed" match="t:renamed" use="@old"/>

  <xsl:variable name="doc" select="/"/>
  <!-- The first basic type of each name. Only the first of each text is
       looked up by name: a key's node set is copied whole at every call. -->
  <xsl:variable name="basics" select="set:distinct(//basic)[
      generate-id() = generate-id(key('basic', normalize-space(.))[1])]"/>

  <!-- Each table: a <t:renamed old="..." new="..."/> per renamed name. -->
  <xsl:variable name="funTable" select="exsl:node-set($funRenamed)"/>
  <xsl:variable name="funRenamed">
    <xsl:call-template name="table">
      <xsl:with-param name="kind" select="'fun'"/>
      <xsl:with-param name="todo" select="//funcDeclaration[not(key('keptFun', normalize-space(name)))]/name"/>
    </xsl:call-template>
  </xsl:variable>
  <xsl:variable name="varTable" select="exsl:node-set($varRenamed)"/>
  <xsl:variable name="varRenamed">
    <xsl:call-template name="table">
      <xsl:with-param name="kind" select="'var'"/>
      <xsl:with-param name="todo" select="//varDeclaration[generate-id() != generate-id(
          key('readableUp', translate(normalize-space(var), $lower, $upper))[1])]/var"/>
    </xsl:call-template>
  </xsl:variable>
  <xsl:variable name="typeTable" select="exsl:node-set($typeRenamed)"/>
  <xsl:variable name="typeRenamed">
    <xsl:call-template name="table">
      <xsl:with-param name="kind" select="'type'"/>
      <xsl:with-param name="todo" select="$basics[not(key('keptType', normalize-space(.)))]"/>
    </xsl:call-template>
  </xsl:variable>

  <!-- A new name ends in its candidate's key or in that key followed by "_"
       and a number, so two names can meet only when their candidates' keys
       agree up to trailing digits and "_": each such part is renamed on its
       own, its names in document order, and the set of taken names stays
       that of one part. -->
  <xsl:template name="table">
    <xsl:param name="kind"/>
    <xsl:param name="todo"/>
    <xsl:variable name="items">
      <xsl:for-each select="$todo">
        <xsl:variable name="candidate">
          <xsl:call-template name="candidate">
            <xsl:with-param name="kind" select="$kind"/>
            <xsl:with-param name="name" select="normalize-space(.)"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="key">
          <xsl:call-template name="key">
            <xsl:with-param name="kind" select="$kind"/>
            <xsl:with-param name="name" select="$candidate"/>
          </xsl:call-template>
        </xsl:variable>
        <t:todo old="{normalize-space(.)}" candidate="{$candidate}">
          <xsl:attribute name="part">
            <xsl:call-template name="stem">
              <xsl:with-param name="s" select="$key"/>
            </xsl:call-template>
          </xsl:attribute>
        </t:todo>
      </xsl:for-each>
    </xsl:variable>
    <xsl:for-each select="set:distinct(exsl:node-set($items)/t:todo/@part)">
      <xsl:variable name="renamed">
        <xsl:call-template name="rename">
          <xsl:with-param name="kind" select="$kind"/>
          <xsl:with-param name="todo" select="key('part', .)"/>
          <xsl:with-param name="taken" select="'|'"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:copy-of select="exsl:node-set($renamed)/t:renamed"/>
    </xsl:for-each>
  </xsl:template>

  <!-- s up to its last character that is neither a digit nor "_" (s has
       one), found by halving. -->
  <xsl:template name="stem">
    <xsl:param name="s"/>
    <xsl:param name="lo" select="1"/>
    <xsl:param name="hi" select="string-length($s)"/>
    <xsl:variable name="mid" select="floor(($lo + $hi) div 2)"/>
    <xsl:choose>
      <xsl:when test="$lo &gt;= $hi"><xsl:value-of select="substring($s, 1, $lo)"/></xsl:when>
      <xsl:when test="translate(substring($s, $mid + 1, $hi - $mid), '0123456789_', '') != ''">
        <xsl:call-template name="stem">
          <xsl:with-param name="s" select="$s"/>
          <xsl:with-param name="lo" select="$mid + 1"/>
          <xsl:with-param name="hi" select="$hi"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="stem">
          <xsl:with-param name="s" select="$s"/>
          <xsl:with-param name="lo" select="$lo"/>
          <xsl:with-param name="hi" select="$mid"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The names of $todo (of one part) renamed in document order, each
       avoiding the kept names, $taken and the ones before it. Result: the
       final taken keys and a line break as text, then a <t:renamed/> per
       name. Halving keeps the recursion shallow on large files. -->
  <xsl:template name="rename">
    <xsl:param name="kind"/>
    <xsl:param name="todo"/>
    <xsl:param name="taken"/>
    <xsl:variable name="n" select="count($todo)"/>
    <xsl:choose>
      <xsl:when test="$n = 0"><xsl:value-of select="concat($taken, $NL)"/></xsl:when>
      <xsl:when test="$n = 1">
        <xsl:variable name="new">
          <xsl:call-template name="free">
            <xsl:with-param name="kind" select="$kind"/>
            <xsl:with-param name="base" select="string($todo/@candidate)"/>
            <xsl:with-param name="taken" select="$taken"/>
            <xsl:with-param name="k" select="1"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="key">
          <xsl:call-template name="key">
            <xsl:with-param name="kind" select="$kind"/>
            <xsl:with-param name="name" select="$new"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:value-of select="concat($taken, $key, '|', $NL)"/>
        <t:renamed old="{$todo/@old}" new="{$new}"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor($n div 2)"/>
        <xsl:variable name="left">
          <xsl:call-template name="rename">
            <xsl:with-param name="kind" select="$kind"/>
            <xsl:with-param name="todo" select="$todo[position() &lt;= $half]"/>
            <xsl:with-param name="taken" select="$taken"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="right">
          <xsl:call-template name="rename">
            <xsl:with-param name="kind" select="$kind"/>
            <xsl:with-param name="todo" select="$todo[position() &gt; $half]"/>
            <xsl:with-param name="taken" select="substring-before($left, $NL)"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:value-of select="concat(substring-before($right, $NL), $NL)"/>
        <xsl:copy-of select="exsl:node-set($left)/t:renamed"/>
        <xsl:copy-of select="exsl:node-set($right)/t:renamed"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The readable form of a name of its kind, before clashes are seen to. -->
  <xsl:template name="candidate">
    <xsl:param name="kind"/>
    <xsl:param name="name"/>
    <xsl:variable name="primed" select="translate($name, &quot;'&quot;, 'd')"/>
    <xsl:variable name="bad" select="translate($primed, $word, '')"/>
    <xsl:variable name="s" select="translate($primed, $bad, $underscores)"/>
    <xsl:variable name="first" select="substring($s, 1, 1)"/>
    <xsl:variable name="rest" select="substring($s, 2)"/>
    <xsl:choose>
      <xsl:when test="$kind = 'fun'">
        <xsl:variable name="f" select="concat(translate($first, $upper, $lower), $rest)"/>
        <xsl:choose>
          <xsl:when test="$f = '' or not(contains($lower, substring($f, 1, 1))) or $f = 'ap'
                          or (substring($f, 1, 1) = 'x' and $rest != '' and translate($rest, $digits, '') = '')">
            <xsl:value-of select="concat('f', $f)"/>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="$f"/></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$kind = 'var'">
        <xsl:variable name="v" select="concat(translate($first, $lower, $upper), $rest)"/>
        <xsl:choose>
          <xsl:when test="$v = '' or not(contains($upper, substring($v, 1, 1)))
                          or $v = 'FUN' or $v = 'VAR' or $v = 'RULES' or starts-with($v, 'COMMENT')">
            <xsl:value-of select="concat('V', $v)"/>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="t" select="translate($s, $upper, $lower)"/>
        <xsl:choose>
          <xsl:when test="$t = '' or not(contains($lower, substring($t, 1, 1)))">
            <xsl:value-of select="concat('t', $t)"/>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="$t"/></xsl:otherwise>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Variables clash up to case, since Main upper-cases them. -->
  <xsl:template name="key">
    <xsl:param name="kind"/>
    <xsl:param name="name"/>
    <xsl:choose>
      <xsl:when test="$kind = 'var'"><xsl:value-of select="translate($name, $lower, $upper)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$name"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="free">
    <xsl:param name="kind"/>
    <xsl:param name="base"/>
    <xsl:param name="taken"/>
    <xsl:param name="k"/>
    <xsl:variable name="name">
      <xsl:value-of select="$base"/>
      <xsl:if test="$k &gt; 1"><xsl:value-of select="concat('_', $k)"/></xsl:if>
    </xsl:variable>
    <xsl:variable name="key">
      <xsl:call-template name="key">
        <xsl:with-param name="kind" select="$kind"/>
        <xsl:with-param name="name" select="$name"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="kept">
      <xsl:for-each select="$doc">
        <xsl:choose>
          <xsl:when test="$kind = 'fun'"><xsl:if test="key('keptFun', $name)">1</xsl:if></xsl:when>
          <xsl:when test="$kind = 'var'"><xsl:if test="key('readableUp', $key)">1</xsl:if></xsl:when>
          <xsl:otherwise><xsl:if test="key('keptType', $name)">1</xsl:if></xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$kept = '1' or contains($taken, concat('|', $key, '|'))">
        <xsl:call-template name="free">
          <xsl:with-param name="kind" select="$kind"/>
          <xsl:with-param name="base" select="$base"/>
          <xsl:with-param name="taken" select="$taken"/>
          <xsl:with-param name="k" select="$k + 1"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$name"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="lookup">
    <xsl:param name="table"/>
    <xsl:param name="name"/>
    <xsl:for-each select="$table">
      <xsl:variable name="entry" select="key('renamed', $name)"/>
      <xsl:choose>
        <xsl:when test="$entry"><xsl:value-of select="$entry/@new"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$name"/></xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>

  <!-- Output =========================================================== -->

  <xsl:template match="/">
    <xsl:apply-templates select="*" mode="check"/>
    <xsl:variable name="trs" select="problem/trs"/>
    <xsl:text>(FUN&#10;</xsl:text>
    <xsl:for-each select="$trs/higherOrderSignature/functionSymbolTypeInfo/funcDeclaration">
      <xsl:call-template name="lookup">
        <xsl:with-param name="table" select="$funTable"/>
        <xsl:with-param name="name" select="normalize-space(name)"/>
      </xsl:call-template>
      <xsl:text> : </xsl:text>
      <xsl:for-each select="typeDeclaration/type[position() &lt; last()]">
        <xsl:apply-templates select="." mode="argument"/>
        <xsl:if test="position() &lt; last()">, </xsl:if>
      </xsl:for-each>
      <xsl:if test="typeDeclaration/type[2]"> -&gt; </xsl:if>
      <xsl:apply-templates select="typeDeclaration/type[last()]" mode="type"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:text>)&#10;(VAR&#10;</xsl:text>
    <xsl:for-each select="$trs/higherOrderSignature/variableTypeInfo/varDeclaration">
      <xsl:call-template name="lookup">
        <xsl:with-param name="table" select="$varTable"/>
        <xsl:with-param name="name" select="normalize-space(var)"/>
      </xsl:call-template>
      <xsl:text> : </xsl:text>
      <xsl:apply-templates select="type" mode="type"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:text>)&#10;(RULES&#10;</xsl:text>
    <xsl:for-each select="$trs/rules/rule">
      <xsl:apply-templates select="lhs/*" mode="term"/>
      <xsl:text> -&gt; </xsl:text>
      <xsl:apply-templates select="rhs/*" mode="term"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:text>)&#10;</xsl:text>
  </xsl:template>

  <!-- Types: arrows associate to the right; an arrow on the left, or as an
       argument before the commas of a declaration, is parenthesised. -->
  <xsl:template match="type" mode="type">
    <xsl:apply-templates select="*" mode="type"/>
  </xsl:template>

  <xsl:template match="basic" mode="type">
    <xsl:call-template name="lookup">
      <xsl:with-param name="table" select="$typeTable"/>
      <xsl:with-param name="name" select="normalize-space(.)"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="arrow" mode="type">
    <xsl:apply-templates select="type[1]" mode="argument"/>
    <xsl:text> -&gt; </xsl:text>
    <xsl:apply-templates select="type[2]" mode="type"/>
  </xsl:template>

  <xsl:template match="type" mode="argument">
    <xsl:choose>
      <xsl:when test="arrow">
        <xsl:text>(</xsl:text>
        <xsl:apply-templates select="." mode="type"/>
        <xsl:text>)</xsl:text>
      </xsl:when>
      <xsl:otherwise><xsl:apply-templates select="." mode="type"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Terms. $args: the arguments that enclosing applications give this
       head, in document order (inner applications come first). -->
  <xsl:template match="application" mode="term">
    <xsl:param name="args" select="/.."/>
    <xsl:apply-templates select="*[1]" mode="term">
      <xsl:with-param name="args" select="*[2] | $args"/>
    </xsl:apply-templates>
  </xsl:template>

  <xsl:template match="funapp" mode="term">
    <xsl:param name="args" select="/.."/>
    <xsl:variable name="name" select="normalize-space(name)"/>
    <xsl:if test="not(key('fun', $name))">
      <xsl:message terminate="yes">xtc2tpdb-hor.xsl: undeclared function symbol <xsl:value-of select="$name"/></xsl:message>
    </xsl:if>
    <xsl:call-template name="lookup">
      <xsl:with-param name="table" select="$funTable"/>
      <xsl:with-param name="name" select="$name"/>
    </xsl:call-template>
    <xsl:call-template name="arguments">
      <xsl:with-param name="args" select="arg/* | $args"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="var" mode="term">
    <xsl:param name="args" select="/.."/>
    <xsl:variable name="name" select="normalize-space(.)"/>
    <xsl:variable name="binder" select="ancestor::lambda[normalize-space(var[1]) = $name][1]"/>
    <xsl:choose>
      <xsl:when test="$binder">
        <xsl:apply-templates select="$binder" mode="bound"/>
      </xsl:when>
      <xsl:when test="key('var', $name)">
        <xsl:call-template name="lookup">
          <xsl:with-param name="table" select="$varTable"/>
          <xsl:with-param name="name" select="$name"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:message terminate="yes">xtc2tpdb-hor.xsl: undeclared variable <xsl:value-of select="$name"/></xsl:message>
      </xsl:otherwise>
    </xsl:choose>
    <xsl:call-template name="arguments">
      <xsl:with-param name="args" select="$args"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="lambda" mode="term">
    <xsl:param name="args" select="/.."/>
    <xsl:if test="$args">(</xsl:if>
    <xsl:text>\</xsl:text>
    <xsl:apply-templates select="." mode="bound"/>
    <xsl:text>. </xsl:text>
    <xsl:apply-templates select="*[3]" mode="term"/>
    <xsl:if test="$args">)</xsl:if>
    <!-- The reader takes f(s, t) only for a name at the head. -->
    <xsl:for-each select="$args">
      <xsl:text> (</xsl:text>
      <xsl:apply-templates select="." mode="term"/>
      <xsl:text>)</xsl:text>
    </xsl:for-each>
  </xsl:template>

  <!-- x followed by the abstraction's number in its rule, in document order:
       the count walks back to the rule's start only. -->
  <xsl:template match="lambda" mode="bound">
    <xsl:text>x</xsl:text>
    <xsl:number level="any" count="lambda" from="rule"/>
  </xsl:template>

  <xsl:template name="arguments">
    <xsl:param name="args"/>
    <xsl:if test="$args">
      <xsl:text>(</xsl:text>
      <xsl:for-each select="$args">
        <xsl:if test="position() &gt; 1">, </xsl:if>
        <xsl:apply-templates select="." mode="term"/>
      </xsl:for-each>
      <xsl:text>)</xsl:text>
    </xsl:if>
  </xsl:template>

  <!-- Shape check, before anything is written =========================== -->

  <xsl:template name="fail">
    <xsl:param name="what"/>
    <xsl:message terminate="yes">
      <xsl:value-of select="concat('xtc2tpdb-hor.xsl: ', $what)"/>
    </xsl:message>
  </xsl:template>

  <!-- $allowed: the child elements that may occur, as "|a|b|"; $required:
       those that must occur exactly once. Called only where the caller's
       test found that one of them does not hold: the test is one pass over
       the children, the messages are made here. -->
  <xsl:template name="children">
    <xsl:param name="allowed"/>
    <xsl:param name="required" select="''"/>
    <xsl:variable name="here" select="."/>
    <xsl:for-each select="*">
      <xsl:if test="not(contains($allowed, concat('|', local-name(), '|'))) or namespace-uri() != ''">
        <xsl:call-template name="fail">
          <xsl:with-param name="what" select="concat('unknown element &lt;', name(), '&gt; in &lt;', name($here), '&gt;')"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:for-each>
    <xsl:call-template name="once">
      <xsl:with-param name="names" select="substring-after($required, '|')"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="once">
    <xsl:param name="names"/>
    <xsl:if test="$names != ''">
      <xsl:variable name="name" select="substring-before($names, '|')"/>
      <xsl:variable name="n" select="count(*[local-name() = $name])"/>
      <xsl:if test="$n != 1">
        <xsl:call-template name="fail">
          <xsl:with-param name="what">
            <xsl:choose>
              <xsl:when test="$n = 0">
                <xsl:value-of select="concat('a &lt;', name(), '&gt; without &lt;', $name, '&gt;')"/>
              </xsl:when>
              <xsl:otherwise>
                <xsl:value-of select="concat('a &lt;', name(), '&gt; with ', $n, ' &lt;', $name, '&gt;')"/>
              </xsl:otherwise>
            </xsl:choose>
          </xsl:with-param>
        </xsl:call-template>
      </xsl:if>
      <xsl:call-template name="once">
        <xsl:with-param name="names" select="substring-after($names, '|')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="oneTerm">
    <xsl:variable name="n" select="count(*)"/>
    <xsl:if test="*[not(self::funapp or self::var or self::application or self::lambda)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|funapp|var|application|lambda|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="$n != 1">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="concat('a &lt;', name(), '&gt; with ', $n, ' terms instead of one')"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template name="textOnly">
    <xsl:if test="*">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="concat('unknown element &lt;', name(*[1]), '&gt; in &lt;', name(), '&gt;')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template match="*" mode="check">
    <xsl:call-template name="fail">
      <xsl:with-param name="what" select="concat('unknown element &lt;', name(), '&gt;')"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="/problem" mode="check">
    <xsl:if test="*[not(self::trs or self::strategy or self::startterm or self::status or self::metainformation)] or count(trs) != 1">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|trs|strategy|startterm|status|metainformation|'"/>
        <xsl:with-param name="required" select="'|trs|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="trs" mode="check"/>
  </xsl:template>

  <xsl:template match="trs" mode="check">
    <xsl:if test="signature">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="'a first-order problem (&lt;signature&gt;): only higher-order ones are read'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="*[not(self::rules or self::higherOrderSignature or self::comment)] or count(rules) != 1 or count(higherOrderSignature) != 1">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|rules|higherOrderSignature|comment|'"/>
        <xsl:with-param name="required" select="'|rules|higherOrderSignature|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="trs/comment" mode="check"/>

  <xsl:template match="rules" mode="check">
    <xsl:if test="*[not(self::rule)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|rule|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="rule" mode="check">
    <xsl:if test="*[not(self::lhs or self::rhs)] or count(lhs) != 1 or count(rhs) != 1">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|lhs|rhs|'"/>
        <xsl:with-param name="required" select="'|lhs|rhs|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="lhs | rhs | arg" mode="check">
    <xsl:call-template name="oneTerm"/>
  </xsl:template>

  <xsl:template match="funapp" mode="check">
    <xsl:if test="*[not(self::name or self::arg)] or count(name) != 1">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|name|arg|'"/>
        <xsl:with-param name="required" select="'|name|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="name | var | basic" mode="check">
    <xsl:call-template name="textOnly"/>
  </xsl:template>

  <xsl:template match="application" mode="check">
    <xsl:if test="*[not(self::funapp or self::var or self::application or self::lambda)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|funapp|var|application|lambda|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="count(*) != 2">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="concat('an &lt;application&gt; with ', count(*), ' terms instead of two')"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="lambda" mode="check">
    <xsl:if test="*[not(self::var or self::type or self::funapp or self::application or self::lambda)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|var|type|funapp|application|lambda|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="count(*) != 3 or not(*[1][self::var]) or not(*[2][self::type])">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="'a &lt;lambda&gt; that is not a variable, its type and a term'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="higherOrderSignature" mode="check">
    <xsl:if test="*[not(self::variableTypeInfo or self::functionSymbolTypeInfo)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|variableTypeInfo|functionSymbolTypeInfo|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="variableTypeInfo" mode="check">
    <xsl:if test="*[not(self::varDeclaration)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|varDeclaration|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="varDeclaration" mode="check">
    <xsl:if test="*[not(self::var or self::type)] or count(var) != 1 or count(type) != 1">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|var|type|'"/>
        <xsl:with-param name="required" select="'|var|type|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="count(key('var', normalize-space(var))) &gt; 1">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="concat('variable ', normalize-space(var), ' declared twice')"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="functionSymbolTypeInfo" mode="check">
    <xsl:if test="*[not(self::funcDeclaration)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|funcDeclaration|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="funcDeclaration" mode="check">
    <xsl:if test="*[not(self::name or self::typeDeclaration)] or count(name) != 1 or count(typeDeclaration) != 1">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|name|typeDeclaration|'"/>
        <xsl:with-param name="required" select="'|name|typeDeclaration|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="count(key('fun', normalize-space(name))) &gt; 1">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="concat('function symbol ', normalize-space(name), ' declared twice')"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="typeDeclaration" mode="check">
    <xsl:if test="*[not(self::type)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|type|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="not(type)">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="'a &lt;typeDeclaration&gt; without &lt;type&gt;'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="type" mode="check">
    <xsl:if test="*[not(self::basic or self::arrow)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|basic|arrow|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="count(*) != 1">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="concat('a &lt;type&gt; with ', count(*), ' parts instead of one')"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <xsl:template match="arrow" mode="check">
    <xsl:if test="*[not(self::type)]">
      <xsl:call-template name="children">
        <xsl:with-param name="allowed" select="'|type|'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="count(type) != 2">
      <xsl:call-template name="fail">
        <xsl:with-param name="what" select="concat('an &lt;arrow&gt; with ', count(type), ' types instead of two')"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:apply-templates select="*" mode="check"/>
  </xsl:template>

  <!-- Read by nobody here. -->
  <xsl:template match="strategy | startterm | status | metainformation" mode="check"/>
</xsl:stylesheet>
