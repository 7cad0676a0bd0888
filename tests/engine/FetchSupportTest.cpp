/*
 * Parameterised tests pin down three text helpers: the user-agent text chosen for a setting,
 * content-type normalisation, and an MD5 digest rendered in Base64. Each suite pairs one input
 * with the exact output expected, and one test body makes a single call per case. Adding a case
 * means adding one more struct to that suite's Values list.
 */
#include "engine/FetchSupport.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// The expected own agent text is built from kProductInfoUrl, so the test follows that constant
// instead of repeating its value.
const std::u16string kOwnDesktop =
    u"Mozilla/5.0 (compatible; VardelCorvane/1.2.1; +" + std::u16string(kProductInfoUrl) + u")";
// Same trailer as kOwnDesktop, placed after a mobile browser prefix; the "M" setting must produce
// exactly this text.
const std::u16string kOwnMobile =
    u"Mozilla/5.0 (Linux; Android 4.4) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36 "
    u"(compatible; VardelCorvane/1.2.1; +" +
    std::u16string(kProductInfoUrl) + u")";

// setting is the stored value as the user chose it; expected is the exact text UserAgentText must
// return for it.
struct AgentCase {
    std::u16string setting;
    std::u16string expected;
};

class UserAgentTextTest : public testing::TestWithParam<AgentCase> {};

TEST_P(UserAgentTextTest, PicksTheTextForTheSetting)
{
    EXPECT_EQ(UserAgentText(GetParam().setting), GetParam().expected);
}

// Only the exact codes "", "N", "M", "GB" and "GBM" map to built-in texts, and the empty setting
// gives the same text as "N". Anything else, including a change of case or a leading space, is
// treated as a custom agent and returned unchanged.
INSTANTIATE_TEST_SUITE_P(
    Settings, UserAgentTextTest,
    testing::Values(AgentCase{u"", kOwnDesktop}, AgentCase{u"N", kOwnDesktop}, AgentCase{u"M", kOwnMobile},
                    AgentCase{u"GB", u"Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)"},
                    AgentCase{u"GBM",
                              u"Mozilla/5.0 (iPhone; CPU iPhone OS 6_0 like Mac OS X) AppleWebKit/536.26 (KHTML, like "
                              u"Gecko) Version/6.0 Mobile/10A5376e Safari/8536.25 (compatible; Googlebot/2.1; "
                              u"+http://www.google.com/bot.html)"},
                    // The comparison is exact: other spellings are sent as they stand.
                    AgentCase{u"n", u"n"}, AgentCase{u"gb", u"gb"}, AgentCase{u" N", u" N"},
                    AgentCase{u"GBMX", u"GBMX"},
                    AgentCase{u"ExampleBot/3.0 (+https://bot.example)", u"ExampleBot/3.0 (+https://bot.example)"}));

// header is nullopt when the response had no Content-Type at all; absent, empty and all-blank
// headers all normalise to "undefined".
struct TypeCase {
    std::optional<std::u16string> header;
    std::u16string expected;
};

class NormaliseContentTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(NormaliseContentTypeTest, Normalises)
{
    EXPECT_EQ(NormaliseContentType(GetParam().header), GetParam().expected);
}

// Outer whitespace is trimmed and the whole value is lower-cased. A semicolon directly followed by
// a parameter gets one space, so "a/b;x=1; y=2;z=3" becomes "a/b; x=1; y=2; z=3", while "; y=2" is
// left as it is.
INSTANTIATE_TEST_SUITE_P(
    Headers, NormaliseContentTypeTest,
    testing::Values(TypeCase{std::nullopt, u"undefined"}, TypeCase{u"", u"undefined"}, TypeCase{u" \t ", u"undefined"},
                    TypeCase{u"Text/HTML;Charset=UTF-8", u"text/html; charset=utf-8"},
                    TypeCase{u"text/html; charset=utf-8", u"text/html; charset=utf-8"},
                    TypeCase{u"  text/css  ", u"text/css"}, TypeCase{u"a/b;x=1; y=2;z=3", u"a/b; x=1; y=2; z=3"},
                    // Only one space after a semicolon is folded; a trailing one goes with the trim.
                    TypeCase{u"text/html;  charset=x", u"text/html;  charset=x"},
                    TypeCase{u"text/html;", u"text/html;"},
                    TypeCase{u"APPLICATION/XHTML+XML", u"application/xhtml+xml"}));

struct DigestCase {
    std::u16string text;
    std::u16string expected;  // computed independently from the UTF-16LE bytes
};

class Md5Base64Test : public testing::TestWithParam<DigestCase> {};

TEST_P(Md5Base64Test, DigestsTheUtf16LeBytes)
{
    // The empty text gives an empty string here, not the digest of zero bytes.
    EXPECT_EQ(Md5Base64(GetParam().text), GetParam().expected);
}

// Builds 100000 code units cycling through values 0x20 to 0x79 (i % 90 added to 0x20), which is
// 200000 bytes of UTF-16LE input.
std::u16string LongText()
{
    // Longer than the slice the digest reads at a time.
    std::u16string text;
    for (int i = 0; i < 100000; ++i)
        text.push_back(char16_t(0x20 + i % 90));
    return text;
}

// The cases cover empty input, ASCII, non-ASCII text with a surrogate pair, and a lone high
// surrogate followed by 'x'. The lone surrogate still yields a digest rather than failing.
INSTANTIATE_TEST_SUITE_P(Texts, Md5Base64Test,
                         testing::Values(DigestCase{u"", u""}, DigestCase{u"abc", u"zhRzz4DGs/2o49/ABq3DFQ=="},
                                         DigestCase{u"Grüße €😀", u"Q+60EJqewYeuo1Y/SEwgzw=="},
                                         DigestCase{std::u16string{char16_t(0xD800), u'x'},
                                                    u"FtUiloMOV0iDWwdvNBxQEA=="},
                                         DigestCase{LongText(), u"2oLESPkXKmkdaGU41YdecA=="}));

}  // namespace
}  // namespace corvane
