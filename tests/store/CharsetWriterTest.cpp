/*
 * Tests EncodeInCharset, which turns UTF-16 text into the bytes of a named charset and gives an
 * empty optional when it cannot. Also tests SaveTextInCharset, which encodes and then writes a
 * file. A parameterized table fixes the expected bytes for aliases, byte order marks, endianness
 * and stateful sets. Further tests cover the list of export charsets, failures, unpaired
 * surrogates and what a failed save leaves on disk.
 */
#include "store/CharsetWriter.h"
#include "store/AtomicFile.h"
#include "store/TextFileReading.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

namespace corvane {
namespace {

using namespace std::string_literals;

// One expected encoding. Literals with embedded zero bytes use the s suffix, so the std::string
// keeps the bytes after the first NUL.
struct EncodingCase {
    const char* name;
    std::u16string text;
    const char* charset;
    ByteOrderMark bom;
    std::string bytes;
};

// gtest calls PrintTo to show a parameter, so a failure prints the case name instead of a dump of
// the struct.
void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

class CharsetEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(CharsetEncoding, WritesTheExpectedBytes)
{
    // ASSERT stops the test on an empty optional, so the dereference below never reads a missing
    // value.
    const std::optional<std::string> bytes = EncodeInCharset(GetParam().text, GetParam().charset, GetParam().bom);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, GetParam().bytes);
}

// The lambda names each generated test after EncodingCase::name instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Sets, CharsetEncoding,
    ::testing::Values(
        // Windows-1252 has the euro sign and the typographic quotes where Latin-1 has control codes.
        EncodingCase{"AnsiIsWindows1252", u"Grüße € “x”\r\n", "ansi", ByteOrderMark::Omit,
                     "Gr\xFC\xDF"
                     "e \x80 \x93x\x94\r\n"},
        EncodingCase{"NamesIgnoreCase", u"é", "ANSI", ByteOrderMark::Omit, "\xE9"},
        EncodingCase{"AnsiIgnoresByteOrderMark", u"a", "ansi", ByteOrderMark::Write, "a"},
        EncodingCase{"Utf8", u"ü€", "utf-8", ByteOrderMark::Omit, "\xC3\xBC\xE2\x82\xAC"},
        EncodingCase{"Utf8WithMark", u"a", "utf-8", ByteOrderMark::Write,
                     "\xEF\xBB\xBF"
                     "a"},
        EncodingCase{"UnicodeIsUtf16Le", u"a€", "unicode", ByteOrderMark::Write,
                     "\xFF\xFE"
                     "a\x00\xAC\x20"s},
        EncodingCase{"Utf32IsLittleEndian", u"a", "utf-32", ByteOrderMark::Omit, "a\x00\x00\x00"s},
        EncodingCase{"Utf32Be", u"a", "utf-32be", ByteOrderMark::Omit,
                     "\x00\x00\x00"
                     "a"s},
        EncodingCase{"SurrogatePair", u"😀", "utf-8", ByteOrderMark::Omit, "\xF0\x9F\x98\x80"},
        EncodingCase{"Korean", u"한", "ks_c_5601-1987", ByteOrderMark::Omit, "\xC7\xD1"},
        // Stateful sets end in their initial state: the shift back to ASCII is written.
        EncodingCase{"StatefulSetIsClosed", u"日", "iso-2022-jp", ByteOrderMark::Omit, "\x1B$BF|\x1B(B"},
        EncodingCase{"EmptyText", u"", "ansi", ByteOrderMark::Omit, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharsetWriter, EveryExportCharsetTakesAsciiText)
{
    // Each charset gets plain ASCII text of 21 UTF-16 units. Every set must accept it and write at
    // least one byte per character, so at least 21 bytes; wider sets write more.
    for (const char* charset :
         {"us-ascii",     "unicode",      "utf-8",        "iso-8859-1",   "iso-8859-2",   "iso-8859-3",
          "iso-8859-4",   "iso-8859-5",   "iso-8859-6",   "iso-8859-7",   "iso-8859-8",   "iso-8859-9",
          "iso-8859-13",  "iso-8859-15",  "windows-874",  "windows-1250", "windows-1251", "windows-1252",
          "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258",
          "utf-7",        "utf-32",       "utf-32be",     "shift_jis",    "gb2312",       "ks_c_5601-1987",
          "big5",         "iso-2022-jp",  "iso-2022-kr",  "euc-jp",       "euc-kr",       "cp875",
          "koi8-r",       "koi8-u"}) {
        const std::optional<std::string> bytes = EncodeInCharset(u"ID,URI\r\n1,http://a/\r\n", charset);
        ASSERT_TRUE(bytes) << charset;
        EXPECT_GE(bytes->size(), 21u) << charset;
    }
}

TEST(CharsetWriter, ReportsWhatCannotBeConverted)
{
    // Each line fails for its own reason: characters outside the set, a code point the code page
    // leaves unassigned, a non-ASCII letter in ASCII, an unknown name and an empty name.
    EXPECT_FALSE(EncodeInCharset(u"日本", "ansi"));
    EXPECT_FALSE(EncodeInCharset(u"\x0081", "windows-1252"));  // a hole in the code page
    EXPECT_FALSE(EncodeInCharset(u"é", "us-ascii"));
    EXPECT_FALSE(EncodeInCharset(u"a", "no-such-charset"));
    EXPECT_FALSE(EncodeInCharset(u"a", ""));
}

TEST(CharsetWriter, UnpairedSurrogatesBecomeTheReplacementCharacter)
{
    // A lone high or low surrogate is written as the replacement character U+FFFD, whether at
    // either end of the text or next to a valid pair, which is still encoded normally.
    const struct {
        std::u16string text;
        std::string charset;
        std::string bytes;
    } cases[] = {
        {u"a\xD800"
         u"b",
         "utf-8",
         "a\xEF\xBF\xBD"
         "b"},
        {u"a\xDC00", "unicode", std::string("a\0\xFD\xFF", 4)},
        {u"\xD800", "utf-16be", std::string("\xFF\xFD", 2)},
        {u"\xDC00\xD83D\xDE00\xD800", "utf-8", "\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD"},
    };
    for (const auto& [text, charset, bytes] : cases)
        EXPECT_EQ(EncodeInCharset(text, charset), bytes) << charset;
    // A set without U+FFFD still fails rather than write something else.
    EXPECT_FALSE(EncodeInCharset(u"a\xD800", "ansi"));
}

TEST(CharsetWriter, AFailedSaveSaysWhetherTheTextOrTheFileWasTheCause)
{
    test::TempFolder folder;
    SaveFailure failure;
    // The two failures are told apart. Text ansi cannot encode sets unconvertible and leaves
    // systemError at 0. A path into a folder that does not exist reports ENOENT with unconvertible
    // false.
    EXPECT_FALSE(SaveTextInCharset(folder / "a.txt", u"\u65e5", "ansi", ByteOrderMark::Omit, &failure));
    EXPECT_TRUE(failure.unconvertible);
    EXPECT_EQ(failure.systemError, 0);
    // Reset so the second save's fields do not carry over from the first.
    failure = {};
    EXPECT_FALSE(SaveTextInCharset(folder / "missing" / "a.txt", u"a", "ansi", ByteOrderMark::Omit, &failure));
    EXPECT_FALSE(failure.unconvertible);
    EXPECT_EQ(failure.systemError, ENOENT);
}

TEST(CharsetWriter, FailedConversionLeavesTheOldFile)
{
    test::TempFolder folder;
    const auto path = folder / "list.txt";
    // The first save writes é as a single ansi byte and keeps the CR LF line end.
    ASSERT_TRUE(SaveTextInCharset(path, u"café\r\n", "ansi"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "caf\xE9\r\n");

    // After the failed conversion, the bytes read back are still those of the first save.
    EXPECT_FALSE(SaveTextInCharset(path, u"日本\r\n", "ansi"));
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, "caf\xE9\r\n");

    // A missing parent folder also fails when no failure out-parameter is passed.
    EXPECT_FALSE(SaveTextInCharset(folder / "missing" / "list.txt", u"a", "ansi"));
}

}  // namespace
}  // namespace corvane
