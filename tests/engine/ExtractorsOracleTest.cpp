// The fast extractors against the literal pass-by-pass rules: run lengths, hand-written quirks,
// random markup and realistic pages must give the same values in the same order.
#include "LiteralExtractors.h"

#include "engine/Extractors.h"
#include "engine/MarkupText.h"
#include "engine/UriCanonical.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace corvane {
namespace {

// Never set, so no extraction here is cut short; every extractor takes this flag as its last
// argument.
const std::atomic<bool> kNoAbort{false};

std::string Printable(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) {
        if (c == u'\n')
            out += "\\n";
        else if (c == u'\r')
            out += "\\r";
        else if (c == u'\t')
            out += "\\t";
        else if (c < 0x20 || c > 0x7e)
            out += "\\u" + std::to_string(static_cast<unsigned>(c));
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Everything one page extraction reports, so the fast, in-place and literal paths can be compared
// field by field.
struct Outcome {
    std::vector<SourcedValue> values;
    std::u16string canonical;
    std::optional<std::u16string> base;
    PageMetadata metadata;
};

// Runs the link pass and then the metadata pass into one sink, so SourcedCandidates lists link
// values before head values. The link pass fills the canonical URI and the metadata pass fills the
// metadata, while the base is read from the sink afterwards.
template <typename Html, typename Metadata>
Outcome RunPage(std::u16string_view body, Html html, Metadata metadata)
{
    Outcome outcome;
    RecordingSink sink;
    html(body, sink, outcome.canonical, kNoAbort);
    metadata(body, sink, outcome.metadata, kNoAbort);
    outcome.values = SourcedCandidates(sink);
    outcome.base = sink.base;
    return outcome;
}

Outcome FastPage(std::u16string_view body)
{
    return RunPage(body, ExtractHtmlLinks, ExtractMetadata);
}
Outcome LiteralPage(std::u16string_view body)
{
    return RunPage(body, literal::ExtractHtmlLinks, literal::ExtractMetadata);
}

// As a fetch reads a page: the head first, then the links in the body's own memory.
Outcome InPlacePage(std::u16string_view body)
{
    Outcome outcome;
    RecordingSink links;
    RecordingSink head;
    ExtractMetadata(body, head, outcome.metadata, kNoAbort);
    std::u16string text(body);
    ExtractHtmlLinksInPlace(text, links, outcome.canonical, kNoAbort);
    links.values.insert(links.values.end(), head.values.begin(), head.values.end());
    links.sources.insert(links.sources.end(), head.sources.begin(), head.sources.end());
    outcome.values = SourcedCandidates(links);
    outcome.base = links.base;
    return outcome;
}

// NormalizeSpacesInPlace rewrites its argument, so it works on a copy and leaves the caller's text
// untouched.
std::u16string InPlace(std::u16string_view text, SpaceRules rules)
{
    std::u16string copy(text);
    NormalizeSpacesInPlace(copy, rules);
    return copy;
}

// Works on a copy for the same reason as InPlace: the in-place extractor may rewrite the text it
// reads.
std::vector<SourcedValue> InPlaceCss(std::u16string_view body)
{
    RecordingSink sink;
    std::u16string text(body);
    ExtractCssLinksInPlace(text, sink, kNoAbort);
    return SourcedCandidates(sink);
}

std::vector<SourcedValue> FastCss(std::u16string_view body)
{
    RecordingSink sink;
    ExtractCssLinks(body, sink, kNoAbort);
    return SourcedCandidates(sink);
}

std::vector<SourcedValue> LiteralCss(std::u16string_view body)
{
    RecordingSink sink;
    literal::ExtractCssLinks(body, sink, kNoAbort);
    return SourcedCandidates(sink);
}

// The metadata is compared one named field at a time, so a field that is not listed here goes
// unchecked.
void ExpectSameOutcome(const Outcome& fast, const Outcome& expected)
{
    EXPECT_EQ(fast.values, expected.values);
    EXPECT_EQ(fast.canonical, expected.canonical);
    EXPECT_EQ(fast.base, expected.base);
    EXPECT_EQ(fast.metadata.title, expected.metadata.title);
    EXPECT_EQ(fast.metadata.charset, expected.metadata.charset);
    EXPECT_EQ(fast.metadata.description, expected.metadata.description);
    EXPECT_EQ(fast.metadata.keywords, expected.metadata.keywords);
    EXPECT_EQ(fast.metadata.robots, expected.metadata.robots);
    EXPECT_EQ(fast.metadata.metaRefresh, expected.metadata.metaRefresh);
}

// Both sides agree on the working texts and on everything the extractors report.
void ExpectSameResults(std::u16string_view body)
{
    SCOPED_TRACE("body: " + Printable(body));
    // The in-place normalizer is checked here for the Html and Css rules only; the neighbour test
    // below also covers it with the head rules.
    EXPECT_EQ(NormalizeSpaces(body, SpaceRules::Html), literal::PrepareHtml(body));
    EXPECT_EQ(NormalizeSpaces(body, SpaceRules::HtmlHead), literal::PrepareHead(body));
    EXPECT_EQ(NormalizeSpaces(body, SpaceRules::Css), literal::PrepareCss(body));
    EXPECT_EQ(InPlace(body, SpaceRules::Html), literal::PrepareHtml(body));
    EXPECT_EQ(InPlace(body, SpaceRules::Css), literal::PrepareCss(body));
    // The literal outcome is computed once and both fast paths are held to it. CSS extraction runs
    // on every body, HTML included, since the two sides must agree on any input.
    const Outcome literalPage = LiteralPage(body);
    ExpectSameOutcome(FastPage(body), literalPage);
    ExpectSameOutcome(InPlacePage(body), literalPage);
    const std::vector<SourcedValue> literalCss = LiteralCss(body);
    EXPECT_EQ(FastCss(body), literalCss);
    EXPECT_EQ(InPlaceCss(body), literalCss);
}

// A run of n spaces, prepared by the literal CSS rules, must come out exactly
// CollapsedRunLength(n) characters long, for every n from 0 to 200.
TEST(CollapsedRunLength, MatchesTheReplacementPassesForEveryRunUpTo200)
{
    for (std::size_t length = 0; length <= 200; ++length) {
        const std::u16string run(length, u' ');
        EXPECT_EQ(CollapsedRunLength(length), literal::PrepareCss(run).size()) << length;
    }
    // Long runs do not collapse to one space.
    EXPECT_EQ(CollapsedRunLength(120), 1u);
    EXPECT_EQ(CollapsedRunLength(1000), 3u);
}

// Runs of every length written with every kind of space, between every kind of neighbour: the
// "=" rules act before and after collapsing, and "< " only in the head.
TEST(NormalizeSpaces, MatchesTheReplacementPassesAroundEveryNeighbour)
{
    // Each run is placed between every pair of these neighbours: nothing, a letter, equals signs,
    // a tag opener and a lone CR.
    const std::u16string neighbours[] = {u"", u"x", u"=", u"<", u"\r", u"==", u"<="};
    const std::u16string units[] = {u" ", u"\n", u"\t", u"\r\n"};
    for (std::size_t length = 0; length <= 200; ++length) {
        for (std::size_t unit = 0; unit < std::size(units); ++unit) {
            std::u16string run;
            for (std::size_t i = 0; i < length; ++i)
                run += (i % 3 == 0) ? units[unit] : units[(unit + i) % std::size(units)];
            for (const std::u16string& before : neighbours) {
                for (const std::u16string& after : neighbours) {
                    const std::u16string text = before + run + after;
                    SCOPED_TRACE(Printable(text));
                    // ASSERT stops at the first disagreement: the loops build 201 × 4 × 49 =
                    // 39,396 texts, and one fault would otherwise be reported thousands of times.
                    ASSERT_EQ(NormalizeSpaces(text, SpaceRules::Html), literal::PrepareHtml(text));
                    ASSERT_EQ(NormalizeSpaces(text, SpaceRules::HtmlHead), literal::PrepareHead(text));
                    ASSERT_EQ(NormalizeSpaces(text, SpaceRules::Css), literal::PrepareCss(text));
                    ASSERT_EQ(InPlace(text, SpaceRules::Html), literal::PrepareHtml(text));
                    ASSERT_EQ(InPlace(text, SpaceRules::HtmlHead), literal::PrepareHead(text));
                    ASSERT_EQ(InPlace(text, SpaceRules::Css), literal::PrepareCss(text));
                }
            }
        }
    }
}

// Concatenates unit `times` times; zero gives an empty string.
std::u16string Repeat(std::u16string_view unit, std::size_t times)
{
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

// Markup whose values are shared by many tag starts, nest or run into each other, with values on both
// sides of the longest raw link the link rules read. Printing such bodies would flood the output, so
// only the case is named.
TEST(HostileMarkup, AgreesWithTheLiteralRules)
{
    // One value a character over the raw link limit and one exactly at it, so both sides of that
    // limit are exercised.
    const std::u16string longValue(kMaxRawLinkLength + 1, u'x');
    const std::u16string longestValue(kMaxRawLinkLength, u'y');
    const std::u16string bodies[] = {
        Repeat(u"<a", 300) + u" href=\"" + longValue + u"\">" + Repeat(u"<a", 300) + u" href=\"" + longestValue +
            u"\">",
        Repeat(u"<link", 50) + u" href=" + longValue + u" rel=\"canonical\">" + Repeat(u"<a", 9) + u" href=/x>",
        Repeat(u"<b", 300) + u" style=\"background:url(" + longestValue + u")\">" + Repeat(u"<i", 9) +
            u" style=url(a)>",
        Repeat(u"<imgsrc=", 700) + u"a.php?x>" + Repeat(u"<imgsrc=\r", 600) + u">",
        Repeat(u"<ahref=", 1300) + u">" + Repeat(u"<ahref='", 20) + u"\v\v>",
        Repeat(u"url(", 1200) + u"x)" + Repeat(u"url( \"", 20) + u"y\r)",
        u"<html><head><style>" + Repeat(u"url(", 1100) + u"x)</style></head><body></body></html>",
        Repeat(u"<a href=\"", 600) + Repeat(u"<a href='", 600) + u">",
        Repeat(u"<a href=\"x' ", 600) + u"\">" + Repeat(u"<script><a href=/s>", 300) + u"</script>",
        Repeat(u"<!--<script>", 400) + u"-->" + Repeat(u"<base href=&amp;", 400) + u">",
    };
    // These bodies get only the page and CSS comparisons; the normalization checks of
    // ExpectSameResults are not run on them.
    for (std::size_t i = 0; i < std::size(bodies); ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        ExpectSameOutcome(FastPage(bodies[i]), LiteralPage(bodies[i]));
        EXPECT_EQ(FastCss(bodies[i]), LiteralCss(bodies[i]));
    }
}

// Each parameter is a whole body passed to ExpectSameResults, so a failure prints the body itself
// in its trace.
class HandWrittenPage : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(HandWrittenPage, AgreesWithTheLiteralRules)
{
    ExpectSameResults(GetParam());
}

// Bodies grouped by quirk: canonical links, tag and attribute case, spacing around equals signs,
// lazy and style URLs, comments and scripts, entities, base tags, broken or unclosed tags, empty
// values, titles, meta descriptions and charset declarations, and bare CSS.
INSTANTIATE_TEST_SUITE_P(
    Quirks, HandWrittenPage,
    ::testing::Values(
        u"<link href=\"/c\" rel=\"canonical\"><link rel='canonical' href='/d'>",
        u"<link rel=\"canonical\" href=\"/1\"><link rel=\"CANONICAL\" href=\"/2\"><link href=\"/3\">",
        u"<img src=\"/count.php?id=1\"><img src=\"/count.php\"><IMG SRC=/x.PHP?y>",
        u"<A HREF=/page.html>x</A><abbr href=\"/abbr\"><area href=/area><aside>",
        u"<a href = \"/spaced\"><a href\n=\n'/lines'><a\thref\t=\t/tabs>",
        u"<img data-src=\"/lazy.png\" src=\"/real.png\"><a data-href=/d href=/h>",
        u"<a href=\"/a b.html\"><a href='/q?a=1&amp;b=2'><a href=\"/x>y\">",
        u"<div style=\"color:red\" data-bg=\"url(/later.png)\"><p style='background:URL( \"/u.png\" )'>",
        u"<span data-x=\"url(/before.png)\" style=\"margin:0\"><b style=url(/bare.png)>",
        u"<!-- <a href=\"/old\"> --><script>if (a<b && c>d) x='<a href=/js>';</script><a href=/after>",
        u"<SCRIPT type=x>'<a href=\"/no\">'</Script ><noscript><a href=/ns></noscript><scripts><a href=/s>",
        u"<!-- <script> --><a href=/c><!--><script src=/j.js><a href=/in><script/><a href=/never>",
        u"<a href=\"git-fsmonitor&#45;&#45;daemon.html\"><a href=\"?q=1&amp;lang=en\"><a href=\"#stl-&#37;{\">"
        u"<a href=\"?a=1&copy=2\"><p style=\"background:url(&quot;/q.png&quot;)\"><link href=\"/&#99;\" "
        u"rel=\"canonical\">",
        u"<a href=\"my file.html\"><a href=\"pattern.html#/\\&#37;'m\"><a href='say \"hi\"'><a href=\" /t \">",
        u"<base target=_top><!-- <base href=/c/> --><BASE HREF=\"/docs/&amp;/\"><base href=/later/><a href=x>",
        u"<a href=\"/open\" <a href=\"/shared\"><<a href=/double>",
        u"<embed data=\"/e.swf\"><object data=\"/o.swf\"><source src=\"/s.mp4\"><iframe src=\"/f.html\">",
        u"<a href=\"\"><a href><a href=\"  \"><a href=\r/cr\r>",
        u"<a class=\"link\" href=\"\" target=\"_top\"><img src='' alt=x><a href=\"' x\"><a href=\r''y>",
        u"<p style=\"background:url('')\" class=\"c\"><p style=\"x:url( \"\" ) y\"><source src=\"\" type=\"v\">",
        u"<base href=\"http://other.example/\"><a href=\"x.html\">", u"<a href=\"/no-end\"",
        u"<base href='/unclosed><a href=/x>", u"<script><base href=/s/></script><base/href=/b>",
        u"<head lang=\"en\"><title>T</title></head>", u"<head>\n<title>\n   Hello\n\t  World\n</title>\n</head>",
        u"<head><title>1<2 &gt; 0 &amp; a < b</title></head>",
        u"<head><meta name='description' content='Single quoted'><meta name='keywords' content='a, b'></head>",
        u"<head><meta name=\"description\" content=\"Don't miss\"><meta name='robots' content='say \"no\"'></head>",
        u"<head><meta charset=utf-8><meta charset=\"UTF-8\"></head>",
        u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"></head>",
        u"<head><meta http-equiv='content-type' content='text/html ; charset=KOI8-R ;x'></head>",
        u"<head><meta http-equiv=\"content-type\" content=\"text/html;  charset=x\"></head>",
        u"<head><meta http-equiv=\"content-type\" content=\"text/html\"><meta http-equiv=\"content-type\" "
        u"content=\"text/html;charset=late\"></head>",
        u"<head><meta charset=\"a\"><meta http-equiv=\"content-type\" content=\"text/html;charset=b\"></head>",
        u"<head><meta http-equiv=\"Content-Type\" content=\"text/xhtml;charset=UTF-8\"/></head>",
        u"<head><meta http-equiv='content-type' content='application/xhtml+xml; a=b ; CHARSET = \"w\"'></head>",
        u"<head><meta http-equiv=\"content-type\" content=\"text/plain\" content=\"text/html;charset=h\" "
        u"content=\"x;charset=y\"><meta charset=\"\" name=\"viewport\"></head>",
        u"<head><meta charset='' content=x><meta http-equiv=\"content-type\" content=\"x/y;q=1\" data=\";charset=n\">"
        u"<meta http-equiv=\"content-type\" content=\"text/xhtml;charset=\" name=\"z\"></head>",
        u"<head><meta http-equiv=\"content-type\" content=\"text/html;charset=b\"><meta charset=\"A\"></head>",
        u"<head><meta content=\"D\" name=\"description\"><meta name=\"description\" content=\"\"></head>",
        u"<head><meta name=\"description\" content=\"first\"><meta name=\"description\" content=\"second\"></head>",
        u"<head><meta http-equiv=\"refresh\" content=\"5; URL=/next.html\">"
        u"<meta name=\"description\" content=\"open></head>",
        u"<head><title>T</title></head><body><meta name=\"description\" content=\"body\"><title>B</title></body>",
        u"<head><style>body{background:url(\"/bg.png\")} .a{background:URL('/b.png')}</style></head>",
        u"<head>< meta name=\"keywords\" content=\"spaced\">< title>x</title><title>y</title></head>",
        u"<HEAD><META NAME=\"DESCRIPTION\" CONTENT=\"Upper\"></HEAD>",
        u"a{background:url(\"/q.png\")} b{background:url('/s.png')} c{background:url(/n.png)}",
        u"@import \"plain.css\"; @import url(imported.css); /* url(comment.png) */ d{x:URL( /a b.png )}",
        u"e{background:url(data:image/png;base64,AAAA)} f{background:url(/unclosed.png"));

template <typename T>
const T& Pick(std::mt19937& random, const std::vector<T>& choices)
{
    // The distribution's bounds are inclusive, hence size() - 1; choices must not be empty.
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
}

bool Chance(std::mt19937& random, double p)
{
    // True with probability p.
    return std::bernoulli_distribution(p)(random);
}

// Loose pieces the rules react to, for noise between and inside tags.
std::u16string RandomPiece(std::mt19937& random)
{
    // Static, so the list is built once and shared by every call.
    static const std::vector<std::u16string> pieces = {
        u"<",           u"< ",       u">",       u"<a",     u"<link",    u"<meta",     u"<img",      u"=",
        u" = ",         u"url(",     u"URL(",    u")",      u"\"",       u"'",         u" ",         u"  ",
        u"     ",       u"\n",       u"\r\n",    u"\r",     u"\t",       u"\v",        u"\u00e9",    u"&amp;",
        u"&lt;",        u"&gt;",     u";",       u" ;",     u"; ",       u".php?",     u"canonical", u"charset=",
        u"content=",    u"</title>", u"<title>", u"x",      u"<script>", u"</script>", u"<!--",      u"-->",
        u"<base href=", u"&#37;",    u"&quot;",  u"&copy=", u"&#x26;"};
    return Pick(random, pieces);
}

// A family of tags: any name can take any attribute with any value of the same family, so
// attributes and values mix freely within it.
struct TagShape {
    std::vector<std::u16string> names;
    std::vector<std::u16string> attributes;
    std::vector<std::u16string> values;
};

// Index 0 is the general link and style family, 1 the link tags and 2 the meta tags; RandomMetaTag
// reaches the meta family by that index.
const std::vector<TagShape>& TagShapes()
{
    static const std::vector<TagShape> shapes = {
        {{u"a", u"A", u"abbr", u"img", u"IMG", u"script", u"iframe", u"embed", u"object", u"source", u"div", u"p",
          u"title", u"/title", u"base", u"/script", u"SCRIPT", u"!--"},
         {u"href", u"HREF", u"src", u"data", u"style", u"data-src", u"alt", u"title"},
         {u"/p.html", u"url(/a.png)", u"color:red;background:URL( '/b.png' )", u"a b", u"/count.php?x=1", u"", u"x>y",
          u"http://h.example/q?a=1&amp;b=2", u"  padded  ", u"my file.html", u"a'b\"c", u"&#45;&#x2d;&lt",
          u"url(&quot;/e.png&quot;)"}},
        {{u"link", u"LINK", u"Link"},
         {u"rel", u"href", u"REL", u"type"},
         {u"canonical", u"Canonical", u"stylesheet", u"/c.html", u"/style.css", u""}},
        {{u"meta", u"META", u"Meta", u"meta charset=", u"meta charset =", u"meta  charset"},
         {u"name", u"content", u"CONTENT", u"charset", u"http-equiv", u"NAME", u"property"},
         {u"description",
          u"keywords",
          u"robots",
          u"refresh",
          u"Content-Type",
          u"content-type",
          u"utf-8",
          u"UTF-8",
          u"text/html; charset=UTF-8",
          u"text/html ;charset=x ;y",
          u"text/html;  charset=z",
          u"TEXT/HTML;CHARSET=Q",
          u"text/html ; charset= w",
          u"text/html",
          u"text/html,charset=v",
          u"text/xhtml;charset=UTF-8",
          u"application/xhtml+xml; a=b ;Charset=p",
          u"x;charset=",
          u";charset=\"q\"",
          u"Don't miss",
          u"say \"hi\"",
          u"5; URL=/next",
          u"",
          u"  padded  ",
          u"a>b"}},
    };
    return shapes;
}

void AppendAttribute(std::mt19937& random, std::u16string& tag, std::u16string_view name, std::u16string_view value)
{
    // Three of the ten entries are a plain "=", making it the most likely separator; the empty
    // entry drops the equals sign altogether.
    static const std::vector<std::u16string> equals = {u"=",  u"=",  u"=",   u" = ", u"\n=\n",
                                                       u"= ", u" =", u"\t=", u"",    u"=  "};
    static const std::vector<std::u16string> quotes = {u"\"", u"\"", u"'", u""};
    // Attributes are separated by a space 80% of the time; otherwise a newline with indent or a
    // tab, evenly.
    tag += Chance(random, 0.8) ? u" " : (Chance(random, 0.5) ? u"\n  " : u"\t");
    tag += name;
    tag += Pick(random, equals);
    const std::u16string& open = Pick(random, quotes);
    tag += open;
    tag += value;
    // Nine times in ten the closing quote matches the opening one. Otherwise a random quote closes
    // it, which may still match by chance, or may be none, leaving mismatched quoting.
    tag += Chance(random, 0.9) ? open : Pick(random, quotes);
    // One attribute in ten is followed by a loose piece, which puts noise inside the tag.
    if (Chance(random, 0.1))
        tag += RandomPiece(random);
}

// One tag written the many ways pages write them: names in any case, attributes with spaced or
// broken-up equals signs, any quotes, values that the rules treat specially, now and then no ">".
std::u16string RandomTag(std::mt19937& random)
{
    const TagShape& shape = Pick(random, TagShapes());
    std::u16string tag = u"<";
    // One tag in twenty gets a space after "<", which the head rules treat specially.
    if (Chance(random, 0.05))
        tag += u" ";
    tag += Pick(random, shape.names);
    // Zero to four attributes; both bounds are inclusive.
    const int count = std::uniform_int_distribution<int>(0, 4)(random);
    for (int i = 0; i < count; ++i)
        AppendAttribute(random, tag, Pick(random, shape.attributes), Pick(random, shape.values));
    // One tag in ten is left without its closing ">", so it runs into whatever follows.
    if (Chance(random, 0.9))
        tag += u">";
    return tag;
}

// A meta tag that names a kind and its content, in either order.
std::u16string RandomMetaTag(std::mt19937& random)
{
    static const std::vector<std::pair<std::u16string, std::u16string>> kinds = {
        {u"name", u"description"},   {u"name", u"keywords"},           {u"NAME", u"Robots"},
        {u"http-equiv", u"refresh"}, {u"http-equiv", u"content-type"}, {u"name", u"author"}};
    // Any value of the meta family may serve as content, including charset and refresh forms that
    // do not fit the kind.
    const TagShape& meta = TagShapes()[2];
    const auto& [attribute, kind] = Pick(random, kinds);
    std::u16string tag = Chance(random, 0.8) ? u"<meta" : u"<META";
    // Content comes before the kind in about 30% of tags, so both sides must find the kind
    // whatever the attribute order.
    const bool contentFirst = Chance(random, 0.3);
    if (contentFirst)
        AppendAttribute(random, tag, u"content", Pick(random, meta.values));
    AppendAttribute(random, tag, attribute, kind);
    if (!contentFirst)
        AppendAttribute(random, tag, Chance(random, 0.9) ? u"content" : u"Content", Pick(random, meta.values));
    if (Chance(random, 0.95))
        tag += u">";
    return tag;
}

// For each part: a meta tag 20% of the time, a random tag 48% (60% of the remaining 80%), a loose
// piece 16%, and plain text 16%.
std::u16string RandomMarkup(std::mt19937& random, int parts)
{
    std::u16string text;
    for (int i = 0; i < parts; ++i) {
        if (Chance(random, 0.2))
            text += RandomMetaTag(random);
        else if (Chance(random, 0.6))
            text += RandomTag(random);
        else if (Chance(random, 0.5))
            text += RandomPiece(random);
        else
            text += u"some text\n  ";
    }
    return text;
}

// Single characters from the alphabet of the rules, for dense runs and odd neighbours.
std::u16string RandomCharacters(std::mt19937& random)
{
    // The characters the rules react to, plus a few letters; each text is 0 to 60 of them, bounds
    // inclusive.
    static const std::u16string alphabet = u"<>=\"' \n\r\t/()urlURLahsc;x";
    std::uniform_int_distribution<std::size_t> count(0, 60);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::u16string text;
    const std::size_t n = count(random);
    for (std::size_t i = 0; i < n; ++i)
        text += alphabet[pick(random)];
    return text;
}

TEST(RandomMarkup, AgreesWithTheLiteralRules)
{
    // A fixed seed, so a failure reproduces with the same sequence of bodies.
    std::mt19937 random(20240611);
    for (int i = 0; i < 4000; ++i) {
        const std::u16string inner = RandomMarkup(random, std::uniform_int_distribution<int>(0, 12)(random));
        // Each body is checked twice, bare and then wrapped in head tags with a short tail after
        // it, so the head-only rules also see it.
        ExpectSameResults(inner);
        ExpectSameResults(u"<head>" + inner + u"</head>" + RandomMarkup(random, 3));
        // Stops at the first failing body so its trace is not buried under later ones.
        if (HasFailure())
            return;
    }
}

TEST(RandomCharacters, AgreesWithTheLiteralRules)
{
    std::mt19937 random(7);
    for (int i = 0; i < 4000; ++i) {
        ExpectSameResults(u"<head>" + RandomCharacters(random) + u"</head>" + RandomCharacters(random));
        if (HasFailure())
            return;
    }
}

// The path is built from this source file's own location, so the benchmark data is found wherever
// the tests run from. The file is read as bytes and decoded from UTF-8, and the size checks in the
// tests catch a missing or short file.
std::u16string ReadFixture(const char* name)
{
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "../../bench/data" / name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return FromUtf8(bytes.str());
}

TEST(RealisticPage, AgreesWithTheLiteralRules)
{
    // The size and count thresholds make sure the comparison below runs on a page with real
    // content rather than two empty results agreeing.
    const std::u16string page = ReadFixture("page30k.html");
    ASSERT_GT(page.size(), 20000u);
    const Outcome fast = FastPage(page);
    EXPECT_GT(fast.values.size(), 100u);
    EXPECT_FALSE(fast.metadata.title.empty());
    EXPECT_FALSE(fast.metadata.description.empty());
    EXPECT_FALSE(fast.canonical.empty());
    ExpectSameOutcome(fast, LiteralPage(page));
    // The same page with Windows line ends and tab indentation.
    const std::u16string windows = ReplaceAll(ReplaceAll(page, u"\n", u"\r\n"), u"  ", u"\t");
    ExpectSameOutcome(FastPage(windows), LiteralPage(windows));
}

TEST(RealisticStyleSheet, AgreesWithTheLiteralRules)
{
    // As with the page, the thresholds make sure the comparison runs on a sheet that yields many
    // values.
    const std::u16string sheet = ReadFixture("site.css");
    ASSERT_GT(sheet.size(), 1000u);
    const std::vector<SourcedValue> fast = FastCss(sheet);
    EXPECT_GT(fast.size(), 10u);
    EXPECT_EQ(fast, LiteralCss(sheet));
}

}  // namespace
}  // namespace corvane
