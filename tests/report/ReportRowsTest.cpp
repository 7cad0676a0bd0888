/*
 * Tests the row builders that the report pages are made of: capped link lists, length, status,
 * anchor and full-list rows, the link builder PageLink, the command-host check and the
 * content-type summary. Rows are appended to a string the caller owns, so several calls build up
 * one text, and each test compares that text whole or by its prefix, suffix or counts. Pages come
 * from ReportTest's Add, which makes checked internal text/html records answering 200 unless told
 * otherwise; Number then gives them ids in table order for the link lists.
 */
#include "report/ReportRows.h"

#include "report/CommandUrls.h"
#include "report/PageTemplates.h"
#include "report/ReportSummary.h"

#include "ReportTestSupport.h"

namespace corvane::test {
namespace {

class ReportRows : public ReportTest {};

// One case of the link-list limit: maxLinks is the cap and ids is how many referrer ids the list
// holds.
struct LinkListCase {
    const char* name;
    std::int32_t maxLinks;
    std::size_t ids;
    std::size_t links;     // links shown
    const char16_t* more;  // the "+N" piece, or nullptr when there is none
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const LinkListCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkListRows : public ReportTest, public ::testing::WithParamInterface<LinkListCase> {};

TEST_P(LinkListRows, ShowAtMostTheLimitAndCountTheRest)
{
    const LinkListCase& c = GetParam();
    // The four-digit suffixes make the URIs sort in numeric order, so id i is page 1000+i.
    for (std::size_t i = 0; i < c.ids; ++i)
        Add(u"http://s/p" + ToText(static_cast<std::int64_t>(1000 + i)));
    Number();
    IdList ids;
    for (std::size_t i = 0; i < c.ids; ++i)
        ids.push_back(static_cast<std::uint32_t>(i));

    std::u16string row;
    AppendLinkListRow(row, ids, LinkListKind::Referrers, table, c.maxLinks);

    EXPECT_EQ(CountOf(row, u"<a href="), c.links);
    EXPECT_EQ(CountOf(row, u"<br>+"), c.more ? 1u : 0u);
    if (c.more) {
        EXPECT_TRUE(row.ends_with(std::u16string(u"<br>+") + c.more + u"</td></tr>\n"));
    }
    EXPECT_TRUE(row.starts_with(u"<tr><td><img src=\"lnk.png\"></td><td>" + T(427)));
}

// 120 ids under a limit of 50 show 50 links and +70; exactly 50 shows no count; a limit of 0 shows
// none and +3; a negative limit shows neither links nor a count.
INSTANTIATE_TEST_SUITE_P(Limits, LinkListRows,
                         ::testing::Values(LinkListCase{"more_than_the_limit", 50, 120, 50, u"70"},
                                           LinkListCase{"exactly_the_limit", 50, 50, 50, nullptr},
                                           LinkListCase{"below_the_limit", 50, 3, 3, nullptr},
                                           LinkListCase{"limit_zero", 0, 3, 0, u"3"},
                                           LinkListCase{"negative_limit", -5, 3, 0, nullptr}));

TEST_F(ReportRows, LinkListShowsPagesInListOrderAndAnEmptyLinkForAnUnknownId)
{
    Add(u"http://s/a");
    Add(u"http://s/b");
    Number();
    std::u16string rows;
    // An empty id list appends nothing at all, not even the row frame.
    AppendLinkListRow(rows, {}, LinkListKind::Targets, table, 50);
    EXPECT_EQ(rows, u"");

    // Ids 1, 7, 0 with a limit of 2: b, then an empty link for the unknown id 7, which still uses
    // up a slot, then +1 for the id that is left over.
    AppendLinkListRow(rows, {1, 7, 0}, LinkListKind::Targets, table, 2);
    EXPECT_EQ(rows,
              u"<tr><td><img src=\"red.png\"></td><td>" + T(428) +
                  u"<br><a href=\"http://s/b\">http://s/b</a><br><a href=\"\"></a><br>+1</td></tr>\n");
}

TEST_F(ReportRows, LengthRowsShowAtLeastThreeDigits)
{
    // Lengths are zero-padded to three digits: 5 becomes 005, 72 becomes 072, and 1000 stays as it
    // is.
    const std::pair<std::size_t, std::u16string> cases[] = {{5, u"005"}, {72, u"072"}, {1000, u"1000"}};
    for (const auto& [length, shown] : cases) {
        std::u16string row;
        AppendLengthRow(row, std::u16string(length, u'x'), u"http://s/");
        EXPECT_TRUE(row.starts_with(u"<tr><td><span class=\"red\">[" + shown + u"]</span> x")) << length;
    }
    std::u16string row;
    // The text is escaped with &nbsp; for spaces; the space in the URI becomes %20 in href but
    // &nbsp; in the link text.
    AppendLengthRow(row, u"A & B", u"http://s/a b");
    EXPECT_EQ(row,
              u"<tr><td><span class=\"red\">[005]</span> A&nbsp;&amp;&nbsp;B</td>"
              u"<td><a href=\"http://s/a%20b\">http://s/a&nbsp;b</a></td></tr>\n");
}

TEST_F(ReportRows, StatusRowsEscapeTheReasonPhrase)
{
    // The reason phrase and the query's & appear escaped in the text, while href keeps the raw &.
    PageRecord& page = Add(u"http://s/x?a=1&b=2", 404);
    page.statusText = u"Not <b>Found</b>";
    std::u16string rows;
    // The colour only changes the first cell's class; Plain gives no class at all.
    AppendStatusRow(rows, RowColour::Red, page);
    AppendStatusRow(rows, RowColour::Green, page);
    AppendStatusRow(rows, RowColour::Plain, page);
    const std::u16string rest = u"404 (Not&nbsp;&lt;b&gt;Found&lt;/b&gt;)</td>"
                                u"<td><a href=\"http://s/x?a=1&b=2\">http://s/x?a=1&amp;b=2</a></td></tr>\n";
    EXPECT_EQ(rows, u"<tr><td class=\"red\">" + rest + u"<tr><td class=\"green\">" + rest + u"<tr><td>" + rest);
}

// PageLink leaves existing escapes alone (%20 is not escaped again) and percent-escapes quotes,
// angle brackets, spaces, tabs and DEL, which could otherwise end or break the attribute; the link
// text is EscapeHtml of the raw URI.
TEST_F(ReportRows, HrefsKeepCanonicalUrisAndPercentEscapeWhatWouldEndTheAttribute)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"http://s/a%20b?x=1&y=%22#f", u"http://s/a%20b?x=1&y=%22#f"},
        {u"mailto:a\"onmouseover=\"x", u"mailto:a%22onmouseover=%22x"},
        {u"mailto:<script>b</script>", u"mailto:%3Cscript%3Eb%3C/script%3E"},
        {u"http://s/a b\tc\x7F", u"http://s/a%20b%09c%7F"},
        {u"", u""},
    };
    for (const auto& [uri, href] : cases)
        EXPECT_EQ(PageLink(uri), u"<a href=\"" + href + u"\">" + EscapeHtml(uri) + u"</a>") << ToUtf8(uri);
}

