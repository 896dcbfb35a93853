<?xml version="1.0"?>
<!-- Stand-in stylesheet: turns the small <problem> format of these tests
     into the line-oriented section text. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/problem">
    <xsl:text>(FUN&#10;</xsl:text>
    <xsl:for-each select="fun"><xsl:value-of select="@name"/> : <xsl:value-of select="@type"/><xsl:text>&#10;</xsl:text></xsl:for-each>
    <xsl:text>)&#10;&#10;(VAR&#10;</xsl:text>
    <xsl:for-each select="var"><xsl:value-of select="@name"/> : <xsl:value-of select="@type"/><xsl:text>&#10;</xsl:text></xsl:for-each>
    <xsl:text>)&#10;(RULES&#10;</xsl:text>
    <xsl:for-each select="rule"><xsl:value-of select="."/><xsl:text>&#10;</xsl:text></xsl:for-each>
    <xsl:text>)&#10;</xsl:text>
  </xsl:template>
</xsl:stylesheet>
