/*
 * Checks the robots.txt rules. Each test parses a file text with RobotsRules::Parse for one
 * product token, then asks Allowed, CrawlDelaySeconds or a helper about the result. Table rows
 * cover the example file of RFC 9309 and single edge rules, and a slow reference matcher is
 * compared with random star and dollar patterns. Further tests bound the matching time on long
 * star rules and check the cut at kMaxBytes, crawl-delay, and the product-token and path helpers.
 * Every check uses rules parsed freshly for that row, so no case shares state with another.
 */
#include "engine/RobotsTxt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace corvane {
namespace {

struct AllowCase {
    const char* product;
    const char* path;
    bool allowed;
};

// The example file of RFC 9309 section 5.1.
constexpr std::string_view kRfcExample = "User-Agent: *\n"
                                         "Disallow: *.gif$\n"
                                         "Disallow: /example/\n"
                                         "Allow: /publications/\n"
                                         "\n"
                                         "User-Agent: foobot\n"
                                         "Disallow:/\n"
                                         "Allow:/example/page.html\n"
                                         "Allow:/example/allowed.gif\n"
                                         "\n"
                                         "User-Agent: barbot\n"
                                         "User-Agent: bazbot\n"
                                         "Disallow: /example/page.html\n"
                                         "\n"
                                         "User-Agent: quxbot\n"
                                         "\n"
                                         "EOF\n";

TEST(RobotsTxt, TheRfcExampleFile)
{
    // A product that names no group, such as otherbot, falls to the star group. There
    // "/pictures/a.gif?x" stays allowed, because "*.gif$" needs the path to end right after "gif",
    // while "/pictures/a.gif" ends there and is refused.
    const AllowCase cases[] = {
        {"foobot", "/example/page.html", true},
        {"foobot", "/example/allowed.gif", true},
        {"foobot", "/example/other.html", false},
        {"foobot", "/", false},
        {"FooBot", "/x", false},  // product tokens match without regard to case
        {"barbot", "/example/page.html", false},
        {"barbot", "/example/other.html", true},
        {"bazbot", "/example/page.html", false},
        {"quxbot", "/example/page.html", true},
        {"quxbot", "/anything.gif", true},  // its group is empty: everything allowed
        {"otherbot", "/example/page.html", false},
        {"otherbot", "/publications/a.html", true},
        {"otherbot", "/pictures/a.gif", false},
        {"otherbot", "/pictures/a.gif?x", true},
        {"otherbot", "/", true},
    };
    for (const AllowCase& c : cases) {
        const RobotsRules rules = RobotsRules::Parse(kRfcExample, c.product);
        EXPECT_EQ(rules.Allowed(c.path), c.allowed) << c.product << ' ' << c.path;
    }
}

struct EdgeCase {
    const char* name;
    std::string_view file;
    const char* path;
    bool allowed;
};

TEST(RobotsTxt, EdgeCases)
{
    const EdgeCase cases[] = {
        // RFC 9309 2.2.2: the longest match decides, Allow wins a tie.
        {"longer allow", "user-agent: *\nallow: /p\ndisallow: /\n", "/page", true},
        {"equal length", "user-agent: *\nallow: /folder\ndisallow: /folder\n", "/folder/page", true},
        {"wildcard counts its octets", "user-agent: *\nallow: /page\ndisallow: /*.htm\n", "/page.htm", false},
        {"dollar anchors", "user-agent: *\nallow: /$\ndisallow: /\n", "/", true},
        {"dollar anchors, longer path", "user-agent: *\nallow: /$\ndisallow: /\n", "/page", false},
        {"star in the middle", "user-agent: *\ndisallow: /a*/z\n", "/abc/def/z", false},
        {"star with anchor", "user-agent: *\ndisallow: /a*/z$\n", "/abc/x/z", false},
        {"anchor after star", "user-agent: *\ndisallow: /a*/z$\n", "/abc/z/q", true},
        {"dollar only at the end", "user-agent: *\ndisallow: /a$b\n", "/a$b", false},
        {"empty disallow allows", "user-agent: *\ndisallow:\n", "/anything", true},
        {"no group at all", "sitemap: https://x.test/s.xml\n", "/a", true},
        {"empty file", "", "/a", true},
        {"comments and spaces", "  User-agent : *   # all\n\tDisallow :  /private # here\n", "/private/x", false},
        {"keys without case", "USER-AGENT: *\nDISALLOW: /a\n", "/a", false},
        {"crlf lines", "user-agent: *\r\ndisallow: /a\r\n", "/abc", false},
        {"byte order mark", "\xEF\xBB\xBFuser-agent: *\ndisallow: /a\n", "/a", false},
        {"rules before any user-agent", "disallow: /a\nuser-agent: *\ndisallow: /b\n", "/a", true},
        {"own group beats star", "user-agent: *\ndisallow: /\n\nuser-agent: VardelCorvane\ndisallow: /x\n", "/a", true},
        {"own groups combine", "user-agent: VardelCorvane\ndisallow: /a\n\nuser-agent: VardelCorvane\ndisallow: /b\n",
         "/b", false},
        {"token cut at the version", "user-agent: VardelCorvane/1.2\ndisallow: /a\n", "/a", false},
        {"token is no prefix match", "user-agent: VardelCorvaneX\ndisallow: /a\n", "/a", true},
        {"robots.txt itself", "user-agent: *\ndisallow: /\n", "/robots.txt", true},
        // Percent-encoding equivalence, RFC 9309 2.2.2.
        {"unreserved escapes decode", "user-agent: *\ndisallow: /foo/bar/%62%61%7A\n", "/foo/bar/baz", false},
        {"escapes compare without case", "user-agent: *\ndisallow: /a%2fb\n", "/a%2Fb", false},
        {"reserved escape stays escaped", "user-agent: *\ndisallow: /a%2Fb\n", "/a/b", true},
        {"utf-8 rule meets its escapes", "user-agent: *\ndisallow: /foo/bar/\xE3\x83\x84\n", "/foo/bar/%E3%83%84",
         false},
        {"query is part of the path", "user-agent: *\ndisallow: /search?q=\n", "/search?q=x", false},
    };
    // Each path goes through NormalisePercentEncoding before Allowed, so the escape rows test how
    // the rule is normalised against a path that is already in that form.
    for (const EdgeCase& c : cases)
        EXPECT_EQ(RobotsRules::Parse(c.file, "VardelCorvane").Allowed(NormalisePercentEncoding(c.path)), c.allowed)
            << c.name;
}

// The literal reading of a pattern: "*" any run of octets, a final "$" the end, else a prefix; by
// dynamic programming over every pair of positions.
bool LiteralMatch(std::string_view pattern, std::string_view path)
{
    const bool anchored = !pattern.empty() && pattern.back() == '$';
    if (anchored)
        pattern.remove_suffix(1);
    // reach[j]: the pattern read so far matches path[0, j).
    std::vector<bool> reach(path.size() + 1, false);
    reach[0] = true;
    for (const char p : pattern) {
        std::vector<bool> next(path.size() + 1, false);
        for (std::size_t j = 0; j <= path.size(); ++j) {
            if (p == '*')
                next[j] = reach[j] || (j > 0 && next[j - 1]);
            else
                next[j] = j > 0 && reach[j - 1] && path[j - 1] == p;
        }
        reach = std::move(next);
    }
    // An anchored pattern must consume the whole path. Otherwise it is a prefix rule, and any
    // reached position counts.
    return anchored ? reach.back() : std::find(reach.begin(), reach.end(), true) != reach.end();
}

TEST(RobotsTxt, WildcardRulesMatchAsTheirLiteralReadingOnRandomPatterns)
{
    std::mt19937 random(27);
    const auto text = [&](std::string_view letters, std::size_t most) {
        std::string out;
        for (std::size_t n = random() % (most + 1); n > 0; --n)
            out += letters[random() % letters.size()];
        return out;
    };
    for (int round = 0; round < 20000; ++round) {
        // Patterns mix stars and slashes, and one in three gets an anchor. Paths use only "a", "b"
        // and "/", so they never hold "*" or "$" and can never spell /robots.txt.
        std::string pattern = "/" + text("ab*/", 7);
        if (random() % 3 == 0)
            pattern += '$';
        const std::string path = "/" + text("ab/", 9);
        // One disallow rule in the star group, parsed for "x", which names no group. The path is
        // refused exactly when the literal reading matches.
        const RobotsRules rules = RobotsRules::Parse("user-agent: *\ndisallow: " + pattern + "\n", "x");
        ASSERT_EQ(rules.Allowed(path), !LiteralMatch(pattern, path)) << pattern << " " << path;
    }
}

// Star rules against a long path of the octet they wait for: matching by letting the last star take
// one more octet and trying again costs path times rule (here about 10^11 steps, minutes); the match
// must cost time linear in both. The bound is hundreds of times what the linear match needs.
TEST(RobotsTxt, AHostileStarRuleCostsTimeLinearInThePath)
{
    const std::string many(240000, 'a');
    const std::string path = "/" + many + many;
    // The first rule needs a "b" after 240000 a's. The second needs an "a", a run of 240000 a's
    // and a final "a" at the very end. So the path plus "c" matches neither and is allowed, the
    // bare path meets the anchored rule, and the path plus "b" meets the first rule.
    const std::string file = "user-agent: *\ndisallow: /*" + many + "b\ndisallow: /*a*" + many + "a$\n";
    const auto started = std::chrono::steady_clock::now();
    const RobotsRules rules = RobotsRules::Parse(file, "x");
    EXPECT_TRUE(rules.Allowed(path + "c"));
    EXPECT_FALSE(rules.Allowed(path));
    EXPECT_FALSE(rules.Allowed(path + "b"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(RobotsTxt, AFileBeyondTheLimitIsReadUpToItsLastWholeLine)
{
    std::string file = "user-agent: *\n";
    // The loop adds 15-byte allow lines until the file is at most 20 and at least 6 bytes short of
    // kMaxBytes, so the 31-byte line added next must cross the limit.
    while (file.size() < RobotsRules::kMaxBytes - 20)
        file += "allow: /filler\n";
    file += "disallow: /cut-here-and-longer\n";  // crosses the limit: its cut form /cut must not apply
    file += "disallow: /beyond\n";
    const RobotsRules rules = RobotsRules::Parse(file, "x");
    EXPECT_TRUE(rules.Allowed("/cut"));
    EXPECT_TRUE(rules.Allowed("/beyond"));
    // The same disallow rule in a small file does refuse the path, so the answers above come from
    // the cut and not from the rule.
    EXPECT_FALSE(RobotsRules::Parse("user-agent: *\ndisallow: /beyond\n", "x").Allowed("/beyond"));
}

TEST(RobotsTxt, CrawlDelayOfTheChosenGroup)
{
    constexpr std::string_view file = "user-agent: *\ncrawl-delay: 2\n\nuser-agent: Googlebot\ncrawl-delay: 0.5\n"
                                      "user-agent: slowbot\ncrawl-delay: soon\n";
    EXPECT_EQ(RobotsRules::Parse(file, "Googlebot").CrawlDelaySeconds(), 0.5);
    EXPECT_EQ(RobotsRules::Parse(file, "other").CrawlDelaySeconds(), 2.0);
    // A value that does not parse gives no delay at all, rather than the star group's 2.
    EXPECT_FALSE(RobotsRules::Parse(file, "slowbot").CrawlDelaySeconds());
    EXPECT_FALSE(RobotsRules::DisallowAll().Allowed("/a"));
    EXPECT_TRUE(RobotsRules::DisallowAll().Allowed("/robots.txt"));
}

TEST(RobotsTxt, ProductTokensAndPaths)
{
    // Empty text, "N" and "M" give VardelCorvane, and "GB" and "GBM" give Googlebot. Other text is
    // cut short, as "my-bot_2/1.0 (x)" keeps only "my-bot_".
    EXPECT_EQ(RobotsProductToken(u"N"), "VardelCorvane");
    EXPECT_EQ(RobotsProductToken(u""), "VardelCorvane");
    EXPECT_EQ(RobotsProductToken(u"M"), "VardelCorvane");
    EXPECT_EQ(RobotsProductToken(u"GB"), "Googlebot");
    EXPECT_EQ(RobotsProductToken(u"GBM"), "Googlebot");
    EXPECT_EQ(RobotsProductToken(u"my-bot_2/1.0 (x)"), "my-bot_");
    // RobotsPathOf keeps only the path and the query, and gives "/" for an empty path. It writes
    // the non-ASCII letter and the space as UTF-8 escapes, and decodes the unreserved "%7e" to
    // "~".
    EXPECT_EQ(RobotsPathOf(u"http://a.test"), "/");
    EXPECT_EQ(RobotsPathOf(u"http://a.test?x=1"), "/?x=1");
    EXPECT_EQ(RobotsPathOf(u"https://a.test:8080/b/c?d=e#f"), "/b/c?d=e");
    EXPECT_EQ(RobotsPathOf(u"http://a.test/\u00e4 %7e"), "/%C3%A4%20~");
    // A "%" not followed by two hex digits becomes "%25", and "%61" decodes to "a". The second
    // call shows that the result is a fixed point.
    EXPECT_EQ(NormalisePercentEncoding("/%%6161%4"), "/%25a61%254");
    EXPECT_EQ(NormalisePercentEncoding("/%25a61%254"), "/%25a61%254");
}

}  // namespace
}  // namespace corvane
