#include "model/AnchorTargets.h"

#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace corvane {
namespace {

TEST(AnchorTargets, AnswersLikeASearchOfTheNormalisedBody)
{
    const std::u16string body = u"<h2 id = 'intro'>x</h2>\r\n<a NAME=\"Top\"></a><div Id=\"a b\"><p name=\"\">"
                                u"<span id=\"x\" id=\"y\"><i data-id=\"z\">";
    const AnchorTargets targets = AnchorTargets::FromBody(body);
    const std::u16string normalised = NormaliseBodyForAnchors(body);
    for (const std::u16string anchor : {u"#intro", u"#Top", u"#top", u"#a b", u"#x", u"#y", u"#z", u"#", u"", u"intro",
                                        u" #intro ", u"x#intro", u"#missing"}) {
        EXPECT_EQ(targets.Defines(anchor), AnchorPresent(normalised, anchor))
            << std::string(anchor.begin(), anchor.end());
    }
    EXPECT_TRUE(targets.Defines(u"#intro"));
    EXPECT_TRUE(targets.Defines(u"#z"));  // data-id="z" contains id="z": a substring search finds it
    EXPECT_FALSE(targets.Defines(u"#top"));
}

// The normalisation as a chain of whole-text replacements, to check the fused version against.
std::u16string LiteralNormalisation(std::u16string text)
{
    for (const auto& [from, to] : std::vector<std::pair<std::u16string, std::u16string>>{{u"\r\n", u" "},
                                                                                         {u"\n", u" "},
                                                                                         {u"\t", u" "},
                                                                                         {u"     ", u" "},
                                                                                         {u"    ", u" "},
                                                                                         {u"   ", u" "},
                                                                                         {u"  ", u" "},
                                                                                         {u"  ", u" "},
                                                                                         {u"  ", u" "},
                                                                                         {u" =", u"="},
                                                                                         {u"= ", u"="},
                                                                                         {u"'", u"\""}})
        text = ReplaceAll(text, from, to);
    return text;
}

TEST(AnchorTargets, FusedNormalisationEqualsTheReplacementChain)
{
    for (std::size_t run = 0; run <= 200; ++run) {
        const std::u16string body = u"a" + std::u16string(run, u' ') + u"=" + std::u16string(run % 7, u' ') + u"b";
        ASSERT_EQ(NormaliseBodyForAnchors(body), LiteralNormalisation(body)) << run;
    }
    std::mt19937 random(5);
    const std::u16string alphabet = u"  \r\n\t='\"a";
    for (int round = 0; round < 5000; ++round) {
        std::u16string body;
        for (int k = random() % 40; k > 0; --k)
            body += alphabet[random() % alphabet.size()];
        ASSERT_EQ(NormaliseBodyForAnchors(body), LiteralNormalisation(body)) << round;
    }
}

TEST(AnchorTargets, EmptyBodyDefinesNothing)
{
    EXPECT_FALSE(AnchorTargets::FromBody(u"").Defines(u"#a"));
    EXPECT_TRUE(AnchorTargets::FromBody(u"").Empty());
}

TEST(AnchorTargets, AgreesWithTheBodySearchOnRandomMarkup)
{
    std::mt19937 random(11);
    const std::vector<std::u16string> pieces = {u"id", u"ID", u"Id",   u"name", u"Name",   u"NAME",  u"=", u" ",
                                                u"\"", u"'",  u"a",    u"b",    u"\n",     u"\t",    u"<", u">",
                                                u"x",  u"\r", u"\r\n", u"   ",  u"=\"a\"", u" = 'b'"};
    for (int round = 0; round < 5000; ++round) {
        std::u16string body;
        for (int k = random() % 80; k > 0; --k)
            body += pieces[random() % pieces.size()];
        const AnchorTargets targets = AnchorTargets::FromBody(body);
        const std::u16string normalised = NormaliseBodyForAnchors(body);
        for (const std::u16string anchor : {u"#a", u"#b", u"#x", u"#ab", u"#a b", u"#xa", u"#=", u"#>", u"#id", u"#a=b",
                                            u"#\ra", u"#a\r", u"#a b=", u"# a"})
            ASSERT_EQ(targets.Defines(anchor), AnchorPresent(normalised, anchor)) << round;
    }
}

std::u16string BodyWithNames(std::size_t distinct, std::size_t repeats)
{
    std::u16string body;
    for (std::size_t r = 0; r < repeats; ++r) {
        for (std::size_t i = 0; i < distinct; ++i)
            body += u"<p id=\"n" + ToText(static_cast<std::int64_t>(i)) + u"\">";
    }
    return body;
}

// A body keeps at most kMaxNames distinct names, 8 bytes each, however often each is written; one
// with more is not checked, so nothing on it is reported missing.
TEST(AnchorTargets, NamesAreCappedAndABodyWithMoreCountsEveryAnchorPresent)
{
    constexpr std::size_t kCap = AnchorTargets::kMaxNames;
    const struct {
        std::size_t distinct;
        std::size_t repeats;
        bool unknownDefined;
    } cases[] = {{kCap, 1, false}, {1000, 3 * kCap / 1000, false}, {kCap + 1, 1, true}};
    for (const auto& c : cases) {
        const AnchorTargets targets = AnchorTargets::FromBody(BodyWithNames(c.distinct, c.repeats));
        EXPECT_TRUE(targets.Defines(u"#n0")) << c.distinct;
        EXPECT_TRUE(targets.Defines(u"#n999")) << c.distinct;
        EXPECT_EQ(targets.Defines(u"#missing"), c.unknownDefined) << c.distinct;
        EXPECT_FALSE(targets.Defines(u"#a\"b")) << c.distinct;
        EXPECT_LE(targets.MemoryBytes(), std::min(c.distinct, kCap) * 8) << c.distinct;
    }
}

}  // namespace
}  // namespace corvane
