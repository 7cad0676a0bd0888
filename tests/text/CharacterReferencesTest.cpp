/*
 * Decodes character references from a table of cases, reading each one both as element text and as
 * an attribute value. It also checks that the named reference table has its expected size, is
 * ordered by name and keeps every name within kLongestReferenceName.
 */
#include "text/CharacterReferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace corvane {
namespace {

// Keeps only the low byte of each unit, which is enough to label the ASCII inputs in SCOPED_TRACE.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// An empty inAttribute means the attribute reading must equal the text reading.
struct DecodeCase {
    std::u16string written;
    std::u16string inText;       // as a title's text reads it
    std::u16string inAttribute;  // as a meta content attribute reads it; empty: as in text
};

TEST(CharacterReferences, DecodeAsABrowserReadsTextAndAttributeValues)
{
    const DecodeCase cases[] = {
        {u"Tom &amp; Jerry &#8211; Blog", u"Tom & Jerry \u2013 Blog", {}},
        {u"1 &lt; 2 &gt; 0", u"1 < 2 > 0", {}},
        {u"&#x2013;&#X2014;&#38;", u"\u2013\u2014&", {}},
        {u"&quot;Zitat&quot; &auml;&Ouml;&szlig;", u"\"Zitat\" \u00e4\u00d6\u00df", {}},
        {u"&copy 2024 &AMP &lt3", u"\u00a9 2024 & <3", u"\u00a9 2024 & &lt3"},  // old names without ";"
        {u"&notit; &notin;", u"\u00acit; \u2209", u"&notit; \u2209"},           // the longest name wins
        {u"&NotEqualTilde; &nGt;", u"\u2242\u0338 \u226B\u20D2", {}},           // two characters
        {u"&#128512; &#x1F600;", u"\U0001F600 \U0001F600", {}},
        {u"&#150; &#x80; &#x81;", u"\u2013 \u20AC \u0081", {}},  // 128-159 as Windows-1252
        {u"&#0; &#xD800; &#1114112; &#99999999999999;", u"\uFFFD \uFFFD \uFFFD \uFFFD", {}},
        {u"&#65 &#x41x", u"A Ax", {}},  // digits end the number
        {u"AT&T & co &; &# &#x &#; &bogus; &", u"AT&T & co &; &# &#x &#; &bogus; &", {}},
        {u"&&amp;&", u"&&&", {}},
        {u"&amp;amp;", u"&amp;", {}},  // decoded once
        {u"a?x=1&copy=2&copyx&copy;=3", u"a?x=1\u00a9=2\u00a9x\u00a9=3", u"a?x=1&copy=2&copyx\u00a9=3"},
        {u"no reference", u"no reference", {}},
        {u"", u"", {}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(Narrow(c.written));
        EXPECT_EQ(DecodeCharacterReferences(c.written, ReferenceContext::Text), c.inText);
        // The attribute reading differs only where a legacy name has no ";". In
        // "&copy=2&copyx&copy;=3", text decodes all three names, but the attribute keeps the first
        // two raw because "=" and "x" follow them.
        EXPECT_EQ(DecodeCharacterReferences(c.written, ReferenceContext::Attribute),
                  c.inAttribute.empty() ? c.inText : c.inAttribute);
    }
}

TEST(CharacterReferences, TheTableIsSortedForBinarySearchAndHoldsTheWholeHtml5Set)
{
    const auto table = NamedCharacterReferences();
    // The entry count is pinned, so any added or lost entry fails the test.
    EXPECT_EQ(table.size(), 2231u);
    // Strict name order is what a binary search over the table relies on.
    EXPECT_TRUE(
        std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.name < b.name; }));
    for (const auto& entry : table)
        EXPECT_LE(entry.name.size(), kLongestReferenceName) << entry.name;
}

}  // namespace
}  // namespace corvane
