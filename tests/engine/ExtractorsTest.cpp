// What the extractors hand on for the markup quirks they are known by, and that a set abort flag
// stops them before they hand on anything.
#include "LiteralExtractors.h"

#include "engine/Extractors.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>

namespace corvane {
namespace {

using Values = std::vector<std::u16string>;

// An abort flag that nothing ever sets, shared by every test that is not about aborting; the
// extractors take the flag as a const atomic reference, so one const object serves all of them.
const std::atomic<bool> kNoAbort{false};

// One link case: the markup to scan, every raw value the sink should receive in the order it
// should receive them, and the canonical href expected afterwards, which is empty when the page
// declares none.
struct LinkCase {
    const char* name;
    std::u16string body;
    Values values;
    std::u16string canonical;
};

// Lets gtest print a failing parameter by its case name instead of dumping the struct's bytes; it
// is found by argument-dependent lookup because it sits in the same namespace as LinkCase.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class HtmlLinks : public ::testing::TestWithParam<LinkCase> {};

// Each case feeds its markup through ExtractHtmlLinks and checks both outputs.
TEST_P(HtmlLinks, HandsOnTheRawValues)
{
    const LinkCase& c = GetParam();
    RecordingSink sink;
    // Starts empty, so an empty expectation cannot tell a canonical left untouched from one set to
    // an empty string.
    std::u16string canonical;
    ExtractHtmlLinks(c.body, sink, canonical, kNoAbort);
    // The vectors are compared element by element, so order counts. The expected order follows
    // from the cases: values are grouped by tag kind, not by position in the text. In
    // ScansInTheirOrderNotInTextOrder the link value /1 comes first, then script, a, img, iframe,
    // style url, embed, object and source, although the markup lists them the other way round.
    EXPECT_EQ(sink.values, c.values);
    // In LaterCanonicalWins the rel match ignores case and the last canonical link sets the value
    // (/2). A canonical written with single quotes is still handed on as a link but does not set
    // the canonical.
    EXPECT_EQ(canonical, c.canonical);
}

// Markup quirks and the exact values the cases expect. A tag name matches as a prefix (<abbr
// counts as <a), and an attribute name matches inside a longer one (data-src counts as src, and
// the first occurrence wins). A tag ends at its first '>', even inside a quoted value. A quoted
// value runs to its own quote and is trimmed. An unquoted value ends at its first space. Character
// references are decoded, except &copy followed by '='. Script content is skipped but comments are
// searched. An empty value is still handed on. An img source with .php followed by a query is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlLinks,
    ::testing::Values(
        LinkCase{"CanonicalHrefBeforeRel", u"<link href=\"/c\" rel=\"canonical\">", {u"/c"}, u"/c"},
        LinkCase{"CanonicalInSingleQuotesIsOnlyALink", u"<link rel='canonical' href='/c'>", {u"/c"}, u""},
        LinkCase{"LaterCanonicalWins",
                 u"<link rel=\"canonical\" href=\"/1\"><link rel=\"Canonical\" href=\"/2\"><link href=\"/3\">",
                 {u"/1", u"/2", u"/3"},
                 u"/2"},
        LinkCase{"PhpImageWithQueryDropped",
                 u"<img src=\"/count.php?id=7\"><img src=\"/count.php\"><img src=/a.PHP?x><img src=\"/c&#46;php?x\">",
                 {u"/count.php"},
                 u""},
        LinkCase{"UpperCaseUnquotedAnchor", u"<A HREF=/page.html>Page</A>", {u"/page.html"}, u""},
        LinkCase{"SpacesAndLineBreaksAroundEquals",
                 u"<a href = \"/a\"><a\nhref\n=\n'/b'><a\thref\t=\t/c>",
                 {u"/a", u"/b", u"/c"},
                 u""},
        LinkCase{"TagStartIsAPrefix", u"<abbr href=\"/abbr\"><area href=/area><aside>", {u"/abbr", u"/area"}, u""},
        LinkCase{"AttributeIsASubstring", u"<img data-src=\"/lazy.png\" src=\"/real.png\">", {u"/lazy.png"}, u""},
        LinkCase{"QuotedValueEndsAtItsOwnQuote",
                 u"<a href=\"/a b.html\"><a href=\" /t \"><a href=\"pattern.html#/\\&#37;'m\"><a href='say \"hi\"'>",
                 {u"/a b.html", u"/t", u"pattern.html#/\\%'m", u"say \"hi\""},
                 u""},
        LinkCase{"UnquotedValueEndsAtItsFirstSpace", u"<a href=/u v.html>", {u"/u"}, u""},
        LinkCase{"CharacterReferencesDecoded",
                 u"<a href=\"/q?a=1&amp;b=2\"><a href=\"git-fsmonitor&#45;&#45;daemon.html\"><a href=\"#stl-&#37;{\">"
                 u"<a href=\"?a=1&copy=2\"><p style=\"background:url(&quot;/q.png&quot;)\">"
                 u"<link href=\"/&#99;\" rel=\"canonical\">",
                 {u"/c", u"/q?a=1&b=2", u"git-fsmonitor--daemon.html", u"#stl-%{", u"?a=1&copy=2", u"/q.png"},
                 u"/c"},
        LinkCase{"GreaterThanInValueEndsTheTag", u"<a title=\"a>b\" href=\"/x\"><a href=\"/y>z\">", {u"/y"}, u""},
        LinkCase{"FirstUrlAfterStyleEvenInALaterAttribute",
                 u"<div style=\"color:red\" data-bg=\"url(/later.png)\"><p data-x=\"url(/before.png)\" "
                 u"style='background:URL( \"/u.png\" )'>",
                 {u"/later.png", u"/u.png"},
                 u""},
        LinkCase{"ScansInTheirOrderNotInTextOrder",
                 u"<source src=/9><object data=/8><embed data=/7><p style=\"x:url(/6)\"><iframe src=/5><img src=/4>"
                 u"<a href=/3><script src=/2></script><link href=/1>",
                 {u"/1", u"/2", u"/3", u"/4", u"/5", u"/6", u"/7", u"/8", u"/9"},
                 u""},
        LinkCase{"CommentsAreSearchedScriptContentIsNot",
                 u"<!-- <a href=\"/old\"> --><script>s = '<img src=/js.png>';</script><a href=/after>"
                 u"<SCRIPT type=\"text/template\"><a href=\"/tpl\"></SCRIPT ><noscript><a href=/ns></noscript>"
                 u"<!-- <script> --><a href=/c><scripts><a href=/s><script src=/j.js><a href=/never>",
                 {u"/j.js", u"/old", u"/after", u"/ns", u"/c", u"/s"},
                 u""},
        LinkCase{"TagsWithoutTheirOwnEndShareTheNext",
                 u"<a href=\"/open\" <a href=\"/shared\">",
                 {u"/open", u"/shared"},
                 u""},
        LinkCase{"OccurrenceWithoutEndYieldsNothing", u"<a href=\"/x\"> <a href=\"/no-end\"", {u"/x"}, u""},
        LinkCase{"EmptyValuesAreHandedOn", u"<a href=\"\"><a name=x>", {u""}, u""},
        LinkCase{"EmptyQuotedValueIsNotTheNextAttribute",
                 u"<link href='' rel=\"canonical\"><a class=\"link\" href=\"\" target=\"_top\"><img src = '' alt=x>"
                 u"<p style=\"background:url('')\" class=\"c\"><source src=\"\" type=\"video/mp4\">",
                 {u"", u"", u"", u"", u""},
                 u""},
        LinkCase{"OtherValuesKeepTheirFirstWord",
                 u"<a href=\" \" title=\"t\"><a href=\"' x\"><a href= target=x><p style=\"x:url() y\">",
                 {u"", u"' x", u"target=x", u"y"},
                 u""},
        LinkCase{
            "BaseElementAddsNoLink", u"<base href=\"http://other.example/\"><a href=\"x.html\">", {u"x.html"}, u""}));

// The first base element with an href, outside comments and script, decoded; none without one.
TEST(HtmlLinks, HandsOnTheFirstBaseHref)
{
    // base holds the href the sink should record; nullopt means the sink should record no base at
    // all, not even an empty one.
    const struct {
        std::u16string_view body;
        std::optional<std::u16string> base;
    } cases[] = {
        {u"<base target=_top><!-- <base href=/c/> --><BASE HREF=\"/docs/&amp;/\"><base href=/later/><a href=x>",
         u"/docs/&/"},
        {u"<script><base href=/s/></script><base/href=/b>", u"/b"},
        {u"<basefont href=/f><a href=x>", std::nullopt},
        {u"<base target=_blank>", std::nullopt},
    };
    // Each case gets a fresh sink and a fresh canonical string, so nothing recorded by one case
    // carries over into the next.
    for (const auto& c : cases) {
        RecordingSink sink;
        std::u16string canonical;
        ExtractHtmlLinks(c.body, sink, canonical, kNoAbort);
        // The failure message narrows each UTF-16 code unit to a char. That reads correctly only
        // because every body here is ASCII.
        EXPECT_EQ(sink.base, c.base) << std::string(c.body.begin(), c.body.end());
    }
}

// One metadata case: the page, the expected record, and the values the sink should receive from
// inside the head, such as style url targets.
struct MetadataCase {
    const char* name;
    std::u16string body;
    PageMetadata metadata;
    Values headLinks;
};

void PrintTo(const MetadataCase& c, std::ostream* os)
{
    *os << c.name;
}

class Metadata : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(Metadata, ReadsTheHead)
{
    const MetadataCase& c = GetParam();
    RecordingSink sink;
    PageMetadata metadata;
    // The same sink type as in the link tests records head links, so the check on sink.values
    // covers what ExtractMetadata hands on besides the record.
    ExtractMetadata(c.body, sink, metadata, kNoAbort);
    // The six fields are compared one by one, so a failure names the field that differs.
    EXPECT_EQ(metadata.title, c.metadata.title);
    EXPECT_EQ(metadata.charset, c.metadata.charset);
    EXPECT_EQ(metadata.description, c.metadata.description);
    EXPECT_EQ(metadata.keywords, c.metadata.keywords);
    EXPECT_EQ(metadata.robots, c.metadata.robots);
    EXPECT_EQ(metadata.metaRefresh, c.metadata.metaRefresh);
    EXPECT_EQ(sink.values, c.headLinks);
}

using Field = std::u16string PageMetadata::*;

// A record with the given fields set and the others empty.
PageMetadata Fields(std::initializer_list<std::pair<Field, std::u16string>> fields)
{
    // Starts from a default record, so every field not listed keeps its default, which the cases
    // treat as empty.
    PageMetadata metadata;
    // Applies each member pointer in list order, so a field listed twice ends with its last value.
    for (const auto& [field, value] : fields)
        metadata.*field = value;
    return metadata;
}

// Shorthands for a record with only the title, only the charset or only the description set.
PageMetadata Title(std::u16string title)
{
    return Fields({{&PageMetadata::title, std::move(title)}});
}
PageMetadata Charset(std::u16string charset)
{
    return Fields({{&PageMetadata::charset, std::move(charset)}});
}
PageMetadata Description(std::u16string text)
{
    return Fields({{&PageMetadata::description, std::move(text)}});
}

// The cases fix these rules. A head tag may carry attributes, and a head without an end tag runs
// to the body. Without any head tag, the part before the body counts as the head but yields no
// links. Titles are decoded and their runs of whitespace collapse to single spaces. Description
// and keywords are decoded, while robots and refresh are kept verbatim. A quoted meta overrides an
// earlier one even when empty, but an unquoted one does not. Charsets are trimmed and lower-cased.
// A charset attribute overrides the content-type form, never the other way round.
INSTANTIATE_TEST_SUITE_P(
    Cases, Metadata,
    ::testing::Values(
        MetadataCase{"HeadWithAttributesIsAHead",
                     u"<head lang=\"en\"><title>T</title><meta name=\"description\" content=\"D\"></head>",
                     Fields({{&PageMetadata::title, u"T"}, {&PageMetadata::description, u"D"}}),
                     {}},
        MetadataCase{"HeadWithoutEndRunsToTheBody",
                     u"<head><title>T</title><body><meta name=\"description\" content=\"x\">",
                     Title(u"T"),
                     {}},
        MetadataCase{"NoHeadTagsTheHeadIsBeforeTheBodyAndHasNoLinks",
                     u"<html><header><title>T</title><p>Write url(x.png)</p></header><body><meta name=\"description\" "
                     u"content=\"x\">",
                     Title(u"T"),
                     {}},
        MetadataCase{"HeadWithAttributesHasLinks",
                     u"<head profile=\"p\"><style>a{background:url(/a.png)}</style></head>",
                     {},
                     {u"/a.png"}},
        MetadataCase{"TitleWithAttributes",
                     u"<head><title xmlns:d=\"http://docbook.org/ns/docbook\">10.2. X.509</title></head>",
                     Title(u"10.2. X.509"),
                     {}},
        MetadataCase{"TitleWithSpaceBeforeItsEnd", u"<HEAD><TITLE\n>T</TITLE ></HEAD>", Title(u"T"), {}},
        MetadataCase{"BareTitleReadAsBefore",
                     u"<head><title lang=\"en\">First</title><title>Bare</title></head>",
                     Title(u"Bare"),
                     {}},
        MetadataCase{"MetasWrittenAnyWayABrowserReads",
                     u"<head><meta name=description content=Plain><meta NAME = \"Keywords\" CONTENT='a, b' >"
                     u"<meta\ncontent=\"noindex\"\nname=robots\n/><meta http-equiv=REFRESH content=\"0;url=/x\">"
                     u"<meta http-equiv=Content-Type content=\"text/html; charset=UTF-8\"></head>",
                     Fields({{&PageMetadata::charset, u"utf-8"},
                             {&PageMetadata::description, u"Plain"},
                             {&PageMetadata::keywords, u"a, b"},
                             {&PageMetadata::robots, u"noindex"},
                             {&PageMetadata::metaRefresh, u"0;url=/x"}}),
                     {}},
        MetadataCase{
            "CharsetAttributeAnywhere", u"<head><meta property=x charset=' UTF-8 '></head>", Charset(u"utf-8"), {}},
        MetadataCase{"ValuesThePlainRulesReadStay",
                     u"<head><meta name=\"description\" content=\"first\"><meta name=description content=second>"
                     u"<meta charset=\"a\"><meta charset=b></head>",
                     Fields({{&PageMetadata::charset, u"a"}, {&PageMetadata::description, u"first"}}),
                     {}},
        MetadataCase{"MultiLineTitleOnOneLine",
                     u"<HEAD>\r\n<title>\n   Hello\n\t  World\n</TITLE></head>",
                     Title(u"Hello World"),
                     {}},
        MetadataCase{"TitleCharacterReferencesDecoded",
                     u"<head><title>Tom &amp; Jerry &#8211; 1<2 &gt; 0 &copy &#10;x&#9;</title></head>",
                     Title(u"Tom & Jerry \u2013 1<2 > 0 \u00a9  x"),
                     {}},
        MetadataCase{"DescriptionAndKeywordsDecodedAsAttributes",
                     u"<head><meta name=\"description\" content=\"Caf&eacute; &amp; more&#10;?a=1&copy=2\">"
                     u"<meta name=\"keywords\" content=\"&lt;b&gt;, &quot;q&quot;\">"
                     u"<meta name=\"robots\" content=\"no&amp;index\">"
                     u"<meta http-equiv=\"refresh\" content=\"0; url=/a?b=1&amp;c=2\"></head>",
                     Fields({{&PageMetadata::description, u"Caf\u00e9 & more ?a=1&copy=2"},
                             {&PageMetadata::keywords, u"<b>, \"q\""},
                             {&PageMetadata::robots, u"no&amp;index"},
                             {&PageMetadata::metaRefresh, u"0; url=/a?b=1&amp;c=2"}}),
                     {}},
        MetadataCase{"SingleQuotedMetas",
                     u"<head><meta name='description' content='Single quoted'><meta name='keywords' content='a, b'>"
                     u"<meta name='robots' content='noindex'></head>",
                     Fields({{&PageMetadata::description, u"Single quoted"},
                             {&PageMetadata::keywords, u"a, b"},
                             {&PageMetadata::robots, u"noindex"}}),
                     {}},
        MetadataCase{"ApostropheInDoubleQuotedContent",
                     u"<head><meta name=\"description\" content=\"Don't miss it\"></head>",
                     Description(u"Don't miss it"),
                     {}},
        MetadataCase{"DoubleQuoteInSingleQuotedContent",
                     u"<head><meta name='description' content='Say \"hi\" '></head>",
                     Description(u"Say \"hi\""),
                     {}},
        MetadataCase{"ContentWithoutClosingQuote",
                     u"<head><meta name=\"description\" content=\"open></head>",
                     Description(u""),
                     {}},
        MetadataCase{"UnquotedCharsetRead", u"<head><meta charset=utf-8></head>", Charset(u"utf-8"), {}},
        MetadataCase{"ShortCharsetLowerCased", u"<head><meta charset=\"UTF-8\"></head>", Charset(u"utf-8"), {}},
        MetadataCase{"LongCharsetAfterSemicolonAndSpace",
                     u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"></head>",
                     Charset(u"iso-8859-1"),
                     {}},
        MetadataCase{"XhtmlContentTypeCharset",
                     u"<head><meta http-equiv=\"Content-Type\" content=\"text/xhtml;charset=UTF-8\"/></head>",
                     Charset(u"utf-8"),
                     {}},
        MetadataCase{
            "CharsetParameterOfAnyMediaTypeInAnyPlace",
            u"<head><meta http-equiv='content-type' content='application/xhtml+xml; q=1 ; Charset = \"KOI8-R\"'>"
            u"</head>",
            Charset(u"koi8-r"),
            {}},
        MetadataCase{"TextHtmlFirstParameterFormKeepsItsValue",
                     u"<head><meta http-equiv=\"content-type\" content=\"text/xhtml;charset=x\" "
                     u"content=\"text/html;charset=utf-8;q\"></head>",
                     Charset(u"utf-8;q"),
                     {}},
        MetadataCase{"NoCharsetInTheContentNoCharset",
                     u"<head><meta http-equiv=\"content-type\" content=\"text/xhtml\" data-x=\";charset=x\">"
                     u"<meta http-equiv=\"content-type\" content=\"text/plain, charset='y\"></head>",
                     {},
                     {}},
        MetadataCase{"CharsetAfterAnyTextAsABrowserFindsIt",
                     u"<head><meta http-equiv=\"content-type\" content=\"text/plain, charset=Y\"></head>",
                     Charset(u"y"),
                     {}},
        MetadataCase{
            "EmptyShortCharsetIsNotTheNextAttribute", u"<head><meta charset=\"\" name=\"viewport\"></head>", {}, {}},
        MetadataCase{"LongCharsetNeverOverwrites",
                     u"<head><meta charset=\"a\"><meta http-equiv=\"content-type\" content=\"text/html;charset=b\">"
                     u"</head>",
                     Charset(u"a"),
                     {}},
        MetadataCase{"ShortCharsetOverwrites",
                     u"<head><meta http-equiv=\"content-type\" content=\"text/html;charset=b\"><meta charset=\"c\">"
                     u"</head>",
                     Charset(u"c"),
                     {}},
        MetadataCase{
            "ContentBeforeName", u"<head><meta content=\"D\" name=\"description\"></head>", Description(u"D"), {}},
        MetadataCase{"LaterMetaWinsEvenWhenEmpty",
                     u"<head><meta name=\"description\" content=\"first\"><meta name=\"description\" content=\"\">"
                     u"</head>",
                     Description(u""),
                     {}},
        MetadataCase{"RefreshKeptWhole",
                     u"<head><meta http-equiv=\"refresh\" content=\"5; URL=/next.html\"></head>",
                     Fields({{&PageMetadata::metaRefresh, u"5; URL=/next.html"}}),
                     {}},
        MetadataCase{"BodyMetadataIgnored",
                     u"<head><title>T</title></head><body><meta name=\"description\" content=\"x\"><title>B</title>",
                     Title(u"T"),
                     {}},
        MetadataCase{"HeadStyleReferences",
                     u"<head><style>a{background:url(\"/a.png\")} b{background:URL( '/b c.png' )}</style></head>"
                     u"<body style=\"background:url(/body.png)\">",
                     {},
                     {u"/a.png", u"/b"}}));

// One CSS case: the stylesheet text and every url target expected from it, in text order.
struct CssCase {
    const char* name;
    std::u16string body;
    Values values;
};

void PrintTo(const CssCase& c, std::ostream* os)
{
    *os << c.name;
}

class CssLinks : public ::testing::TestWithParam<CssCase> {};

// Only url( ... ) targets count. In PlainImportAndCommentsAndUnclosed the quoted @import yields
// nothing, the url inside a comment is still handed on, and the unclosed url( at the end yields
// nothing.
TEST_P(CssLinks, HandsOnEveryUrlTarget)
{
    const CssCase& c = GetParam();
    RecordingSink sink;
    ExtractCssLinks(c.body, sink, kNoAbort);
    EXPECT_EQ(sink.values, c.values);
}

// An unquoted target stops at its first inner space, so "url( /a b.png )" gives /a. Quoted targets
// keep their content, even when it is empty. data: targets are handed on unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, CssLinks,
                         ::testing::Values(CssCase{"AnyQuotes",
                                                   u"a{x:url(\"/i.png\")} b{x:url('/i.png')} c{x:url(/i.png)}",
                                                   {u"/i.png", u"/i.png", u"/i.png"}},
                                           CssCase{"UpperCase", u"a{x:URL(../img/a.png)}", {u"../img/a.png"}},
                                           CssCase{"SpaceInside", u"a{x:url( /a b.png )}", {u"/a"}},
                                           CssCase{"EmptyQuotedTargets", u"a{x:url(\"\")} b{x:url( '' )}", {u"", u""}},
                                           CssCase{"DataTargetsAreHandedOn",
                                                   u"a{x:url(data:image/png;base64,AA==)}",
                                                   {u"data:image/png;base64,AA=="}},
                                           CssCase{"PlainImportAndCommentsAndUnclosed",
                                                   u"@import \"plain.css\";\n/* url(/old.png) */\r\na{x:url(/open.png}",
                                                   {u"/old.png"}}));