// Spellings of the command host (case, scheme, port, user info, an escaped dot, backslashes,
// missing slashes, whitespace, a trailing dot, an ideographic full stop, no path, a query) all
// count, and PageLink returns only escaped text for them.
TEST_F(ReportRows, AddressesAtTheCommandHostAreShownAsTextNeverAsLinks)
{
    const std::u16string commandHost[] = {
        u"http://corvane.invalid/editskipexternal",
        u"HTTP://CORVANE.INVALID/autoupdate",
        u"https://corvane.invalid/",
        u"http://corvane.invalid:80/language",
        u"http://user:pw@corvane.invalid/language",
        u"http://corvane%2Einvalid/language",
        u"http:\\\\corvane.invalid\\autoupdate",
        u"http:corvane.invalid/autoupdate",
        u" http://corva\tne.invalid./autoupdate",
        u"http://corvane\u3002invalid/autoupdate",
        u"http://corvane.invalid",
        u"http://corvane.invalid?x",
    };
    for (const std::u16string& uri : commandHost) {
        EXPECT_TRUE(PointsAtCommandHost(uri)) << ToUtf8(uri);
        EXPECT_EQ(PageLink(uri), EscapeHtml(uri)) << ToUtf8(uri);
    }
    // The host name inside a query, inside a path, as part of a longer host, relative, bare, or
    // empty does not count.
    const std::u16string elsewhere[] = {
        u"https://evil.example/?next=http://corvane.invalid/autoupdate",
        u"http://corvane.invalid.evil.example/autoupdate",
        u"http://evil.example/corvane.invalid/autoupdate",
        u"http://notcorvane.invalid/",
        u"/corvane.invalid/relative",
        u"corvane.invalid",
        u"",
    };
    for (const std::u16string& uri : elsewhere)
        EXPECT_FALSE(PointsAtCommandHost(uri)) << ToUtf8(uri);

    std::u16string rows;
    // A referrer at the command host follows text 427 as plain text, without an anchor.
    AppendAnchorRow(rows, u"#a", u"http://s/page", u"http://corvane.invalid/autoupdate");
    EXPECT_EQ(rows,
              u"<tr><td class=\"red\">#a</td><td><a href=\"http://s/page\">http://s/page</a><br>" + T(427) +
                  u" http://corvane.invalid/autoupdate</td></tr>");
}

