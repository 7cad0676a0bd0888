/*
 * Tests ProfileFile, an INI-style reader and writer. FromText and FromBytes parse a document,
 * GetText and GetInt look values up by section and key without regard to case, and SetText and
 * SetInt edit the document that ToText serialises. The free functions ReadProfile* and
 * WriteProfile* read and rewrite a file on disk, always saving UTF-16 LE with a byte order mark.
 * ReadBytes and WriteBytes give the tests raw access to the bytes so they can check encodings.
 */
#include "store/ProfileFile.h"

#include "ByteLiteral.h"
#include "store/TextFileReading.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvane {
namespace {

// Returns the bytes by value so tests can pass them straight into checks; the result of
// ReadFileBytes is not looked at.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line reads it; binary mode keeps "\n" unconverted, so the test
    // controls every byte.
    std::ofstream(path, std::ios::binary) << bytes;
}

struct LookupCase {
    const char* name;
    std::u16string text;
    std::u16string section;
    std::u16string key;
    std::u16string expected;  // "<default>" when the default comes back
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ProfileLookup, FollowsTheReadingRules)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(ProfileFile::FromText(c.text).GetText(c.section, c.key, u"<default>"), c.expected);
}

// Together, the cases show the reading rules. Whitespace is trimmed around section names, keys,
// and values, and then one matching pair of quotes is removed, keeping the spaces inside. Only the
// first matching key and the first matching section are used, so a second [S] is never searched.
// Lines before any section belong to no section, ";" starts a comment, and a missing "]" still
// opens the section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileLookup,
    ::testing::Values(LookupCase{"Plain", u"[WEBSITE]\r\nNAME=Shop\r\n", u"WEBSITE", u"NAME", u"Shop"},
                      LookupCase{"NamesIgnoreCase", u"[website]\r\nname=Shop\r\n", u"WEBSITE", u"NAME", u"Shop"},
                      LookupCase{"SpacesAroundEverything", u"  [ WEBSITE ]  \n  NAME  =   Shop Two  \n", u"WEBSITE",
                                 u"NAME", u"Shop Two"},
                      LookupCase{"DoubleQuotes", u"[S]\nK=\"  quoted  \"\n", u"S", u"K", u"  quoted  "},
                      LookupCase{"SingleQuotes", u"[S]\nK='x'\n", u"S", u"K", u"x"},
                      LookupCase{"UnpairedQuoteStays", u"[S]\nK=\"x'\n", u"S", u"K", u"\"x'"},
                      LookupCase{"OneQuoteAloneStays", u"[S]\nK=\"\n", u"S", u"K", u"\""},
                      LookupCase{"FirstEqualsSplits", u"[S]\nK=a=b\n", u"S", u"K", u"a=b"},
                      LookupCase{"EmptyValueIsNotDefault", u"[S]\nK=\n", u"S", u"K", u""},
                      LookupCase{"MissingKey", u"[S]\nOTHER=1\n", u"S", u"K", u"<default>"},
                      LookupCase{"MissingSection", u"[T]\nK=1\n", u"S", u"K", u"<default>"},
                      LookupCase{"KeyOfAnotherSection", u"[S]\n[T]\nK=1\n", u"S", u"K", u"<default>"},
                      LookupCase{"KeyBeforeAnySection", u"K=1\n[S]\n", u"S", u"K", u"<default>"},
                      LookupCase{"FirstKeyWins", u"[S]\nK=1\nk=2\n", u"S", u"K", u"1"},
                      LookupCase{"FirstSectionWins", u"[S]\nA=1\n[S]\nK=2\n", u"S", u"K", u"<default>"},
                      LookupCase{"CommentIsNoKey", u"[S]\n;K=1\n", u"S", u"K", u"<default>"},
                      LookupCase{"LoneCarriageReturnEndsLine", u"[S]\rK=v\r", u"S", u"K", u"v"},
                      LookupCase{"SectionWithoutBracket", u"[S\nK=v", u"S", u"K", u"v"},
                      LookupCase{"LastLineWithoutLineEnd", u"[S]\r\nK=v", u"S", u"K", u"v"}),
    [](const auto& info) { return std::string(info.param.name); });

