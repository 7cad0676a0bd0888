/*
 * Tests the main HTML report and the detail report pages, which are built from the PageTable and
 * WebsiteSettings that the ReportTest fixture holds. Each test fills the table through Add, calls
 * Number where link lists need ids, then builds a page and searches its text with Contains,
 * CountOf or SectionTable. Language text n reads "[Tn]", so an assertion can name a label by its
 * number without any real translation. HasPlaceholder guards every page against a #WORD# marker
 * that was left unfilled.
 */
#include "report/DetailReports.h"
#include "report/MainReport.h"

#include "ReportTestSupport.h"

#include <regex>

namespace corvane::test {
namespace {

// Program folder handed to both builders; the main report's base href is derived from it, which
// the first test checks as the res subfolder under a file URL.
constexpr std::u16string_view kProgramFolder = u"/opt/corvane/";

// Fixture for the main report; Build always renders the fixture's current table and website, so a
// test edits both before calling it.
class MainReport : public ReportTest {
protected:
    std::u16string Build() { return BuildMainReport(table, website, kProgramFolder).Text(); }

    // The table of the section whose title reads `title`.
    static std::u16string SectionTable(const std::u16string& page, std::u16string_view title)
    {
        // Section titles are the text of a link closed by </a></p>; searching with those
        // delimiters skips the same label where it appears inside a row.
        const std::size_t at = page.find(u">" + std::u16string(title) + u"</a></p>");
        // A missing title gives an empty table, so the later Contains and ends_with checks on it
        // fail instead of matching some other section.
        if (at == page.npos)
            return {};
        // The first "tab" table after the title belongs to that section.
        const std::size_t start = page.find(u"<table class=\"tab\">", at);
        // The slice stops just before </table>, which is why the ends_with checks below close with
        // a lone newline after the last row.
        return page.substr(start, page.find(u"</table>", start) - start);
    }
};

// Placeholders are words in capitals, some with digits or a lower-case tail (#REPORTLIST3xx#).
bool HasPlaceholder(const std::u16string& page)
{
    // A # followed by a capital, then any capitals or digits, then optional x's and a closing #:
    // #REPORTLIST3xx# matches, while a colour such as #FF7060; does not, because no # follows its
    // digits.
    static const std::regex placeholder("#[A-Z][A-Z0-9]*x*#");
    // The regex runs on narrow characters, so the UTF-16 page is converted to UTF-8 first.
    const std::string text = ToUtf8(page);
    return std::regex_search(text, placeholder);
}

// With no pages, every section shows its all-right row and both summary totals are zero.
TEST_F(MainReport, AnEmptyTableGivesAnAllRightRowInEverySectionAndZeroTotals)
{
    const std::u16string page = Build();
    EXPECT_FALSE(HasPlaceholder(page));
    EXPECT_TRUE(page.starts_with(u"<!DOCTYPE html>\n<html oncontextmenu=\"return false\">\n<head><meta "));
    EXPECT_TRUE(Contains(page, u"<base href=\"file:///opt/corvane/res/\">"));
    EXPECT_TRUE(page.ends_with(u"</body>\n</html>"));
    // Each number is a label that must sit inside an ok row; the streamed number names the one
    // that fails.
    for (const int text : {413, 417, 418, 434, 437, 440, 443, 446, 449, 456, 459, 462, 465, 469})
        EXPECT_TRUE(Contains(page, u"<tr><td><img src=\"ok.png\"></td><td>" + T(text) + u"</td></tr>\n")) << text;
    // The loop above would pass with one such row; this pins the count for text 413 at exactly
    // two.
    EXPECT_EQ(CountOf(page, u"<tr><td><img src=\"ok.png\"></td><td>" + T(413)), 2u);  // broken links and redirects
    // This single all-right row spans two columns, unlike the rest.
    EXPECT_TRUE(Contains(page, u"<tr><td colspan=\"2\"><img src=\"ok.png\"></td><td>" + T(453) + u"</td></tr>\n"));
    // The zero totals row must occur exactly twice in the page.
    EXPECT_EQ(CountOf(page, u"<tr><td>" + T(431) + u"</td><td>0</td><td>0</td><td>0</td><td>0</td><td>0</td></tr>\n"),
              2u);
}

// Website values reach the header and the section titles escaped, and the limits are printed in
// brackets.
TEST_F(MainReport, HeaderAndSectionTitlesCarryTheWebsiteAndTheLimits)
{
    // Spaces in the name become &nbsp;, and <, >, & and quotes become entities in the heading.
    website.NAME = u"A <b> & \"c\"";
    // The URI goes into href as given, but its & is escaped in the visible link text.
    website.URI = u"http://s/?a=1&b=2";
    website.MAXTITLE = 60;
    website.MAXDESC = 160;
    // A negative limit is printed as it stands, [-1], rather than being hidden.
    website.MAXKEYWORDS = -1;
    const std::u16string page = Build();
    EXPECT_TRUE(Contains(page,
                         u"<a href=\"http://corvane.invalid/closereport\">" + T(12) +
                             u"</a> &gt; A&nbsp;&lt;b&gt;&nbsp;&amp;&nbsp;&quot;c&quot;</h1>"));
    // The crawl time from SetUp follows text 403, with &nbsp; between the date and the time.
    EXPECT_TRUE(Contains(page,
                         u"<p><a href=\"http://s/?a=1&b=2\">http://s/?a=1&amp;b=2</a><br>" + T(403) +
                             u" 01/02/2024&nbsp;10:00:00</p>"));
    EXPECT_TRUE(Contains(page, u"\">" + T(457) + u" [60]</a>"));
    EXPECT_TRUE(Contains(page, u"\">" + T(460) + u" [160]</a>"));
    EXPECT_TRUE(Contains(page, u"\">" + T(463) + u" [-1]</a>"));
}

// Pages a to g are added in path order, so insertion order and table order agree.
TEST_F(MainReport, StatusSectionsListTheirCodesInTableOrder)
{
    for (const auto& [path, code] : std::initializer_list<std::pair<std::u16string, int>>{
             {u"a", 307}, {u"b", 301}, {u"c", 302}, {u"d", 404}, {u"e", 410}, {u"f", 503}, {u"g", 200}}) {
        // The reason R<code> makes every row's status text identifiable, for example (R307).
        Add(u"http://s/" + path, code).statusText = u"R" + ToText(code);
    }
    const std::u16string page = Build();
    const auto row = [](std::u16string_view cls, std::u16string_view path, int code) {
        return u"<tr><td" + std::u16string(cls) + u">" + ToText(code) + u" (R" + ToText(code) +
            u")</td><td><a href=\"http://s/" + std::u16string(path) + u"\">http://s/" + std::u16string(path) +
            u"</a></td></tr>\n";
    };
    const std::u16string red = u" class=\"red\"";
    // The redirect section holds 307, 301 and 302 in table order; only the 301 row is green, the
    // other two plain.
    EXPECT_TRUE(Contains(SectionTable(page, T(408)),
                         row(u"", u"a", 307) + row(u" class=\"green\"", u"b", 301) + row(u"", u"c", 302)));
    // Green occurs nowhere else in the page, so no other status gets that colour.
    EXPECT_EQ(CountOf(page, u"class=\"green\""), 1u);
    // Each error row is red and comes last in its section, right after the header row.
    EXPECT_TRUE(SectionTable(page, T(407)).ends_with(u"</td></tr>\n" + row(red, u"d", 404) + u"\n"));
    EXPECT_TRUE(SectionTable(page, T(415)).ends_with(u"</td></tr>\n" + row(red, u"e", 410) + u"\n"));
    EXPECT_TRUE(SectionTable(page, T(416)).ends_with(u"</td></tr>\n" + row(red, u"f", 503) + u"\n"));
    // A 200 page gets no status row in any section.
    EXPECT_FALSE(Contains(page, u"(R200)"));
}

// External pages answering 403, 999 or 0 go to a section of unverified links; an external 404 and
// an internal 403 do not.
TEST_F(MainReport, UnverifiedLinksHaveASectionOfTheirOwnAfterTheOthers)
{
    // Before any page is added, the section shows its own all-right row.
    EXPECT_TRUE(Contains(SectionTable(Build(), T(958)), u"<tr><td><img src=\"ok.png\"></td><td>" + T(962)));
    const auto external = [&](std::u16string uri, int code) -> PageRecord& {
        PageRecord& page = Add(std::move(uri), code);
        page.external = true;
        page.statusText = u"R" + ToText(code);
        return page;
    };
    external(u"http://x/refused", 403);
    external(u"http://x/social", 999);
    external(u"http://x/gone", 404);
    // A zero status with errors still gives an unverified row, shown as 0 (R0).
    external(u"http://x/timeout", 0).errorCount = 2;
    // An internal 403 is kept out of the unverified section.
    Add(u"http://s/private", 403).statusText = u"R403";  // internal: broken, not unverified
    const std::u16string page = Build();
    EXPECT_FALSE(HasPlaceholder(page));
    const std::u16string section = SectionTable(page, T(958));
    const auto row = [](std::u16string_view status, std::u16string_view uri) {
        return u"<tr><td>" + std::u16string(status) + u"</td><td><a href=\"" + std::u16string(uri) + u"\">" +
            std::u16string(uri) + u"</a></td></tr>\n";
    };
    // Rows follow table order (refused, social, timeout); gone, the external 404, is absent from
    // this section.
    EXPECT_TRUE(section.ends_with(row(u"403 (R403)", u"http://x/refused") + row(u"999 (R999)", u"http://x/social") +
                                  row(u"0 (R0)", u"http://x/timeout") + u"\n"))
        << ToUtf8(section);
    // The section also carries its own explanatory paragraph, text 959.
    EXPECT_TRUE(Contains(page, u"<p>" + T(959) + u"</p>"));
    // After the last of the original sections.
    EXPECT_GT(page.find(u">" + T(958) + u"</a></p>"), page.find(u">" + T(463)));
}

// Title length, charset conflicts and meta refresh findings are printed in red next to the link of
// the page they belong to.
TEST_F(MainReport, TextSectionsShowTheFindingBesideThePage)
{
    website.MAXTITLE = 60;
    PageRecord& longTitle = Add(u"http://s/long");
    // 72 characters against a limit of 60: the length is shown as [072], padded to three digits.
    longTitle.title = std::u16string(72, u't');
    longTitle.md5 = u"md5long";
    longTitle.charset = u"utf-8";
    PageRecord& veryLong = Add(u"http://s/verylong");
    // 1000 characters need no padding and are shown as [1000].
    veryLong.title = std::u16string(1000, u'v');
    veryLong.md5 = u"md5verylong";
    veryLong.charset = u"utf-8";
    // The charset from the content type and the recorded charset disagree, so both cells are red,
    // with the space in the content type turned into &nbsp;.
    PageRecord& conflict = Add(u"http://s/conflict");
    conflict.contentType = u"text/html; charset=utf-8";
    conflict.charset = u"iso-8859-1";
    conflict.title = u"t";
    conflict.md5 = u"md5conflict";
    // The refresh value appears escaped in its own red cell beside the page link.
    conflict.metaRefresh = u"0; url=next";

    const std::u16string page = Build();
    EXPECT_TRUE(Contains(page, u"<tr><td><span class=\"red\">[072]</span> " + std::u16string(72, u't')));
    EXPECT_TRUE(Contains(page, u"<tr><td><span class=\"red\">[1000]</span> " + std::u16string(1000, u'v')));
    EXPECT_TRUE(Contains(page,
                         u"<tr><td class=\"red\">iso-8859-1</td><td class=\"red\">text/html;&nbsp;charset=utf-8"
                         u"</td><td><a href=\"http://s/conflict\">"));
    EXPECT_TRUE(Contains(page, u"<tr><td class=\"red\">0;&nbsp;url=next</td><td><a href=\"http://s/conflict\">"));
    // Both long titles lack a description: one row each, with the digest.
    EXPECT_TRUE(Contains(page, u"<tr><td class=\"red\">md5long</td><td><a href=\"http://s/long\">"));
}

// Two pages share a title made of placeholder names, so that title reaches the report as crawled
// text.
TEST_F(MainReport, PlaceholdersInCrawledTextsAreNeverFilled)
{
    for (const std::u16string path : {u"a", u"b"}) {
        PageRecord& page = Add(u"http://s/" + path);
        page.title = u"#BROKENLINKS# #NUMBEROFELEMENTS#";
        page.md5 = u"md5" + path;
    }
    const std::u16string page = Build();
    // It appears escaped and untouched; had it been filled, section rows would stand in its place.
    EXPECT_TRUE(Contains(page, u"<td class=\"red\">#BROKENLINKS#&nbsp;#NUMBEROFELEMENTS#</td>"));
}

// A meta refresh made of copies of a later section's placeholder, on a site whose long titles fill that
// section: were the copies filled, each would hold the section's rows and the report would grow with
// the product of both.
TEST_F(MainReport, AReportStaysProportionalToTheCrawl)
{
    // With a limit of 10, every title (40 x's plus a number) is long, so the long-title section
    // gets 50 rows.
    website.MAXTITLE = 10;
    std::u16string refresh;
    // 2000 pairs of placeholder names per refresh value, copied into 50 pages.
    for (int i = 0; i < 2000; ++i)
        refresh += u"#REPORTLONGTITLE##REPORTINTERNAL#";
    // Report of the empty table, used as the baseline for the size bound.
    const std::u16string plain = Build();
    for (int i = 0; i < 50; ++i) {
        PageRecord& page = Add(u"http://s/p" + ToText(i));
        page.title = std::u16string(40, u'x') + ToText(i);
        page.md5 = u"md5-" + ToText(i);
        page.metaRefresh = refresh;
    }
    const std::u16string page = Build();
    std::size_t crawledText = 0;
    // Total crawled text: each page's URI, title and refresh value.
    table.VisitInAnyOrder([&](const PageRecord& record) {
        crawledText += record.uri.size() + record.title.size() + record.metaRefresh.size();
    });
    // Growth stays under three times the crawled text; filling 100000 copies of the long-title
    // placeholder with 50 rows each would break this bound many times over.
    EXPECT_LT(page.size(), plain.size() + 3 * crawledText);
    // 50 pages times 2000 copies: every copy is kept verbatim in the output.
    EXPECT_EQ(CountOf(page, u"#REPORTLONGTITLE#"), 50u * 2000);
}

TEST_F(MainReport, MissingAnchorsAreSortedInTheRecordAndListedWithTheirFragment)
{
    PageRecord& page = Add(u"http://s/p");
    // Each entry is a fragment, then ||LF||, then a referrer id; one entry is empty.
    page.anchors = {u"#zeta||LF||0", u"", u"#alpha||LF||0", u"#a<b>||LF||0"};
    // Ids are given before the build so that referrer id 0 resolves to the page.
    Number();
    const std::u16string report = Build();
    // Building sorts the record's list in place by code unit: the empty entry first, and #a<b>
    // before #alpha because '<' (0x3C) is below 'l' (0x6C).
    EXPECT_EQ(page.anchors, (TextList{u"", u"#a<b>||LF||0", u"#alpha||LF||0", u"#zeta||LF||0"}));
    const std::u16string link = u"</td><td><a href=\"http://s/p\">http://s/p</a></td></tr>\n";
    // The fragments are shown escaped, one row each, in the sorted order.
    EXPECT_TRUE(Contains(report,
                         u"<tr><td class=\"red\">#a&lt;b&gt;" + link + u"<tr><td class=\"red\">#alpha" + link +
                             u"<tr><td class=\"red\">#zeta" + link));
}

// Fixture for the detail pages; Build renders one chosen DetailReport from the fixture's table and
// website.
class DetailReports : public ReportTest {
protected:
    std::u16string Build(DetailReport report)
    {
        return BuildDetailReport(report, table, website, kProgramFolder).Text();
    }
};

// Every detail page, even for an empty table, comes out fully filled and has a breadcrumb back to
// the main report that shows the site name set in SetUp.
TEST_F(DetailReports, EveryPageIsFilledCompletely)
{
    for (const DetailReport report :
         {DetailReport::BrokenLinks, DetailReport::Redirects, DetailReport::ClientErrors, DetailReport::ServerErrors,
          DetailReport::MissingAnchors, DetailReport::FullInternalList, DetailReport::FullExternalList}) {
        const std::u16string page = Build(report);
        EXPECT_FALSE(HasPlaceholder(page)) << static_cast<int>(report);
        EXPECT_TRUE(Contains(page, u"<a href=\"http://corvane.invalid/showreport\">Site</a> &gt; " + T(409)));
    }
    // Empty lists show their all-right row or their explanatory text.
    EXPECT_TRUE(Contains(Build(DetailReport::BrokenLinks), u"<tr><td><img src=\"ok.png\"></td><td>" + T(413)));
    EXPECT_TRUE(Contains(Build(DetailReport::ServerErrors), u">" + T(426) + u"</p>"));
    EXPECT_TRUE(Contains(Build(DetailReport::MissingAnchors), u"<td style=\"width:40%;\">" + T(433) + u"</td>"));
    // An empty full list keeps its header row only.
    const std::u16string external = Build(DetailReport::FullExternalList);
    // Text 411 ends the header row, and the blank line and </table> follow it directly.
    EXPECT_TRUE(Contains(external, T(411) + u"</td></tr>\n\n</table>"));
    EXPECT_TRUE(Contains(external, u">" + T(405) + u"</p>"));
}

TEST_F(DetailReports, ARedirectShowsWhereItLeadsAndWhoLinksToIt)
{
    PageRecord& home = Add(u"http://s/");
    PageRecord& moved = Add(u"http://s/moved", 301);
    moved.statusText = u"Moved Permanently";
    Add(u"http://s/new");
    PageRecord& other = Add(u"http://s/other");
    // Ids follow table order: the home page 0, moved 1, new 2, other 3; the link lists below are
    // set after numbering so that these ids hold.
    Number();
    moved.linksOut = {2};
    moved.linksIn = {0, 3};
    home.linksOut = {1};
    other.linksOut = {1};

    const std::u16string page = Build(DetailReport::Redirects);
    const auto link = [](std::u16string_view uri) {
        return u"<br><a href=\"" + std::u16string(uri) + u"\">" + std::u16string(uri) + u"</a>";
    };
    // The green 301 row is followed by a target row (red.png, text 428) listing new, then a
    // referrer row (lnk.png, text 427) listing the home page and other.
    EXPECT_TRUE(Contains(page,
                         u"<tr><td class=\"green\">301 (Moved&nbsp;Permanently)</td><td><a href=\"http://s/moved\">"
                         u"http://s/moved</a></td></tr>\n"
                         u"<tr><td><img src=\"red.png\"></td><td>" +
                             T(428) + link(u"http://s/new") + u"</td></tr>\n<tr><td><img src=\"lnk.png\"></td><td>" +
                             T(427) + link(u"http://s/") + link(u"http://s/other") + u"</td></tr>\n"));
}

TEST_F(DetailReports, ABrokenPageListsItsReferrersUpToTheLimit)
{
    website.REPORTSMAXL = 50;
    PageRecord& start = Add(u"http://s/", 404);
    PageRecord& gone = Add(u"http://s/gone", 404);
    // The pages r100 to r219 sort after the home page and gone, so they get ids 2 to 121.
    for (int i = 0; i < 120; ++i)
        Add(u"http://s/r" + ToText(100 + i));
    Number();
    // Gone's referrers are those 120 ids, in order.
    for (std::uint32_t i = 0; i < 120; ++i)
        gone.linksIn.push_back(i + 2);
    (void)start;

    const std::u16string page = Build(DetailReport::BrokenLinks);
    // The start page has no referrers: its status row only, then the next finding.
    EXPECT_TRUE(Contains(page, u"<a href=\"http://s/\">http://s/</a></td></tr>\n<tr><td class=\"red\">404"));
    // At the limit of 50, ids 2 to 51 are shown (r100 to r149) and the other 70 are counted as
    // +70.
    EXPECT_EQ(CountOf(page, u"<br><a href="), 50u);
    EXPECT_TRUE(Contains(page, u"<br><a href=\"http://s/r149\">http://s/r149</a><br>+70</td></tr>\n"));
}

TEST_F(DetailReports, EachReferrerOfAMissingAnchorGetsItsOwnRow)
{
    PageRecord& page = Add(u"http://s/p");
    Add(u"http://s/q");
    Add(u"http://s/r");
    // Ids: p is 0, q is 1, r is 2.
    Number();
    // The number after ||LF|| selects the referrer; -1 matches no record.
    page.anchors = {u"#top||LF||2", u"#top||LF||0", u"#top||LF||1", u"#top||LF||-1"};

    const std::u16string report = Build(DetailReport::MissingAnchors);
    const std::u16string head =
        u"<tr><td class=\"red\">#top</td><td><a href=\"http://s/p\">http://s/p</a><br>" + T(427);
    // Rows follow the list's order (r, p, q), and the unknown id gives a link with an empty href
    // and text.
    EXPECT_TRUE(Contains(report,
                         head + u" <a href=\"http://s/r\">http://s/r</a></td></tr>" + head +
                             u" <a href=\"http://s/p\">http://s/p</a></td></tr>" + head +
                             u" <a href=\"http://s/q\">http://s/q</a></td></tr>" + head +
                             u" <a href=\"\"></a></td></tr>"));
}

TEST_F(DetailReports, FullListsTakeThePagesOfTheirKindInTableOrder)
{
    // 2048 bytes are shown as 2.048, with a dot grouping the thousands.
    Add(u"http://s/b").size = 2048;
    // Size 0 shows the unknown mark, text 511; the page sorts before b, so its row comes first.
    Add(u"http://s/a").depth = 1;
    PageRecord& external = Add(u"http://e/");
    external.external = true;
    // Status 0 of an external page is shown as text 511 in the external list.
    external.statusCode = 0;
    const std::u16string internal = Build(DetailReport::FullInternalList);
    EXPECT_TRUE(Contains(internal,
                         u"<tr><td>200</td><td>text/html</td><td>" + T(511) +
                             u"</td><td>1</td><td><a href=\"http://s/a\">http://s/a</a></td></tr>\n"
                             u"<tr><td>200</td><td>text/html</td><td>2.048</td><td>0</td>"
                             u"<td><a href=\"http://s/b\">http://s/b</a></td></tr>\n"));
    // The internal list never includes external pages.
    EXPECT_FALSE(Contains(internal, u"http://e/"));
    EXPECT_TRUE(Contains(Build(DetailReport::FullExternalList),
                         u"<tr><td>" + T(511) + u"</td><td>text/html</td><td>" + T(511) + u"</td>"));
}

}  // namespace
}  // namespace corvane::test
