#include "model/AnchorTargets.h"

#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane {
namespace {

// The names a browser scrolls to, and the fragments that reach them: as written or percent-decoded
// as UTF-8, compared exactly.
TEST(AnchorTargets, FindsTheElementsABrowserScrollsTo)
{
    const AnchorTargets targets = AnchorTargets::FromBody(
        u"<h2 id = 'intro'>x</h2>\r\n<a NAME=\"Top\"></a><div Id=\"a b\"><p name=\"\"><a name=\"'tabstop'\"></a>"
        u"<a name=\"{aupat}\"><p id=\"caf\u00e9\"><p iD=plain><p id=\"a&amp;b\"><a name='say \"hi\"'>"
        u"<p\nid\n=\n\"spaced\"><p id=\"unclosed>");
    const struct {
        std::u16string_view anchor;
        bool defined;
    } cases[] = {
        {u"#intro", true},
        {u" #intro ", true},
        {u"#Top", true},
        {u"#a b", true},
        {u"#a%20b", true},
        {u"#'tabstop'", true},
        {u"#%27tabstop%27", true},
        {u"#%7Baupat%7D", true},
        {u"#{aupat}", true},
        {u"#caf%C3%A9", true},
        {u"#caf\u00e9", true},
        {u"#plain", true},
        {u"#a&b", true},
        {u"#say \"hi\"", true},
        {u"#say%20%22hi%22", true},
        {u"#spaced", true},
        {u"#intrO", false},
        {u"#caf%E9", false},
        {u"#a&amp;b", false},
        {u"#a%2", false},
        {u"#unclosed>", false},
        {u"#", false},
        {u"", false},
        {u"intro", false},
        {u"x#intro", false},
        {u"#missing", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(targets.Defines(c.anchor), c.defined) << ToUtf8(c.anchor);
}

// Prose that looks like the start of a quoted attribute hides no name written after it; an unquoted
// value is one word however it repeats.
TEST(AnchorTargets, TextThatLooksLikeAnAttributeHidesNoName)
{
    const AnchorTargets targets =
        AnchorTargets::FromBody(u"<p>Use script.php?script_id=' to fetch</p>\n<A NAME=\"glvs-alg\"></A><p id=id=id=x>");
    EXPECT_TRUE(targets.Defines(u"#glvs-alg"));
    EXPECT_TRUE(targets.Defines(u"#id=id=x"));
    EXPECT_FALSE(targets.Defines(u"#x"));
}

// #top, in any letter case, leads to the top of any page.
TEST(AnchorTargets, TopIsTheTopOfThePage)
{
    const AnchorTargets targets = AnchorTargets::FromBody(u"<p id=\"a\">");
    for (const std::u16string_view anchor : {u"#top", u"#TOP", u"#%74op"})
        EXPECT_TRUE(targets.Defines(anchor)) << ToUtf8(anchor);
    EXPECT_FALSE(targets.Defines(u"#topic"));
}

TEST(AnchorTargets, EmptyBodyDefinesNothing)
{
    EXPECT_FALSE(AnchorTargets::FromBody(u"").Defines(u"#a"));
    EXPECT_TRUE(AnchorTargets::FromBody(u"").Empty());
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
        EXPECT_LE(targets.MemoryBytes(), std::min(c.distinct, kCap) * 8) << c.distinct;
    }
}

}  // namespace
}  // namespace corvane