TEST(Extractors, SetAbortYieldsNothing)
{
    // The page has something for every output: links, a canonical, a title, a charset, a
    // description and a head style url. An empty result can then only come from the abort check.
    const std::u16string page =
        u"<head><title>T</title><meta charset=\"utf-8\"><meta name=\"description\" content=\"D\">"
        u"<style>a{background:url(/h.png)}</style></head><link rel=\"canonical\" href=\"/c\"><a href=\"/a\">";
    // Set before any call, so each extractor must test the flag before it hands on its first
    // value.
    const std::atomic<bool> abort{true};
    RecordingSink sink;
    // A sentinel value, so the test can tell an untouched canonical from one cleared to empty.
    std::u16string canonical = u"unchanged";
    PageMetadata metadata;
    ExtractHtmlLinks(page, sink, canonical, abort);
    // All three extractors share one sink, so the single emptiness check below covers all of them.
    ExtractMetadata(page, sink, metadata, abort);
    ExtractCssLinks(u"a{background:url(/c.png)}", sink, abort);
    EXPECT_TRUE(sink.values.empty());
    EXPECT_EQ(canonical, u"unchanged");
    EXPECT_TRUE(metadata.title.empty());
    EXPECT_TRUE(metadata.charset.empty());
    EXPECT_TRUE(metadata.description.empty());
}

