/*
 * Covers text helpers for UTF-16 strings: digit grouping with ".", non-overlapping replacement,
 * ASCII-only case folding and search, trimming, integer parsing, and UTF-8 conversion that turns
 * invalid bytes into U+FFFD.
 */
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <limits>

namespace corvane {
namespace {

TEST(Utf16Text, GroupDigits)
{
    EXPECT_EQ(GroupDigits(0), u"0");
    EXPECT_EQ(GroupDigits(999), u"999");
    EXPECT_EQ(GroupDigits(1000), u"1.000");
    EXPECT_EQ(GroupDigits(1234567), u"1.234.567");
    EXPECT_EQ(GroupDigits(-1234), u"-1.234");
    // The int64 minimum has no positive counterpart in int64, yet it must still be grouped
    // correctly.
    EXPECT_EQ(GroupDigits(std::numeric_limits<std::int64_t>::min()), u"-9.223.372.036.854.775.808");
}

TEST(Utf16Text, ReplaceAllWorksLeftToRightWithoutRescanning)
{
    // "aaaa" becomes "aa" because each match of "aa" is replaced and scanning resumes after it.
    // Rescanning the output would end at "a".
    EXPECT_EQ(ReplaceAll(u"aaaa", u"aa", u"a"), u"aa");
    // Five spaces hold two non-overlapping pairs plus one left-over space, which gives three
    // spaces.
    EXPECT_EQ(ReplaceAll(u"     ", u"  ", u" "), u"   ");
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(ReplaceAll(u"x", u"", u"y"), u"x");
}

TEST(Utf16Text, CaseFoldingTouchesAsciiOnly)
{
    EXPECT_EQ(ToLowerAscii(u"ÄBC-xyz"), u"Äbc-xyz");
    EXPECT_EQ(FindNoCase(u"xx<A HREF", u"<a href"), 2u);
    // Start offset 3 lies past the "c" at index 2, so nothing is found.
    EXPECT_EQ(FindNoCase(u"abc", u"C", 3), std::u16string_view::npos);
    EXPECT_TRUE(StartsWithNoCase(u"MailTo:x", u"mailto:"));
}

TEST(Utf16Text, TrimAndParse)
{
    EXPECT_EQ(Trim(u" \t\r\n x y \n"), u"x y");
    // Leading spaces and "+" are accepted, and parsing stops at "z".
    EXPECT_EQ(ParseInt32(u"  +17z"), 17);
    EXPECT_EQ(ParseInt32(u"-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ParseInt64(u"-"), 0);
}

TEST(Utf16Text, Utf8RoundTripAndInvalidBytes)
{
    const std::u16string text = u"Grüße \U0001F600 ok";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8("a\xC3("), u"a\uFFFD(");
    // Each of the three bytes becomes its own U+FFFD.
    EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate is invalid
}

}  // namespace
}  // namespace corvane
