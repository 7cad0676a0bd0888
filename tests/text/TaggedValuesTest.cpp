/*
 * Writes and reads a tag format of the form <TAG>value</TAG>. Lists are written as a <NUM> count
 * followed by entries ID0, ID1 and so on. Parameterised cases set the matching rules for ReadText
 * and ReadInt. The list tests cover gaps, out-of-order and repeated entries, a large round trip
 * and counts that do not match the text.
 */
#include "text/TaggedValues.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(TaggedValues, WritersProduceTheDocumentedShapes)
{
    EXPECT_EQ(TagText(u"TIT", u"Home"), u"<TIT>Home</TIT>");
    EXPECT_EQ(TagInt(u"SIN", -404), u"<SIN>-404</SIN>");
    EXPECT_EQ(TagInt64(u"SIZ", 5'000'000'000LL), u"<SIZ>5000000000</SIZ>");
    // A list starts with its count and numbers its entries from 0.
    EXPECT_EQ(TagIntList(u"LIN", {7, 12}), u"<LIN><NUM>2</NUM><ID0>7</ID0><ID1>12</ID1></LIN>");
    EXPECT_EQ(TagIntList(u"LIN", {}), u"<LIN><NUM>0</NUM></LIN>");
    // The empty string is dropped and the later entries are renumbered. This gives a count of 2,
    // with "c" written as ID1 instead of ID2.
    EXPECT_EQ(TagTextList(u"ANC", {u"a", u"", u"c"}), u"<ANC><NUM>2</NUM><ID0>a</ID0><ID1>c</ID1></ANC>");
}

// name labels a case both in failure output and in the generated test name.
struct ReadCase {
    const char* name;
    std::u16string text;
    std::u16string tag;
    std::u16string expectedText;
    std::int32_t expectedInt;
};

// googletest finds this overload by argument-dependent lookup and prints the case name in place of
// raw field bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadValue : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadValue, MatchesTheRules)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(ReadText(c.text, c.tag), c.expectedText);
    // ReadInt matches the tag case-sensitively, but ReadText does not. It skips leading spaces,
    // accepts a sign, stops at the first non-digit and saturates at INT32_MAX. For example, "
    // -42abc" gives -42.
    EXPECT_EQ(ReadInt(c.text, c.tag), c.expectedInt);
}

// The lambda makes each case name the test suffix, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ReadValue,
                         ::testing::Values(ReadCase{"FirstOfTwo", u"<TIT>one</TIT><TIT>two</TIT>", u"TIT", u"one", 0},
                                           ReadCase{"IdIsNotId0", u"<ID>5</ID><ID0>9</ID0>", u"ID", u"5", 5},
                                           ReadCase{"OnlyId0", u"<ID0>9</ID0>", u"ID", u"", 0},
                                           ReadCase{"IseIsNotIsext", u"<ISEXT>1</ISEXT>", u"ISE", u"", 0},
                                           ReadCase{"TextIgnoresCaseIntDoesNot", u"<num>3</Num>", u"NUM", u"3", 0},
                                           ReadCase{"MixedCaseTitle", u"<TITLE>Hi</Title>", u"title", u"Hi", 0},
                                           ReadCase{"CloseOnlyBeforeOpen", u"</A>x<A>y", u"A", u"", 0},
                                           ReadCase{"TrimmedValue", u"<V>  a b  </V>", u"V", u"a b", 0},
                                           ReadCase{"SignAndTrailingJunk", u"<N> -42abc</N>", u"N", u"-42abc", -42},
                                           ReadCase{"SaturatesOnOverflow", u"<N>99999999999</N>", u"N", u"99999999999",
                                                    2147483647},
                                           ReadCase{"NoDigits", u"<N>x1</N>", u"N", u"x1", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TaggedValues, ListsRoundTripAndToleratePartialEntries)
{
    std::vector<std::u16string> texts;
    // NUM announces 3 entries and ID1 is missing. The missing slot reads as an empty string, and
    // the return value is the announced count.
    EXPECT_EQ(ReadTextList(u"<X><NUM>3</NUM><ID0>a</ID0><ID2>c</ID2></X>", u"X", texts), 3u);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"a", u"", u"c"}));

    std::vector<std::uint32_t> ids{1, 2};
    // When the list tag is absent, the output is cleared, so the earlier {1, 2} does not survive.
    EXPECT_EQ(ReadIntList(u"no list here", u"LIN", ids), 0u);
    EXPECT_TRUE(ids.empty());

    std::vector<std::uint32_t> many(1500);
    for (std::uint32_t i = 0; i < many.size(); ++i)
        many[i] = i * 7;
    // A 1500-entry round trip needs four-digit entry tags, up to ID1499.
    ASSERT_EQ(ReadIntList(TagIntList(u"LOU", many), u"LOU", ids), many.size());
    EXPECT_EQ(ids, many);

    // Entries out of order and an entry tag repeated: the first occurrence of each counts.
    EXPECT_EQ(ReadIntList(u"<L><NUM>3</NUM><ID2>30</ID2><ID0>10</ID0><ID1>20</ID1><ID1>99</ID1></L>", u"L", ids), 3u);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{10, 20, 30}));
}

TEST(TaggedValues, HostileCountsCostNoMoreThanTheText)
{
    std::vector<std::uint32_t> ids;
    // A count of 2000000000 with no entries must not reserve that many slots. The result is
    // bounded by the length of the text.
    EXPECT_LE(ReadIntList(u"<L><NUM>2000000000</NUM></L>", u"L", ids),
              std::u16string_view(u"<NUM>2000000000</NUM>").size());
    // A negative count yields an empty list.
    EXPECT_EQ(ReadIntList(u"<L><NUM>-5</NUM><ID0>1</ID0></L>", u"L", ids), 0u);
}

}  // namespace
}  // namespace corvane