// An abort that arrives while values are handed on stops the rest.
class AbortingSink final : public RawLinkSink {
public:
    // Keeps a reference to the caller's flag, so the flag must outlive the sink.
    explicit AbortingSink(std::atomic<bool>& abort) : abort_(abort) {}
    // Records the value first and only then raises the flag. The extractor under test therefore
    // sees the abort only after it has handed on this value.
    void Add(std::u16string_view raw, const LinkSource&) override
    {
        values.emplace_back(raw);
        abort_ = true;
    }
    Values values;

private:
    // Not owned; the sink writes through it so the running extractor sees the abort.
    std::atomic<bool>& abort_;
};

TEST(Extractors, AbortDuringExtractionStopsAtTheNextValue)
{
    // Not const, unlike kNoAbort, because the sink writes to it during extraction.
    std::atomic<bool> abort{false};
    AbortingSink sink(abort);
    std::u16string canonical;
    // Three values are available here, but the flag raised by the first Add stops the scan, so
    // only /1 arrives.
    ExtractHtmlLinks(u"<a href=/1><a href=/2><img src=/3>", sink, canonical, abort);
    EXPECT_EQ(sink.values, Values{u"/1"});
    // Cleared because the flag is still set from the link run. Without this the CSS run would stop
    // before its first value and add nothing.
    abort = false;
    ExtractCssLinks(u"a{x:url(/1)} b{x:url(/2)}", sink, abort);
    // The CSS run hands on its first target, /1, and then stops, so the vector holds /1 once from
    // each run.
    EXPECT_EQ(sink.values, (Values{u"/1", u"/1"}));
}

}  // namespace
}  // namespace corvane