// GetInt skips leading spaces, reads digits up to the first other character, and clamps to the
// 32-bit range, so 99999999999 gives 2147483647. Text without digits gives 0, not the default;
// only a missing or empty value gives the default. Quotes are stripped first, so "12" reads as 12.
TEST(ProfileFile, IntegersTakeTheLeadingNumberAndTheDefaultOnlyWhenMissingOrEmpty)
{
    const ProfileFile profile = ProfileFile::FromText(
        u"[S]\nBIG=500\nNEG= -7x\nJUNK=abc\nEMPTY=\nHUGE=99999999999\nTINY=-99999999999\nQUOTED=\"12\"\n");
    EXPECT_EQ(profile.GetInt(u"S", u"BIG", 1), 500);
    EXPECT_EQ(profile.GetInt(u"S", u"NEG", 1), -7);
    EXPECT_EQ(profile.GetInt(u"S", u"JUNK", 1), 0);
    EXPECT_EQ(profile.GetInt(u"S", u"EMPTY", 1), 1);
    EXPECT_EQ(profile.GetInt(u"S", u"MISSING", 1), 1);
    EXPECT_EQ(profile.GetInt(u"S", u"HUGE", 1), 2147483647);
    EXPECT_EQ(profile.GetInt(u"S", u"TINY", 1), -2147483647 - 1);
    EXPECT_EQ(profile.GetInt(u"S", u"QUOTED", 1), 12);
}

// Reading stops at kProfileValueReadLimit characters but the rest of that line is skipped cleanly,
// so NEXT on the following line is still found.
TEST(ProfileFile, ValuesAreCutAtTheReadLimit)
{
    const std::u16string longValue(kProfileValueReadLimit + 10, u'x');
    const ProfileFile profile = ProfileFile::FromText(u"[S]\r\nK=" + longValue + u"\r\nNEXT=1\r\n");
    EXPECT_EQ(profile.GetText(u"S", u"K"), longValue.substr(0, kProfileValueReadLimit));
    EXPECT_EQ(profile.GetInt(u"S", u"NEXT", 0), 1);
}

// SetText on "a"/"x" matches [A] and X without regard to case, rewrites that line in place, and
// writes the key as given. NEW is inserted after the last line of [A], before the blank line. [C]
// is new, so it is appended at the end of the file. CR and LF in a value each become a space,
// which gives "line  break".
TEST(ProfileFile, WritesReplaceInPlaceAppendToTheSectionAndAddSectionsAtTheEnd)
{
    ProfileFile profile = ProfileFile::FromText(u"; kept\r\n[A]\r\nX=1\r\nY=2\r\n\r\n[B]\r\nZ=3\r\n");
    profile.SetText(u"a", u"x", u"one");
    profile.SetInt(u"A", u"NEW", -5);
    profile.SetText(u"C", u"K", u"v");
    profile.SetText(u"B", u"Q", u"line\r\nbreak");
    EXPECT_EQ(profile.ToText(),
              u"; kept\r\n[A]\r\nx=one\r\nY=2\r\nNEW=-5\r\n\r\n[B]\r\nZ=3\r\nQ=line  break\r\n[C]\r\nK=v\r\n");
    EXPECT_EQ(profile.GetText(u"B", u"Q"), u"line  break");
}

// The first write creates the missing file and the second adds a key to the same section. A
// missing file reads back the default, 7.
TEST(ProfileFile, SavedFilesAreUtf16LeWithBomAndReadBack)
{
    test::TempFolder folder;
    const auto path = folder / "config.ini";
    ASSERT_TRUE(WriteProfileText(path, u"CONFIG", u"LANG", u"Deutsch \u00e4\u20ac"));
    ASSERT_TRUE(WriteProfileInt(path, u"CONFIG", u"AUTOUPDATE", 0));
    const std::string bytes = ReadBytes(path);
    ASSERT_TRUE(StartsWithUtf16LeBom(bytes));
    EXPECT_EQ(DecodeTextFileBytes(bytes), u"[CONFIG]\r\nLANG=Deutsch \u00e4\u20ac\r\nAUTOUPDATE=0\r\n");
    EXPECT_EQ(ReadProfileText(path, u"config", u"lang"), u"Deutsch \u00e4\u20ac");
    EXPECT_EQ(ReadProfileInt(path, u"CONFIG", u"AUTOUPDATE", 1), 0);
    EXPECT_EQ(ReadProfileInt(folder / "missing.ini", u"CONFIG", u"AUTOUPDATE", 7), 7);
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    std::u16string expectedValue;
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ProfileEncoding, DecodesWithoutFailing)
{
    const EncodingCase& c = GetParam();
    EXPECT_EQ(ProfileFile::FromBytes(c.bytes).GetText(u"S", u"K", u"<default>"), c.expectedValue);
}

