/*
 * Checks that TaggedLineReader, which scans a line once for all the tags in kTags, answers exactly
 * like the readers that scan the line once per tag. Each LineTag pairs a tag name with an
 * ignore-case flag, and after Scan, Value(i) gives the value for kTags[i]. ExpectSameAnswers
 * compares every tag's value, and the lists and numbers parsed from it, with ReadTextView,
 * ReadTextList, ReadIntList, ReadInt64 and the letter-for-letter LiteralExactValue. Hand-made
 * tricky lines, random lines built from tag fragments and random list-shaped lines are all fed
 * through it.
 */
#include "store/TaggedLineReader.h"

#include "text/TaggedValues.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <random>

namespace corvane {
namespace {

// The tags share prefixes (ID, ISE, ISEXT) and differ only in case with different flags (ID exact,
// id ignoring case), and one name has eight letters. The position of a tag in this vector is the
// index passed to Value.
const std::vector<LineTag> kTags = {
    {u"ID", false}, {u"ISE", false}, {u"URI", true}, {u"SIN", false}, {u"LIN", true},    {u"ANC", true},
    {u"TIT", true}, {u"NUM", false}, {u"id", true},  {u"Md5", true},  {u"ISEXT", false}, {u"ABCDEFGH", true},
};

// The reading rule for tags matched letter for letter, written out as plainly as possible.
std::u16string_view LiteralExactValue(std::u16string_view text, std::u16string_view tag)
{
    const std::u16string open = u"<" + std::u16string(tag) + u">";
    const std::u16string close = u"</" + std::u16string(tag) + u">";
    // Only the first opening tag counts. The closing tag is searched from there, so a closing tag
    // earlier in the line is skipped. For "<TIT><TIT>nested</TIT></TIT>" the value is
    // "<TIT>nested".
    const std::size_t start = text.find(open);
    if (start == std::u16string_view::npos)
        return {};
    const std::size_t end = text.find(close, start);
    if (end == std::u16string_view::npos)
        return {};
    // A missing opening or closing tag gives an empty view. Otherwise the text between them is
    // trimmed, so "<ID> 7 </ID>" gives "7".
    return TrimView(text.substr(start + open.size(), end - start - open.size()));
}

// Every answer of the one-pass reader against the readers that scan once per tag.
void ExpectSameAnswers(TaggedLineReader& reader, std::u16string_view line)
{
    // The list readers run on the single-pass reader's value alone, and must find the same entries
    // as the reference list readers run on the whole line.
    TaggedListReader lists;
    reader.Scan(line);
    for (std::size_t i = 0; i < kTags.size(); ++i) {
        const LineTag& tag = kTags[i];
        // The trace names the tag and the line, so a failing comparison shows which pair caused
        // it.
        SCOPED_TRACE(ToUtf8(tag.name) + " in \"" + ToUtf8(line) + "\"");
        // Tags that ignore case are checked against the text and list readers, and exact tags
        // against LiteralExactValue and the 64-bit integer reader.
        if (tag.ignoreCase) {
            EXPECT_EQ(reader.Value(i), ReadTextView(line, tag.name));
            std::vector<std::u16string> expected, actual;
            std::vector<std::uint32_t> expectedIds, actualIds;
            // The counts returned and the entries collected must both agree.
            EXPECT_EQ(lists.ReadTextList(reader.Value(i), actual), ReadTextList(line, tag.name, expected));
            EXPECT_EQ(actual, expected);
            EXPECT_EQ(lists.ReadIntList(reader.Value(i), actualIds), ReadIntList(line, tag.name, expectedIds));
            EXPECT_EQ(actualIds, expectedIds);
        } else {
            EXPECT_EQ(reader.Value(i), LiteralExactValue(line, tag.name));
            // Parsing the extracted value must give what ReadInt64 gives for the whole line,
            // including for empty, signed and overflowing numbers.
            EXPECT_EQ(ParseInt64(reader.Value(i)), ReadInt64(line, tag.name));
        }
    }
}

TEST(TaggedLineReader, AnswersLikeTheReadersOnTrickyLines)
{
    TaggedLineReader reader(kTags);
    // Each line aims at a single trap: tags that are prefixes of others, mixed-case opening and
    // closing tags, missing or misplaced closing tags, nesting, tags with spaces, lists with odd
    // NUM and IDn entries, out-of-range numbers, non-ASCII letters and truncated tag syntax.
    const std::vector<std::u16string> lines = {
        u"",
        u"<ID>5</ID><ID0>9</ID0>",
        u"<ID0>9</ID0>",
        u"<ISEXT>0</ISEXT><URI>http://a/</URI>",
        u"<id>1</id><ID>2</ID>",       // the exact reader skips the small letters
        u"<Id>1</ID><ID>2</iD></ID>",  // closing tags of the other case in between
        u"<uri> x </URI><URI>second</URI>",
        u"</TIT>before<TIT>after</TIT>",  // a closing tag before the opening one
        u"<TIT>no close<TIT>x",
        u"<TIT><TIT>nested</TIT></TIT>",
        u"<<TIT>>double<</TIT>>",
        u"<TIT>a</TIT ><TIT >b</TIT>",
        u"<TIT>title with <URI>inside</URI></TIT><URI>real</URI>",
        u"<LIN><NUM>2</NUM><ID0>7</ID0><ID1>12</ID1></LIN><lin><NUM>1</NUM><ID0>99</ID0></lin>",
        u"<lin><num>2</num><ID0>7</ID0></LIN>",
        u"<LIN><NUM>3</NUM><ID2>3</ID2><ID0>1</ID0></LIN>",
        u"<ANC><NUM>2</NUM><id0>a</ID0><ID1>b||LF||4</id1></ANC>",
        u"<ANC><NUM>1</NUM><ID0>x</ANC></ID0></ANC>",
        u"<LIN><NUM>3</NUM><ID05>5</ID05><ID00>0</ID00><ID1 >1</ID1><ID2>2</ID1></ID2></LIN>",
        u"<LIN><NUM>-1</NUM><ID0>1</ID0></LIN><ANC><NUM>99999999999</NUM><ID0>a</ID0></ANC>",
        u"<LIN><NUM> 2x</NUM></ID0><ID0>4</ID0><ID0>5</ID0></LIN><ANC><NUM>2</NUM></id1><iD1>b</Id1></ANC>",
        u"<LIN><NUM>1</NUM><ID0>4294967295</ID0></LIN><lin><NUM>1</NUM><ID0>-1</ID0></lin>",
        u"<LIN><NUM>1</NUM><NUM>2</NUM><ID0>1</ID0><ID1>2</ID1><ID12345678901>3</ID12345678901></LIN>",
        u"<ABCDEFGH>eight</abcdefgh><ABCDEFGHI>nine</ABCDEFGHI>",
        u"<md5>AbC==</MD5>",
        u"<SIN>\u00a0200</SIN><\u00dcRI>x</\u00dcRI>",
        u"<ID>-2147483649</ID><SIN>99999999999999999999</SIN>",
        u"<NUM></NUM><ISE>1</ISE><ISEXT>0</ISEXT>",
        u"trailing <",
        u"<ID",
        u"</",
        u"<>",
        u"</>",
    };
    for (const std::u16string& line : lines)
        ExpectSameAnswers(reader, line);
}

TEST(TaggedLineReader, AnswersLikeTheReadersOnRandomLines)
{
    // Whole tags in both cases, so that values are found often, and fragments that make near-tags.
    const std::vector<std::u16string> pieces = {
        u"<ID>",        u"</ID>",  u"<id>",   u"</Id>",  u"<ISE>", u"</ISE>", u"<ISEXT>", u"</ISEXT>", u"<URI>",
        u"</uri>",      u"<LIN>",  u"</LIN>", u"<lin>",  u"<NUM>", u"</NUM>", u"<num>",   u"<ID0>",    u"</ID0>",
        u"<id1>",       u"</ID1>", u"<ANC>",  u"</anc>", u"<TIT>", u"</Tit>", u"<Md5>",   u"</MD5>",   u"<ABCDEFGH>",
        u"</abcdefgh>", u"<",      u">",      u"/",      u"ID",    u"TIT",    u" ",       u"x",        u"1",
        u"-",           u"12",     u"\u00dc", u"\r",     u"\t"};
    // A fixed seed makes every run produce the same lines, so a failure repeats.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    // Up to 60 pieces per line, and zero pieces gives an empty line.
    std::uniform_int_distribution<int> length(0, 60);
    TaggedLineReader reader(kTags);
    int valuesFound = 0;
    for (int round = 0; round < 20000; ++round) {
        std::u16string line;
        for (int n = length(random); n > 0; --n)
            line += pieces[piece(random)];
        ExpectSameAnswers(reader, line);
        // Stopping at the first failing line avoids thousands of follow-on reports.
        if (HasFailure())
            return;
        for (std::size_t i = 0; i < kTags.size(); ++i)
            valuesFound += reader.Value(i).empty() ? 0 : 1;
    }
    // The lines must reach the interesting cases, not only lines without any value.
    EXPECT_GT(valuesFound, 10000);
}

TEST(TaggedLineReader, ReadsListsLikeTheListReadersOnRandomLists)
{
    std::mt19937 random(99);
    auto pick = [&random](std::initializer_list<const char16_t*> options) {
        return std::u16string(options.begin()[random() % options.size()]);
    };
    TaggedLineReader reader(kTags);
    int entriesFound = 0;
    for (int round = 0; round < 20000; ++round) {
        // An optional list tag in either case, or none at all.
        std::u16string line = pick({u"<LIN>", u"<lin>", u"<ANC>", u"<anc>", u""});
        // NUM takes values from -1 to 4 and sometimes lacks its opening or closing tag, or closes
        // in another case.
        line += pick({u"<NUM>", u"<num>", u"", u"<NUM>"}) + ToText(static_cast<int>(random() % 6) - 1) +
            pick({u"</NUM>", u"</Num>", u"", u"</NUM>"});
        for (int n = static_cast<int>(random() % 8); n > 0; --n) {
            // Indices 01 and 10 exercise leading zeros and two-digit entry numbers.
            const std::u16string index = pick({u"0", u"1", u"2", u"3", u"4", u"01", u"10"});
            // Each entry may open correctly, in another case or as a closing tag, and holds a
            // number, padded text, nothing or a negative number.
            line += pick({u"<ID", u"<id", u"</ID", u"<Id", u"<ID"}) + index + u">" + pick({u"7", u" x ", u"", u"-3"});
            line += pick({u"</ID", u"</id", u"", u"</ID"}) + index + u">";
        }
        // The list may end correctly, in the wrong case, under the other list name, not at all, or
        // with a second opening tag.
        line += pick({u"</LIN>", u"</lin>", u"</ANC>", u"", u"<LIN>"});
        ExpectSameAnswers(reader, line);
        if (HasFailure())
            return;
        std::vector<std::u16string> entries;
        // Counts the entries the reference list readers find, so the closing check proves that
        // many lines held real lists.
        entriesFound += static_cast<int>(ReadTextList(line, u"ANC", entries) + ReadTextList(line, u"LIN", entries));
    }
    EXPECT_GT(entriesFound, 1000);
}

}  // namespace
}  // namespace corvane
