#include "model/AnchorTargets.h"

#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <random>

namespace corvane {
namespace {

TEST(AnchorTargets, AnswersLikeASearchOfTheNormalisedBody)
{
    const std::u16string body = u"<h2 id = 'intro'>x</h2>\r\n<a NAME=\"Top\"></a><div Id=\"a b\"><p name=\"\">"
                                u"<span id=\"x\" id=\"y\"><i data-id=\"z\">";
    const AnchorTargets targets = AnchorTargets::FromBody(body);
    const std::u16string normalised = NormaliseBodyForAnchors(body);
    for (const std::u16string anchor : {u"#intro", u"#Top", u"#top", u"#a b", u"#x", u"#y", u"#z", u"#", u"",
                                        u"intro", u" #intro ", u"x#intro", u"#missing"}) {
        EXPECT_EQ(targets.Defines(anchor), AnchorPresent(normalised, anchor)) << std::string(anchor.begin(), anchor.end());
    }
    EXPECT_TRUE(targets.Defines(u"#intro"));
    EXPECT_TRUE(targets.Defines(u"#z"));  // data-id="z" contains id="z": a substring search finds it
    EXPECT_FALSE(targets.Defines(u"#top"));
}

// The normalisation as a chain of whole-text replacements, to check the fused version against.
std::u16string LiteralNormalisation(std::u16string text)
{
    for (const auto& [from, to] : std::vector<std::pair<std::u16string, std::u16string>>{
             {u"\r\n", u" "}, {u"\n", u" "}, {u"\t", u" "}, {u"     ", u" "}, {u"    ", u" "}, {u"   ", u" "},
             {u"  ", u" "}, {u"  ", u" "}, {u"  ", u" "}, {u" =", u"="}, {u"= ", u"="}, {u"'", u"\""}})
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
    const std::vector<std::u16string> pieces = {u"id", u"ID", u"Id", u"name", u"Name", u"NAME", u"=", u" ", u"\"",
                                                u"'", u"a", u"b", u"\n", u"\t", u"<", u">", u"x", u"\r",
                                                u"\r\n", u"   ", u"=\"a\"", u" = 'b'"};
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

}  // namespace
}  // namespace corvane