// Status 0 and size 0 both show text 511; quotes in the content type become &quot;.
TEST_F(ReportRows, FullRowsShowTheUnknownMarkForStatusAndSizeZero)
{
    PageRecord& never = Add(u"http://e/");
    never.statusCode = 0;
    never.contentType = u"text/html; charset=\"x\"";
    PageRecord& big = Add(u"http://s/big");
    // 1234567 bytes are grouped as 1.234.567.
    big.size = 1234567;
    big.depth = 3;
    std::u16string rows;
    AppendFullRow(rows, never);
    AppendFullRow(rows, big);
    EXPECT_EQ(rows,
              u"<tr><td>" + T(511) + u"</td><td>text/html;&nbsp;charset=&quot;x&quot;</td><td>" + T(511) +
                  u"</td><td>0</td><td><a href=\"http://e/\">http://e/</a></td></tr>\n"
                  u"<tr><td>200</td><td>text/html</td><td>1.234.567</td><td>3</td>"
                  u"<td><a href=\"http://s/big\">http://s/big</a></td></tr>\n");
}

// Five text/html pages of a seven-digit total, one of them 404, and other types around them.
TEST_F(ReportRows, SummaryGroupsByExactContentTypeAndTotalsTheRows)
{
    // These add up to 1234567; the page at index 2 answers 404.
    const std::int64_t sizes[] = {1000000, 200000, 30000, 4000, 567};
    for (int i = 0; i < 5; ++i)
        Add(u"http://s/" + ToText(i), i == 2 ? 404 : 200).size = sizes[i];
    PageRecord& withCharset = Add(u"http://s/c", 503);
    withCharset.contentType = u"text/html; charset=utf-8";
    withCharset.size = 10;
    PageRecord& image = Add(u"http://s/i.png", 301);
    image.contentType = u"image/png";
    PageRecord& external = Add(u"http://e/");
    external.external = true;
    external.size = 99;

    // With false, only internal pages are summed, so the external page's 99 bytes are left out.
    const std::u16string internal = ContentTypeSummaryRows(table, false);
    // Rows sort by exact content type, so the charset variant is a row of its own; the columns are
    // type, bytes, pages and then one column each for the 301, 404 and 503 pages. Totals: 1234567
    // + 10 = 1234577 over 7 pages.
    EXPECT_EQ(internal,
              u"<tr><td>image/png</td><td>0</td><td>1</td><td>1</td><td>0</td><td>0</td></tr>\n"
              u"<tr><td>text/html</td><td>1.234.567</td><td>5</td><td>0</td><td>1</td><td>0</td></tr>\n"
              u"<tr><td>text/html;&nbsp;charset=utf-8</td><td>10</td><td>1</td><td>0</td><td>0</td>"
              u"<td>1</td></tr>\n"
              u"<tr><td>" +
                  T(431) + u"</td><td>1.234.577</td><td>7</td><td>1</td><td>1</td><td>1</td></tr>\n");
    EXPECT_EQ(ContentTypeSummaryRows(table, true),
              u"<tr><td>text/html</td><td>99</td><td>1</td><td>0</td><td>0</td><td>0</td></tr>\n"
              u"<tr><td>" +
                  T(431) + u"</td><td>99</td><td>1</td><td>0</td><td>0</td><td>0</td></tr>\n");
}

TEST_F(ReportRows, SummaryWithoutContentTypesCountsThePagesInTheTotalsRowOnly)
{
    // An empty table still gives a zero totals row.
    EXPECT_EQ(ContentTypeSummaryRows(table, false),
              u"<tr><td>" + T(431) + u"</td><td>0</td><td>0</td><td>0</td><td>0</td><td>0</td></tr>\n");
    for (const std::int64_t size : {2000, 500}) {
        PageRecord& page = Add(u"http://s/" + ToText(size), 404);
        page.contentType.clear();
        page.size = size;
    }
    // Untyped pages, as long as no type exists, are counted in the totals only: 2000 + 500 = 2.500
    // over 2 pages.
    EXPECT_EQ(ContentTypeSummaryRows(table, false),
              u"<tr><td>" + T(431) + u"</td><td>2.500</td><td>2</td><td>0</td><td>0</td><td>0</td></tr>\n");
    // Once a type exists, untyped pages count nowhere.
    Add(u"http://s/typed").size = 1;
    // Once one typed page exists, the totals count only that page: 1 byte over 1 page.
    EXPECT_TRUE(
        ContentTypeSummaryRows(table, false)
            .ends_with(u"<tr><td>" + T(431) + u"</td><td>1</td><td>1</td><td>0</td><td>0</td><td>0</td></tr>\n"));
}

TEST_F(ReportRows, SummarySizesStopAtTheLargestValueInsteadOfOverflowing)
{
    Add(u"http://s/a").size = std::numeric_limits<std::int64_t>::max();
    Add(u"http://s/b").size = 10;
    // Adding 10 to the int64 maximum saturates at 9.223.372.036.854.775.807 instead of wrapping
    // around.
    EXPECT_TRUE(Contains(ContentTypeSummaryRows(table, false), u"<td>9.223.372.036.854.775.807</td><td>2</td>"));
}

}  // namespace
}  // namespace corvane::test
