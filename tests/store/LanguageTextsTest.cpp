/*
 * Tests the language table. LoadLanguageBytes parses a byte image into numbered entries that
 * LanguageText reads back, and LoadLanguageFile does the same from disk. Each load replaces the
 * whole table, so an entry expected to be empty proves it was not set by that load. The
 * parameterised cases trace the line rules. The later tests cover long lines read in pieces,
 * UTF-16 and UTF-8 input, damaged bytes, and the two address checks that replace or reject texts
 * naming hosts outside the maker's set.
 */
#include "store/LanguageTexts.h"
#include "store/AtomicFile.h"
#include "support/TempFolder.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace corvane {
namespace {

using namespace std::string_literals;

// name becomes the suffix of the generated test name; each expected pair is an entry number and
// its text, and an empty text means the load must leave that entry unset.
struct LineCase {
    const char* name;
    std::u16string file;
    std::vector<std::pair<int, std::u16string>> expected;  // entries that must hold these texts afterwards
};

// Lets gtest print a failing case by its name instead of dumping its UTF-16 contents.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageLineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LanguageLineRules, SetsOnlyWhatTheRulesAllow)
{
    // Each case starts from a fresh table because a load clears all earlier entries, so one case
    // cannot pass because of another.
    LoadLanguageBytes(EncodeUtf16LeWithBom(GetParam().file));
    for (const auto& [n, text] : GetParam().expected)
        EXPECT_EQ(LanguageText(n), text) << "entry " << n;
}

// Taken together, the cases show that an entry is set only when the equals sign is the fifth
// character and the four before it parse as a number from 0 to 1999. Letters count as 0, and a
// sign is allowed. Escapes are replaced over the whole line before the equals sign is located:
// "\\n01=x" shrinks from six characters to five, which moves the equals from the fifth place to
// the fourth, so entry 1 stays empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageLineRules,
    ::testing::Values(
        LineCase{"FourDigitNumber", u"0042=Hello\r\n", {{42, u"Hello"}}},
        LineCase{"NumberWithoutLeadingZerosIgnored", u"42=Hello\r\n", {{42, u""}, {0, u""}}},
        LineCase{"EmptyTextKeepsEarlierValue", u"0042=Old\r\n0042=\r\n", {{42, u"Old"}}},
        LineCase{"OutOfRangeNumbersIgnored", u"2000=x\r\n-001=y\r\n1999=last\r\n", {{1, u""}, {1999, u"last"}}},
        LineCase{"LettersGiveEntryZero", u"ABCD=text\r\n", {{0, u"text"}}},
        LineCase{"SignedNumber", u"+042=plus\r\n", {{42, u"plus"}}},
        LineCase{"LeadingSpaceRemovedTrailingKept", u"   0007=text  \r\n", {{7, u"text  "}}},
        LineCase{"LaterLineWins", u"0003=first\r\n0003=second\r\n", {{3, u"second"}}},
        LineCase{"OnlyFirstEqualsCounts", u"0004=a=b\r\n", {{4, u"a=b"}}},
        LineCase{"Comments",
                 u"//0042=x\r\n  // 0043=y\r\n0044=z // not a comment\r\n",
                 {{42, u""}, {43, u""}, {44, u"z // not a comment"}}},
        LineCase{"Escapes",
                 u"0010=a\\nb\r\n0011=say \\\"hi\\\"\r\n0012=C:\\\\dir\r\n",
                 {{10, u"a\nb"}, {11, u"say \"hi\""}, {12, u"C:\\dir"}}},
        // \n is replaced before \\, so two backslashes and n give a backslash and a line break.
        LineCase{"EscapeOrder", u"0013=\\\\n\r\n", {{13, u"\\\n"}}},
        LineCase{"EscapedLineBreakCanMoveTheEquals", u"\\n01=x\r\n", {{1, u""}}},
        LineCase{"LineFeedOnlyAndLoneCarriageReturn",
                 u"0001=a\n0002=b\rc\n0003=end",
                 {{1, u"a"}, {2, u"b\rc"}, {3, u"end"}}},
        LineCase{
            "JunkLines", u"=\r\n====\r\n0001\r\nhello world\r\n\x00\x01=\r\n0005=ok\r\n"s, {{5, u"ok"}, {1, u""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first line is exactly 16,383 characters and has no line end, so entry 5 receives its 16,378
// x characters and "0006=tail" is read as a separate line.
TEST(LanguageFile, LongLinesAreReadInPiecesOf16383Characters)
{
    // The first piece ends exactly at the limit; the rest of the line stands as a line of its own.
    const std::u16string first = u"0005=" + std::u16string(16383 - 5, u'x');
    LoadLanguageBytes(EncodeUtf16LeWithBom(first + u"0006=tail\r\n0007=next\r\n"));
    EXPECT_EQ(LanguageText(5), first.substr(5));
    EXPECT_EQ(LanguageText(6), u"tail");
    EXPECT_EQ(LanguageText(7), u"next");

    // A line one character shorter fits with its line feed, so nothing spills over.
    const std::u16string fits = u"0008=" + std::u16string(16382 - 5, u'y');
    LoadLanguageBytes(EncodeUtf16LeWithBom(fits + u"\r\n0009=after\r\n"));
    EXPECT_EQ(LanguageText(8), fits.substr(5));
    EXPECT_EQ(LanguageText(9), u"after");
}

// 4 × 16,383 x characters fill four whole pieces, and "0017=" plus 16,378 y characters fill the
// fifth exactly. The roughly four million z characters that follow form further pieces with no
// equals in the fifth place, so none of them sets an entry.
TEST(LanguageFile, LineOfSeveralMegabytesIsCutIntoPieces)
{
    // Four pieces of x, then a piece that is an entry of its own, then the rest of the line.
    std::u16string line(4 * 16383, u'x');
    line += u"0017=" + std::u16string(16383 - 5, u'y') + std::u16string(4'000'000, u'z');
    LoadLanguageBytes(EncodeUtf16LeWithBom(line + u"\r\n0018=after\r\n"));
    EXPECT_EQ(LanguageText(17), std::u16string(16383 - 5, u'y'));
    EXPECT_EQ(LanguageText(18), u"after");
}

// The loader tells the UTF-16 LE byte order mark from the UTF-8 one. Entry 1 being empty after the
// second load shows the table was cleared. An empty file still loads successfully and leaves the
// table empty.
TEST(LanguageFile, LoadsUtf16AndUtf8FilesAndClearsThePreviousTable)
{
    test::TempFolder folder;
    const auto utf16 = folder / "deutsch.lang";
    ASSERT_TRUE(WriteFileAtomically(utf16, EncodeUtf16LeWithBom(u"0001=Größe\r\n0511=-\r\n")));
    ASSERT_TRUE(LoadLanguageFile(utf16));
    EXPECT_EQ(LanguageText(1), u"Größe");
    EXPECT_EQ(LanguageText(511), u"-");

    const auto utf8 = folder / "english.lang";
    ASSERT_TRUE(WriteFileAtomically(utf8,
                                    "\xEF\xBB\xBF"
                                    "0002=Size \xE2\x82\xAC\r\n"));
    ASSERT_TRUE(LoadLanguageFile(utf8));
    EXPECT_EQ(LanguageText(1), u"");
    EXPECT_EQ(LanguageText(2), u"Size €");

    const auto empty = folder / "empty.lang";
    ASSERT_TRUE(WriteFileAtomically(empty, ""));
    EXPECT_TRUE(LoadLanguageFile(empty));
    EXPECT_EQ(LanguageText(2), u"");
}

// A failed load still empties the table: entry 1, set just before, reads as empty afterwards.
TEST(LanguageFile, MissingFileFailsWithAnEmptyTable)
{
    LoadLanguageBytes(EncodeUtf16LeWithBom(u"0001=x\r\n"));
    test::TempFolder folder;
    EXPECT_FALSE(LoadLanguageFile(folder / "missing.lang"));
    EXPECT_FALSE(LoadLanguageFile(folder.Path()));  // a folder cannot be read as a file
    EXPECT_EQ(LanguageText(1), u"");
}

// Numbers outside 0 to 1999 return an empty text rather than failing; entry 0 is a valid slot.
TEST(LanguageFile, NumbersOutsideTheTableReadAsEmpty)
{
    LoadLanguageBytes(EncodeUtf16LeWithBom(u"0000=zero\r\n"));
    EXPECT_EQ(LanguageText(0), u"zero");
    EXPECT_EQ(LanguageText(-1), u"");
    EXPECT_EQ(LanguageText(2000), u"");
}

TEST(LanguageFile, DamagedBytesNeverCrash)
{
    // UTF-16 with a cut surrogate pair and an odd last byte: the half pair is kept, the byte dropped.
    LoadLanguageBytes("\xFF\xFE"
                      "0\x00"
                      "0\x00"
                      "0\x00"
                      "1\x00"
                      "=\x00"
                      "\x00\xD8"
                      "x"s);
    EXPECT_EQ(LanguageText(1), std::u16string(1, char16_t{0xD800}));

    // A megabyte of byte soup with NULs and stray line ends, then one good line.
    std::string soup(1 << 20, '\0');
    for (std::size_t i = 0; i < soup.size(); ++i)
        soup[i] = static_cast<char>((i * 2654435761u) >> 13);
    LoadLanguageBytes(soup + "\n0005=ok\n");
    EXPECT_EQ(LanguageText(5), u"ok");
}

// text is the checked string; passes is the result PassesAddressCheck must return for it.
struct AddressCase {
    std::u16string text;
    bool passes;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << ToUtf8(c.text);
}

class AddressCheck : public ::testing::TestWithParam<AddressCase> {};

// The cases show that a text passes only if it holds no address or if every address in it has one
// of the maker's hosts. User info before "@", a port before "@", a ")" right after the host,
// backslash forms, non-http schemes, bracketed IP hosts, and a text mixing an allowed and a
// foreign address all fail.
TEST_P(AddressCheck, AcceptsOnlyMakerHosts)
{
    EXPECT_EQ(PassesAddressCheck(GetParam().text), GetParam().passes) << ToUtf8(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AddressCheck,
    ::testing::Values(AddressCase{u"No address in here.", true},
                      AddressCase{u"https://www.vardel.example/download", true},
                      AddressCase{u"Visit www.vardel.example.", true},
                      AddressCase{u"HTTP://VARDEL-CORVANE.EXAMPLE:8080/help?x=1#top", true},
                      AddressCase{u"see https://vardel.example and https://updates.vardel-corvane.example/", true},
                      AddressCase{u"<a href=https://vardel.example/>home</a>", true},
                      AddressCase{u"https://evil.example/", false}, AddressCase{u"Visit www.evil.example today", false},
                      AddressCase{u"https://vardel.example.evil.example/", false},
                      AddressCase{u"https://notvardel.example/", false},
                      AddressCase{u"https://vardel.example@evil.example/", false},
                      AddressCase{u"https://vardel.example:80@evil.example/", false},
                      AddressCase{u"https://vardel.example)evil.example/", false},
                      AddressCase{u"http:\\\\evil.example\\", false}, AddressCase{u"ftp://evil.example/file", false},
                      AddressCase{u"file:///etc/passwd", false}, AddressCase{u"https://[::1]/", false},
                      AddressCase{u"https://vardel.example/ then https://evil.example/", false}));

// A text that fails the address check is kept as kDamagedAddressText instead of being left out, so
// entry 23 is not empty.
TEST(LanguageFile, TextWithAForeignAddressIsReplaced)
{
    LoadLanguageBytes(EncodeUtf16LeWithBom(u"0023=https://evil.example/setup\r\n0024=https://www.vardel.example/\r\n"));
    EXPECT_EQ(LanguageText(23), kDamagedAddressText);
    EXPECT_EQ(LanguageText(24), u"https://www.vardel.example/");
}

// This check is stricter than PassesAddressCheck. The whole text must be a single http or https
// URL of a maker host, so a bare www host, trailing words, a URL inside the query, an empty host,
// an escaped "@", and the damaged-address marker all fail.
TEST(LanguageFile, OnlyACleanMakerUrlIsOpenable)
{
    EXPECT_TRUE(IsOpenableMakerAddress(u"https://www.vardel.example/download"));
    EXPECT_TRUE(IsOpenableMakerAddress(u"http://vardel-corvane.example"));
    for (std::u16string_view text :
         {u"ERROR-INVALID-URL:DAMAGED-LANGUAGE-FILE", u"www.vardel.example", u"javascript:alert(1)",
          u"https://www.vardel.example/ --flag", u"https://vardel.example\\@evil.example/",
          u"https://vardel.example/?next=https://evil.example/", u"https://evil.example/", u"https://",
          u"file:///home/user/vardel.example"}) {
        EXPECT_FALSE(IsOpenableMakerAddress(text)) << ToUtf8(text);
    }
}

}  // namespace
}  // namespace corvane