// The cases show the decoding rules. Valid UTF-8 is decoded with or without its byte order mark.
// Anything else without a UTF-16 LE mark is read as Windows-1252, where 0x80 is the euro sign and
// 0x81 passes through as U+0081. A UTF-16 LE text drops a trailing odd byte. A big-endian mark is
// not recognised, so no section is found. NUL characters stay inside the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileEncoding,
    ::testing::Values(
        EncodingCase{"Utf8WithoutBom",
                     "[S]\nK=Gr\xC3\xBC\xC3\x9F"
                     "e\n",
                     u"Gr\u00fc\u00dfe"},
        EncodingCase{"Utf8WithBom", "\xEF\xBB\xBF[S]\nK=\xE2\x82\xAC\n", u"\u20ac"},
        EncodingCase{"Windows1252Bytes", "[S]\nK=caf\xE9 \x80\x81\n", u"caf\u00e9 \u20ac\u0081"},
        EncodingCase{"OverlongUtf8IsWindows1252", "[S]\nK=\xC0\xAF\n", u"\u00c0\u00af"},
        EncodingCase{"Utf16LeWithOddLastByte", test::Bytes("\xFF\xFE[\0S\0]\0\n\0K\0=\0v\0\n\0\x41"), u"v"},
        EncodingCase{"Utf16LeCutInsideTheValue", test::Bytes("\xFF\xFE[\0S\0]\0\n\0K\0=\0a\0b"), u"a"},
        EncodingCase{"Utf16BigEndianIsNotUnderstood", test::Bytes("\xFE\xFF\0[\0S\0]\0\n\0K\0=\0v"), u"<default>"},
        EncodingCase{"Empty", "", u"<default>"}, EncodingCase{"OnlyBom", "\xFF\xFE", u"<default>"},
        EncodingCase{"NulBytes", test::Bytes("[S]\nK=a\0b\n"), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// When the target exists but cannot be read as a file, the write fails and leaves it as it was; a
// missing parent folder also makes the write fail.
TEST(ProfileFile, AWriteNeverReplacesAFileThatCannotBeRead)
{
    test::TempFolder folder;
    // A folder where the file should be: it exists but cannot be read as a file.
    std::filesystem::create_directory(folder / "config.ini");
    EXPECT_FALSE(WriteProfileText(folder / "config.ini", u"S", u"K", u"v"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "config.ini"));
    EXPECT_FALSE(WriteProfileText(folder / "no-such-folder" / "config.ini", u"S", u"K", u"v"));
}

// The value byte 0xE9 is not valid UTF-8, so the file is read as Windows-1252. Rewriting it
// converts the whole file to UTF-16 with CRLF line ends and keeps the [CONFIG] section with é
// decoded.
TEST(ProfileFile, AnUtf8FileIsRewrittenAsUtf16KeepingItsOtherLines)
{
    test::TempFolder folder;
    const auto path = folder / "config.ini";
    WriteBytes(path, "[WINDOW]\nX=10\n[CONFIG]\nLANG=caf\xE9\n");
    ASSERT_TRUE(WriteProfileInt(path, u"WINDOW", u"X", 20));
    const std::string bytes = ReadBytes(path);
    ASSERT_TRUE(StartsWithUtf16LeBom(bytes));
    EXPECT_EQ(DecodeTextFileBytes(bytes), u"[WINDOW]\r\nX=20\r\n[CONFIG]\r\nLANG=caf\u00e9\r\n");
}

}  // namespace
}  // namespace corvane
