/*
 * Checks DecodeBody, which turns a response body's bytes into UTF-16 text using the Content-Type
 * header value, and CharsetParameter, which picks the charset out of that header value. A table of
 * named cases runs through one parameterized test, covering bodies with no charset named, declared
 * charsets, byte-order marks and malformed input. A separate test feeds seeded random bytes
 * through several decoders and checks only the size of each result.
 */
#include "engine/CharsetDecoder.h"

#include <gtest/gtest.h>

#include <random>

namespace corvane {
namespace {

// One decoding case: name labels the generated test, bytes is the raw body, contentType is the
// header value passed with it, and expected is the exact UTF-16 result.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string contentType;
    std::u16string expected;
};

// Lets gtest print a failing case by its name instead of dumping its raw bytes and strings.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecodeBodyTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeBodyTest, Decodes)
{
    // Compares whole strings, so a unit that is dropped, added or changed anywhere fails the case.
    EXPECT_EQ(DecodeBody(GetParam().bytes, GetParam().contentType), GetParam().expected);
}

using namespace std::string_literals;

// The last argument names each generated test after its case, so case names must stay unique and
// valid as test names.
INSTANTIATE_TEST_SUITE_P(
    Bodies, DecodeBodyTest,
    testing::Values(
        DecodeCase{"EmptyBody", "", u"text/html; charset=koi8-r", u""},
        DecodeCase{"Utf8WithoutCharset", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", u"text/html", u"café € 😀"},
        DecodeCase{"NulBytesKept", "a\0b"s, u"", u"a\0b"s},
        // Bytes that are no UTF-8 keep their Windows-1252 meaning, one character each.
        DecodeCase{"LoneLatinByte", "caf\xE9", u"", u"café"},
        DecodeCase{"Windows1252Range", "\x80\x81\x8D\x9F", u"", u"\u20AC\u0081\u008D\u0178"},
        DecodeCase{"TruncatedAtEnd", "a\xE2\x82", u"", u"a\u00E2\u201A"},
        DecodeCase{"BrokenInTheMiddle", "\xE2\x28\xA1", u"", u"\u00E2(\u00A1"},
        DecodeCase{"Overlong", "\xC0\xAF\xE0\x80\xAF", u"", u"\u00C0\u00AF\u00E0\u20AC\u00AF"},
        DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", u"", u"\u00ED\u00A0\u20AC"},
        DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", u"", u"\u00F4\u0090\u20AC\u20AC"},
        DecodeCase{"DeclaredUtf8KeepsInvalidBytes", "caf\xE9", u"text/html; charset=UTF-8", u"café"},
        // Declared Latin-1 and ASCII read as Windows-1252, as browsers do.
        DecodeCase{"Latin1IsWindows1252", "\x93hi\x94", u"text/html; charset=ISO-8859-1", u"\u201Chi\u201D"},
        DecodeCase{"QuotedMixedCaseName", "\xD0\xD2\xC9\xD7\xC5\xD4", u"text/html; Charset=\"KOI8-R\"", u"привет"},
        DecodeCase{"SingleQuotes", "\x93\xFA\x96{\x8C\xEA", u"text/plain;charset='shift_jis'", u"日本語"},
        DecodeCase{"SpacesAroundEquals", "\xD6\xD0\xCE\xC4", u"text/html; q=1; CHARSET = gb18030", u"中文"},
        DecodeCase{"StatefulCharset", "\x1B$BF|K\\\x1B(B", u"text/html; charset=iso-2022-jp", u"日本"},
        DecodeCase{"InvalidByteInDeclaredCharset", "\xC6\xFC\xFF\xCB\xDC", u"text/html; charset=euc-jp", u"日\u00FF本"},
        DecodeCase{"IncompleteAtEndOfDeclaredCharset", "\x93\xFA\x96", u"text/html; charset=shift_jis", u"日\u2013"},
        DecodeCase{"Utf16LeDeclared", "h\0i\0"s, u"text/plain; charset=utf-16le", u"hi"},
        DecodeCase{"Utf16BeDeclaredOddLength", "\0h\0i!"s, u"text/plain; charset=UTF-16BE", u"hi!"},
        DecodeCase{"UnknownCharset", "caf\xE9", u"text/html; charset=x-no-such-charset", u"café"},
        DecodeCase{"NameWithIconvSuffix", "\xD0\xD2", u"text/html; charset=koi8-r//IGNORE", u"\u00D0\u00D2"},
        DecodeCase{"EmptyCharset", "caf\xC3\xA9", u"text/html; charset=", u"café"},
        // A byte-order mark wins over the header and is not part of the text.
        DecodeCase{"Utf8BomBeatsHeader",
                   "\xEF\xBB\xBF"
                   "caf\xC3\xA9",
                   u"text/html; charset=iso-8859-1", u"café"},
        DecodeCase{"Utf16LeBom", "\xFF\xFEh\0i\0"s, u"text/html", u"hi"},
        DecodeCase{"Utf16BeBomBeatsHeader", "\xFE\xFF\0h\0i"s, u"text/html; charset=utf-8", u"hi"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Only the first charset parameter counts; a parameter with no value yields empty text.
TEST(CharsetParameterTest, FindsTheCharsetAmongParameters)
{
    EXPECT_EQ(CharsetParameter(u"text/html"), u"");
    EXPECT_EQ(CharsetParameter(u"text/html; charset"), u"");
    EXPECT_EQ(CharsetParameter(u"text/html;charset=\"utf-8\""), u"utf-8");
    // latin1 wins over the later koi8-r, and the value charset under foo is not taken for the
    // parameter.
    EXPECT_EQ(CharsetParameter(u"text/html; foo=charset; charset=latin1; charset=koi8-r"), u"latin1");
    // An opening quote without its closing one still yields the text after it.
    EXPECT_EQ(CharsetParameter(u"text/html; charset=\"unterminated"), u"unterminated");
}

// Hostile bodies: random bytes through each kind of decoder never take more than one UTF-16 unit
// per byte (so no decoder loops or invents text) and never drop everything.
TEST(DecodeBodyRobustnessTest, RandomBytesStayBounded)
{
    // One header per decoder path: an empty header, UTF-8, a single-byte table, UTF-16 and UTF-32
    // with no byte order named, two multi-byte charsets and a stateful one.
    const std::u16string types[] = {u"",
                                    u"text/html; charset=utf-8",
                                    u"text/html; charset=windows-1252",
                                    u"text/html; charset=utf-16",
                                    u"text/html; charset=shift_jis",
                                    u"text/html; charset=iso-2022-jp",
                                    u"text/html; charset=gb18030",
                                    u"text/html; charset=utf-32"};
    // A fixed seed draws the same bytes on every run, so a failure reported with its round number
    // repeats.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        // Round r gives a body of 1 + 7r bytes, 1 in round 0 and 1394 in round 199; no body is
        // empty, which the non-empty check relies on.
        std::string bytes(1 + round * 7, '\0');
        for (char& c : bytes)
            c = static_cast<char>(byte(random));
        for (const std::u16string& type : types) {
            const std::u16string text = DecodeBody(bytes, type);
            // The round is streamed into the message so a failure can be replayed from the seed.
            ASSERT_LE(text.size(), bytes.size()) << "round " << round;
            ASSERT_FALSE(text.empty()) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace corvane
