// Where the extractors say a link is written (line and column in the page as received) and the text
// they give it, on small pages that show each rule; the same once more in the body's own memory and by
// the literal rules, which must agree.
#include "LiteralExtractors.h"

#include "engine/Extractors.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// A flag that is never set, so no extraction in these tests stops early.
const std::atomic<bool> kNoAbort{false};

// One value the sink received, with its line, column and link text. The defaulted == lets a case
// compare the whole expected list at once, order included.
struct Place {
    std::u16string value;
    std::uint32_t line;
    std::uint32_t column;
    std::u16string text;
    bool operator==(const Place&) const = default;
};

// gtest prints a Place with this when a comparison fails. Each UTF-16 unit is narrowed to one
// char, so only ASCII text prints as written.
void PrintTo(const Place& p, std::ostream* os)
{
    *os << p.line << ':' << p.column << " [" << std::string(p.value.begin(), p.value.end()) << "] \""
        << std::string(p.text.begin(), p.text.end()) << '"';
}

struct SourceCase {
    const char* name;
    std::u16string body;
    std::vector<Place> places;
};

// Shows a case by its name alone in test names and failure output.
void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.name;
}

// Pairs each value with the source at the same index. This needs sink.sources to have at least as
// many entries as sink.values.
std::vector<Place> Places(const RecordingSink& sink)
{
    std::vector<Place> places;
    for (std::size_t i = 0; i < sink.values.size(); ++i)
        places.push_back({sink.values[i], sink.sources[i].line, sink.sources[i].column, sink.sources[i].text});
    return places;
}

class LinkSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(LinkSources, PlaceEachValueInThePageAsReceived)
{
    const SourceCase& c = GetParam();
    RecordingSink fast;
    std::u16string canonical;
    // Links first, then head metadata into the same sink. So url() values of a head style follow
    // the page's links in the expected list.
    ExtractHtmlLinks(c.body, fast, canonical, kNoAbort);
    // The metadata is thrown away; only the places it adds to the sink are checked here.
    ExtractMetadata(c.body, fast, *std::make_unique<PageMetadata>(), kNoAbort);
    EXPECT_EQ(Places(fast), c.places);

    RecordingSink inPlace;
    // The in-place extractor gets its own copy, so c.body stays as received for the runs after it.
    std::u16string body = c.body;
    ExtractHtmlLinksInPlace(body, inPlace, canonical, kNoAbort);
    RecordingSink literal;
    literal::ExtractHtmlLinks(c.body, literal, canonical, kNoAbort);
    PageMetadata metadata;
    literal::ExtractMetadata(c.body, literal, metadata, kNoAbort);
    // The literal rules must give the same candidates as the fast extractors.
    EXPECT_EQ(SourcedCandidates(fast), SourcedCandidates(literal));
    // The in-place run gets metadata too, so its sources cover the same values and must equal the
    // fast run's exactly.
    ExtractMetadata(c.body, inPlace, metadata, kNoAbort);
    EXPECT_EQ(inPlace.sources, fast.sources);
}

// 130 units, longer than the 100-character cut that the long-text case checks.
const std::u16string kLongText(130, u'x');

// A column counts from 1 to the first unit of the value. For "  <a href='/b'>", the characters
// before "/b" are two spaces, "<a href=" and the quote, which is eleven characters, so the column
// is 12. Values come scan by scan, not in page order, which is why the script's value is listed
// before the images.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkSources,
    ::testing::Values(SourceCase{"line feeds",
                                 u"<p>\n<a href=\"/a\">A</a>\n  <a href='/b'>B</a>",
                                 {{u"/a", 2, 10, u"A"}, {u"/b", 3, 12, u"B"}}},
                      SourceCase{"CR LF counts once, a lone CR ends a line too",
                                 u"<p>\r\n\r\n<a href=/a>A</a>\r<a href=/b>B</a>",
                                 {{u"/a", 3, 9, u"A"}, {u"/b", 4, 9, u"B"}}},
                      SourceCase{"a tag over several lines, tabs and runs of spaces collapsed in the working text",
                                 u"<a\n\t\tclass=\"x\"\n\t\thref   =   \"/deep\">go</a>",
                                 {{u"/deep", 3, 15, u"go"}}},
                      SourceCase{"references stay as written for the column",
                                 u"<p>&amp;&eacute;<a href=\"/a?x=1&amp;y=2\">x</a> <a href=\"/b\">y</a>",
                                 {{u"/a?x=1&y=2", 1, 26, u"x"}, {u"/b", 1, 57, u"y"}}},
                      SourceCase{"a surrogate pair is one character",
                                 u"<p>\U0001F600 <a href=/a>smile \U0001F600</a>",
                                 {{u"/a", 1, 14, u"smile \U0001F600"}}},
                      SourceCase{"nested tags and white space of the element text",
                                 u"<a href=/a>\n  <span>Read</span>\n\n   <b>the &amp; <i>manual</i></b> </a>",
                                 {{u"/a", 1, 9, u"Read the & manual"}}},
                      SourceCase{"an element text ends at the next link without an end tag",
                                 u"<a href=/a>one <a href=/b>two",
                                 {{u"/a", 1, 9, u"one"}, {u"/b", 1, 24, u"two"}}},
                      SourceCase{"an image's alt text; other elements have none",
                                 u"<img src=/i.png alt=\" A  logo \"><script src=/s.js></script><img src=/j.png>",
                                 {{u"/s.js", 1, 45, u""}, {u"/i.png", 1, 10, u"A logo"}, {u"/j.png", 1, 69, u""}}},
                      SourceCase{"a long text is cut at 100 characters",
                                 u"<a href=/a>" + kLongText + u"</a>",
                                 {{u"/a", 1, 9, std::u16string(100, u'x')}}},
                      SourceCase{"a head style's url() counts the lines before the head",
                                 u"<html>\n<head><style>\nb{background:url(/bg.png)}</style></head>",
                                 {{u"/bg.png", 3, 18, u""}}}));

TEST(LinkSources, StyleSheetValuesArePlacedToo)
{
    RecordingSink sink;
    ExtractCssLinks(u"a{}\r\n  b { background: url( \"/x.png\" ) }", sink, kNoAbort);
    ASSERT_EQ(sink.sources.size(), 1u);
    EXPECT_EQ(sink.sources[0].line, 2u);
    EXPECT_EQ(sink.sources[0].column, 25u);
}

}  // namespace
}  // namespace corvane
