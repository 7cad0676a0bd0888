/*
 * Checks the grid model that turns a crawl's page table into the result window's rows, cell texts,
 * row icons, sort order and information line, all without a window. Cell and icon tests call free
 * functions on single records. A fixture builds a nine-page crawl in a PageTable, numbers its
 * records and refills a GridModel from it. The tests then apply toggles, searches, verdict and
 * links views, header clicks and Reset, and a Refill must follow every filter change before Rows
 * reflects it. Randomised tests compare the packed-key sort and the code-unit-to-URI reorder with
 * plain reference sorts. Others cover rows built on a worker thread, URI list export and stored
 * column widths.
 */
#include "ui/GridModel.h"
#include "store/SitemapExport.h"
#include "store/TextFileReading.h"
#include "support/TempFolder.h"
#include "text/Utf16Text.h"
#include "ui/GridColumnWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace corvane {
namespace {

// Converts each code unit to char directly, which is faithful only for ASCII, the only texts this
// file narrows.
std::string Narrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

// Gives every text a short, distinct value so that expected cells and lines can be read off
// directly.
GridTexts TestTexts()
{
    GridTexts texts;
    for (int i = 0; i < kGridColumnCount; ++i)
        texts.headers[static_cast<std::size_t>(i)] = u"h" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    texts.internalPage = u"int";
    texts.externalPage = u"ext";
    texts.unknownValue = u"?";
    // The first verdict text is empty and the rest are V1 to V5, so a cell names its verdict by
    // number.
    texts.verdicts = {u"", u"V1", u"V2", u"V3", u"V4", u"V5"};
    texts.recheckedNote = u"again";
    texts.windowTitle = u"Corvane";
    texts.allPages = u"All pages of";
    texts.filteredPages = u"Filtered pages of";
    texts.countOf = u"of";
    texts.onePage = u"page";
    texts.pages = u"pages";
    texts.linksInLabel = u"IN";
    texts.linksOutLabel = u"OUT";
    texts.uriSearchLabel = u"U";
    texts.titleSearchLabel = u"T";
    texts.descriptionSearchLabel = u"D";
    texts.keywordsSearchLabel = u"K";
    texts.noSelectionText = u"Select a row first";
    texts.noSelectionCaption = u"Links";
    return texts;
}

// A record with the fields a case sets; everything else as a fresh record has it.
PageRecord Page(std::u16string uri, std::function<void(PageRecord&)> set = {})
{
    PageRecord page;
    page.uri = std::move(uri);
    // Every page built here is marked checked, so cases differ only in the fields their set
    // function changes.
    page.checked = true;
    if (set)
        set(page);
    return page;
}

// ---- cells ----

struct CellCase {
    const char* name;
    PageRecord page;
    GridColumn column;
    // True when the website skips external pages. The columns such a page would get from a request
    // then show the unknown mark.
    bool skipExternal;
    std::u16string expected;
};

// Lets gtest print a failing parameter by its case name instead of the record's bytes.
void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(GridCells, ShowTheValueOrTheUnknownMark)
{
    const CellCase& c = GetParam();
    EXPECT_EQ(CellText(c.page, c.column, TestTexts(), c.skipExternal), c.expected);
}

// An external page with every request-based field set. The skip-external cases use it to show that
// depth and links in still show their values, while status, size and links out turn into the
// unknown mark.
PageRecord ExternalPage()
{
    return Page(u"https://other.example/", [](PageRecord& p) {
        p.external = true;
        p.statusCode = 200;
        p.statusText = u"OK";
        p.size = 1234;
        p.depth = 1234;
        p.linksIn = {1, 2};
        p.linksOut = {3};
    });
}

// A 403 from an external page. notes lets a case add the rechecked flag, which appends the
// rechecked note to the verdict.
PageRecord ExternalPage403(std::uint8_t notes)
{
    return Page(u"https://other.example/", [notes](PageRecord& p) {
        p.external = true;
        p.statusCode = 403;
        p.notes = notes;
    });
}

using enum GridColumn;
// Worked examples: 404 with text Not Found gives 404 (Not Found). Status 0 gives the unknown mark
// unless it has a status text, as in 0 (x). Sizes and lengths group thousands with dots, so
// 1234567 becomes 1.234.567, and zero shows the mark. Depth and links in show 0. An empty content
// type stays empty. The verdicts are V2 for 301, V3 for internal 403, V4 for external 403 and V5
// for robots exclusion.
INSTANTIATE_TEST_SUITE_P(
    Columns, GridCells,
    ::testing::Values(
        CellCase{"StatusWithText", Page(u"a", [](PageRecord& p) { p.statusCode = 404, p.statusText = u"Not Found"; }),
                 Status, false, u"404 (Not Found)"},
        CellCase{"StatusNeverAnswered", Page(u"a"), Status, false, u"?"},
        CellCase{"StatusZeroWithText", Page(u"a", [](PageRecord& p) { p.statusText = u"x"; }), Status, false, u"0 (x)"},
        CellCase{"StatusWithoutText", Page(u"a", [](PageRecord& p) { p.statusCode = 200; }), Status, false, u"200 ()"},
        CellCase{"SizeZero", Page(u"a"), Size, false, u"?"},
        CellCase{"SizeGrouped", Page(u"a", [](PageRecord& p) { p.size = 1234567; }), Size, false, u"1.234.567"},
        CellCase{"SizeSmall", Page(u"a", [](PageRecord& p) { p.size = 999; }), Size, false, u"999"},
        CellCase{"DepthZeroIsShown", Page(u"a"), Depth, false, u"0"},
        CellCase{"LinksInZeroIsShown", Page(u"a"), LinksIn, false, u"0"},
        CellCase{"ContentTypeEmptyStaysEmpty", Page(u"a"), ContentType, false, u""},
        CellCase{"CharsetEmpty", Page(u"a"), Charset, false, u"?"},
        CellCase{"TitleEmpty", Page(u"a"), Title, false, u"?"},
        CellCase{"TitleLengthZero", Page(u"a"), TitleLength, false, u"?"},
        CellCase{"TitleLengthInCodeUnits", Page(u"a", [](PageRecord& p) { p.title = std::u16string(1000, u'x'); }),
                 TitleLength, false, u"1.000"},
        CellCase{"KeywordsLength", Page(u"a", [](PageRecord& p) { p.keywords = u"a,b"; }), KeywordsLength, false, u"3"},
        CellCase{"Canonical", Page(u"a", [](PageRecord& p) { p.canonical = u"/c"; }), Canonical, false, u"/c"},
        CellCase{"Internal", Page(u"a"), Location, false, u"int"},
        CellCase{"BlankColumn", Page(u"a"), Blank, false, u""},
        CellCase{"VerdictNeverRequested", Page(u"a"), Verdict, false, u"?"},
        CellCase{"VerdictRedirect", Page(u"a", [](PageRecord& p) { p.statusCode = 301; }), Verdict, false, u"V2"},
        CellCase{"VerdictExternal403", ExternalPage403(0), Verdict, false, u"V4"},
        CellCase{"VerdictRechecked", ExternalPage403(kNoteRechecked), Verdict, false, u"V4 (again)"},
        CellCase{"VerdictInternal403", Page(u"a", [](PageRecord& p) { p.statusCode = 403; }), Verdict, false, u"V3"},
        CellCase{"VerdictExcluded", Page(u"a", [](PageRecord& p) { p.notes = kNoteRobotsExcluded; }), Verdict, false,
                 u"V5"},
        // An external page of a website that skips external pages was never requested.
        CellCase{"SkippedExternalStatus", ExternalPage(), Status, true, u"?"},
        CellCase{"SkippedExternalSize", ExternalPage(), Size, true, u"?"},
        CellCase{"SkippedExternalLinksOut", ExternalPage(), LinksOut, true, u"?"},
        CellCase{"SkippedExternalDepth", ExternalPage(), Depth, true, u"1.234"},
        CellCase{"SkippedExternalLinksIn", ExternalPage(), LinksIn, true, u"2"},
        CellCase{"SkippedExternalLocation", ExternalPage(), Location, true, u"ext"},
        CellCase{"CheckedExternalStatus", ExternalPage(), Status, false, u"200 (OK)"},
        CellCase{"CheckedExternalSize", ExternalPage(), Size, false, u"1.234"}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares RowIcon with bare numbers. TEXT/HTML and status 600 give the same icon as an unknown
// type, so the html match is case-sensitive and the status rules stop below 600. An error status
// overrides the html icon, and a mailto page overrides a 500 status.
TEST(GridRowIcon, LaterRulesWin)
{
    struct IconCase {
        const char* name;
        PageRecord page;
        int icon;
    };
    const std::vector<IconCase> cases = {
        {"unknown type", Page(u"http://a/x"), 11},
        {"html", Page(u"http://a/", [](PageRecord& p) { p.contentType = u"text/html; charset=utf-8"; }), 5},
        {"html is case-sensitive", Page(u"http://a/", [](PageRecord& p) { p.contentType = u"TEXT/HTML"; }), 11},
        {"image", Page(u"http://a/i", [](PageRecord& p) { p.contentType = u"image/png"; }), 12},
        {"script", Page(u"http://a/s", [](PageRecord& p) { p.contentType = u"application/javascript"; }), 13},
        {"style", Page(u"http://a/c", [](PageRecord& p) { p.contentType = u"x; text/css"; }), 14},
        {"external html", Page(u"http://b/", [](PageRecord& p) { p.external = true, p.contentType = u"text/html"; }),
         2},
        {"redirect", Page(u"http://a/r", [](PageRecord& p) { p.external = true, p.statusCode = 302; }), 10},
        {"moved permanently", Page(u"http://a/m", [](PageRecord& p) { p.statusCode = 301; }), 9},
        {"client error", Page(u"http://a/n", [](PageRecord& p) { p.contentType = u"text/html", p.statusCode = 404; }),
         3},
        {"server error", Page(u"http://a/e", [](PageRecord& p) { p.statusCode = 599; }), 4},
        {"status 600", Page(u"http://a/o", [](PageRecord& p) { p.statusCode = 600; }), 11},
        {"mail", Page(u"mailto:x@a", [](PageRecord& p) { p.external = true, p.statusCode = 500; }), 6},
    };
    for (const IconCase& c : cases)
        EXPECT_EQ(RowIcon(c.page), c.icon) << c.name;
}

// ---- a crawl to browse ----

// Pages with every status class, both sides, metadata to search and links between them.
class GridOfACrawl : public ::testing::Test {
protected:
    // Links are given as record ids, which follow the table's code-unit order: /, /Cart, /a.css,
    // /b, /gone, /odd, /oops, /silent, then the https page. The home page's linksOut of 1, 2, 3
    // and 6 therefore point at /Cart, /a.css, /b and /oops.
    GridOfACrawl() : model(TestTexts(), u"Shop", true)
    {
        Add(u"http://shop.example/", 200, u"text/html", 5000, u"Home", {}, {1, 2, 3, 6});
        Add(u"http://shop.example/Cart", 200, u"text/html; charset=utf-8", 999, u"Your CART", {0, 2}, {0});
        Add(u"http://shop.example/a.css", 200, u"text/css", 1000, u"", {0, 1}, {});
        Add(u"http://shop.example/b", 301, u"text/html", 0, u"", {0}, {});
        Add(u"http://shop.example/gone", 404, u"text/html", 12, u"Not here", {}, {});
        Add(u"http://shop.example/oops", 503, u"text/plain", 7, u"", {}, {});
        Add(u"http://shop.example/odd", 600, u"", 0, u"", {0}, {});
        Add(u"http://shop.example/silent", 0, u"", 0, u"", {}, {});
        Add(u"https://other.example/", 200, u"text/html", 0, u"", {0}, {}, true);
        // NumberRecords runs after the last insert, so the ids follow the final table order that
        // the link lists above assume.
        table.NumberRecords();
        model.Refill(table);
    }

    // InsertSorted places each record by URI, so the order of these calls does not set the table
    // order.
    void Add(std::u16string uri, std::int32_t status, std::u16string type, std::int64_t size, std::u16string title,
             IdList in, IdList out, bool external = false)
    {
        auto page = std::make_unique<PageRecord>();
        page->uri = std::move(uri);
        page->statusCode = status;
        page->contentType = std::move(type);
        page->size = size;
        page->title = std::move(title);
        page->linksIn = std::move(in);
        page->linksOut = std::move(out);
        page->external = external;
        page->checked = true;
        table.InsertSorted(std::move(page));
    }

    // Drops everything up to and including the first //, so the expected lists name only host and
    // path and http and https rows read alike.
    std::vector<std::string> ShownUris() const
    {
        std::vector<std::string> uris;
        for (const PageRecord* row : model.Rows())
            uris.push_back(Narrow(row->uri.substr(row->uri.find(u"//") + 2)));
        return uris;
    }

    // Reads the cells through the model by row index, in whatever order the model holds its rows
    // at the time.
    std::vector<std::string> ShownCells(GridColumn column) const
    {
        std::vector<std::string> cells;
        for (std::size_t row = 0; row < model.RowCount(); ++row)
            cells.push_back(Narrow(model.CellText(row, column)));
        return cells;
    }

    // The model's rows point at records owned by table, which is declared first and so outlives
    // the model.
    PageTable table;
    GridModel model;
};

using Uris = std::vector<std::string>;

TEST_F(GridOfACrawl, PlainViewHoldsEveryPageInUriOrderWithoutRegardToCase)
{
    // "Cart" sorts among the lower-case paths, not before them as in the table's code-unit order.
    EXPECT_EQ(ShownUris(),
              (Uris{"shop.example/", "shop.example/a.css", "shop.example/b", "shop.example/Cart", "shop.example/gone",
                    "shop.example/odd", "shop.example/oops", "shop.example/silent", "other.example/"}));
    // Nine pages with no toggle, search or view off their defaults give the All pages wording and
    // a plain count.
    EXPECT_EQ(model.InformationLine(), u"All pages of Shop | 9 pages");
    EXPECT_EQ(model.WindowTitle(), u"Corvane - Shop");
}

// a comes before A/ because, once folded, it is a prefix of it. B comes before b because the two
// tie when folded and the tie falls to code-unit order.
TEST(GridRowOrder, UrisEqualButForCaseKeepCodeUnitOrder)
{
    PageTable table;
    for (const char16_t* uri : {u"http://x/b", u"http://x/a", u"http://x/B", u"http://x/A/"}) {
        auto page = std::make_unique<PageRecord>();
        page->uri = uri;
        table.InsertSorted(std::move(page));
    }
    GridModel model(TestTexts(), u"X", false);
    model.Refill(table);
    std::vector<std::u16string> uris;
    for (const PageRecord* row : model.Rows())
        uris.push_back(row->uri);
    EXPECT_EQ(uris, (std::vector<std::u16string>{u"http://x/a", u"http://x/A/", u"http://x/B", u"http://x/b"}));
}

TEST_F(GridOfACrawl, FilterToggles)
{
    struct FilterCase {
        const char* name;
        std::vector<GridToggle> off;
        std::vector<GridToggle> on;
        Uris shown;
    };
    using enum GridToggle;
    // Status 0 counts as below 300 and 600 falls in no class. /silent therefore goes with the
    // first toggle, and /odd alone is left when all four are off.
    const std::vector<FilterCase> cases = {
        {"all four status classes off leave status 600 and more",
         {StatusBelow300, Status3xx, Status4xx, Status5xx},
         {},
         {"shop.example/odd"}},
        {"below 300 off hides unanswered pages too",
         {StatusBelow300},
         {},
         {"shop.example/b", "shop.example/gone", "shop.example/odd", "shop.example/oops"}},
        {"redirects and errors off",
         {Status3xx, Status4xx, Status5xx},
         {},
         {"shop.example/", "shop.example/a.css", "shop.example/Cart", "shop.example/odd", "shop.example/silent",
          "other.example/"}},
        {"internal off", {Internal}, {}, {"other.example/"}},
        {"both sides off", {Internal, External}, {}, {}},
        {"html only, case-sensitive substring",
         {},
         {HtmlOnly},
         {"shop.example/", "shop.example/b", "shop.example/Cart", "shop.example/gone", "other.example/"}},
    };
    // Every toggle starts on except HtmlOnly, which starts off. A fresh model per case keeps
    // earlier toggles out, and swapping it into the fixture lets ShownUris read it.
    for (const FilterCase& c : cases) {
        GridModel fresh(TestTexts(), u"Shop", true);
        for (GridToggle toggle : c.off)
            fresh.Toggle(toggle);
        for (GridToggle toggle : c.on)
            fresh.Toggle(toggle);
        fresh.Refill(table);
        std::swap(model, fresh);
        EXPECT_EQ(ShownUris(), c.shown) << c.name;
    }
}

TEST_F(GridOfACrawl, TheVerdictFilterShowsOneVerdictAndNamesItUntilReset)
{
    // Broken matches the 404, 503 and 600 pages but not the unanswered /silent page.
    model.SetVerdictFilter(LinkVerdict::Broken);
    model.Refill(table);
    EXPECT_EQ(ShownUris(), (Uris{"shop.example/gone", "shop.example/odd", "shop.example/oops"}));
    EXPECT_EQ(model.InformationLine(), u"ht V3 | 3 of 9 pages");  // the verdict column's header and the verdict
    // Reset drops the verdict filter, but the rows change only at the next Refill.
    model.Reset();
    model.Refill(table);
    EXPECT_EQ(ShownUris().size(), 9u);
    EXPECT_EQ(model.InformationLine(), u"All pages of Shop | 9 pages");
}

TEST_F(GridOfACrawl, SearchesIgnoreAsciiCaseAndCombine)
{
    model.SetSearchTexts({u"SHOP.EXAMPLE/C", u"", u"", u""});
    model.Refill(table);
    EXPECT_EQ(ShownUris(), (Uris{"shop.example/Cart"}));
    EXPECT_EQ(model.InformationLine(), u"U SHOP.EXAMPLE/C | 1 of 9 pages");

    // Two searches combine, so a page must match both the URI text and the title text.
    model.SetSearchTexts({u"shop", u"cart", u"", u""});
    model.Refill(table);
    EXPECT_EQ(ShownUris(), (Uris{"shop.example/Cart"}));
    EXPECT_EQ(model.InformationLine(), u"U shop | T cart | 1 of 9 pages");

    model.SetSearchTexts({u"", u"", u"anything", u""});  // no page has a description
    model.Refill(table);
    EXPECT_TRUE(model.Rows().empty());
}

TEST_F(GridOfACrawl, HeaderClicksSortAndFlip)
{
    // A first click on a column other than the sort column sorts ascending, and a second click
    // flips it. Zero sizes show as ? and sort first in ascending order.
    model.ClickHeader(Size);
    EXPECT_EQ(ShownCells(Size), (Uris{"?", "?", "?", "?", "7", "12", "999", "1.000", "5.000"}));
    EXPECT_EQ(model.SortState(), (GridSortState{Size, SortDirection::Ascending}));
    model.ClickHeader(Size);
    EXPECT_EQ(ShownCells(Size), (Uris{"5.000", "1.000", "999", "12", "7", "?", "?", "?", "?"}));
    // Equal sizes keep the order they had: the zero-size pages stay in URI order in both directions.
    EXPECT_EQ(ShownUris().back(), "other.example/");

    // Column 1 starts as the sort column, so its first click sorts descending.
    GridModel fresh(TestTexts(), u"Shop", true);
    fresh.Refill(table);
    fresh.ClickHeader(Uri);
    EXPECT_EQ(fresh.SortState().direction, SortDirection::Descending);
    EXPECT_EQ(Narrow(fresh.Rows().front()->uri), "https://other.example/");
    EXPECT_EQ(Narrow(fresh.Rows().back()->uri), "http://shop.example/");
}

TEST_F(GridOfACrawl, TextColumnsSortWithoutCaseAndNumbersAsNumbers)
{
    // Titles sort with case folded, so Your CART follows Not here. The empty titles sort before
    // all three.
    model.ClickHeader(Title);
    const Uris titles = ShownCells(Title);
    EXPECT_EQ(Uris(titles.end() - 3, titles.end()), (Uris{"Home", "Not here", "Your CART"}));
    model.ClickHeader(Status);
    // Status sorts by number, from the unanswered 0 to 600.
    EXPECT_EQ(ShownCells(Status).front(), "?");  // status 0
    EXPECT_EQ(ShownCells(Status).back(), "600 ()");
    // Two clicks give descending order by links out, so the page with the most outgoing links
    // leads.
    model.ClickHeader(LinksOut);
    model.ClickHeader(LinksOut);
    EXPECT_EQ(ShownUris().front(), "shop.example/");  // it links to four pages
}

// The sort works on packed keys a few units at a time; it must give the order of a plain stable sort that
// compares whole texts with ASCII letters folded, for texts that share long prefixes, differ only in case,
// end early or hold NUL and high code units.
TEST(GridTextSort, MatchesAPlainFoldedComparison)
{
    // A fixed seed gives the same texts, and the same failures, on every run.
    std::mt19937 random(7);
    const std::u16string alphabet{u'a', u'A', u'b', u'B', u'/', u'\0', u'\xFFFF', u'\xE9', u'z'};
    std::vector<PageRecord> pages(3000);
    for (PageRecord& page : pages) {
        page.title = u"https://www.example.com/";  // shared by every text
        const std::size_t length = random() % 12;
        for (std::size_t i = 0; i < length; ++i)
            page.title += alphabet[random() % alphabet.size()];
        if (random() % 5 == 0)
            page.title.resize(random() % page.title.size());  // some end inside the shared part
    }
    auto foldedLess = [](const PageRecord* a, const PageRecord* b) {
        return std::lexicographical_compare(a->title.begin(), a->title.end(), b->title.begin(), b->title.end(),
                                            [](char16_t x, char16_t y) { return AsciiLower(x) < AsciiLower(y); });
    };
    // The descending reference is a stable sort with swapped arguments, so ties keep their
    // original order in both directions instead of reversing.
    for (SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
        std::vector<const PageRecord*> rows;
        for (const PageRecord& page : pages)
            rows.push_back(&page);
        std::vector<const PageRecord*> expected = rows;
        if (direction == SortDirection::Ascending)
            std::stable_sort(expected.begin(), expected.end(), foldedLess);
        else
            std::stable_sort(expected.begin(), expected.end(), [&](auto a, auto b) { return foldedLess(b, a); });
        SortGridRows(rows, GridColumn::Title, direction);
        // Comparing the pointer vectors means equal titles must also keep their original relative
        // order, not just sort among the rest.
        EXPECT_TRUE(rows == expected) << (direction == SortDirection::Ascending ? "ascending" : "descending");
    }
}

// Rows in a table's code-unit order, some listed twice in a row as a links view lists them, reach the
// order of a full sort by URI: mixed case, URIs equal but for case, equal URIs, prefixes, high code units.
TEST(GridUriOrder, FromCodeUnitOrderMatchesTheFullSort)
{
    std::mt19937 random(11);
    const std::u16string alphabet{u'a', u'A', u'b', u'B', u'_', u'`', u'[', u'/', u'\xE9', u'\xFFFF'};
    for (int round = 0; round < 20; ++round) {
        PageTable table;
        const std::size_t upperShare = round % 4;  // from no upper-case URI at all to many
        for (int i = 0; i < 400; ++i) {
            auto page = std::make_unique<PageRecord>();
            page->uri = u"https://x.test/";
            const std::size_t length = random() % 6;
            for (std::size_t k = 0; k < length; ++k) {
                char16_t c = alphabet[random() % alphabet.size()];
                // With upperShare 3 only a remainder of 3 lowers the character, so three draws in
                // four stay as drawn. With 0 every draw is lowered.
                if (random() % 4 >= upperShare)
                    c = AsciiLower(c);
                page->uri += c;
            }
            table.InsertSorted(std::move(page));
        }
        std::vector<const PageRecord*> rows;
        for (const PageRecord& page : table)
            rows.insert(rows.end(), random() % 8 == 0 ? 2 : 1, &page);
        std::vector<const PageRecord*> expected = rows;
        // The full sort by URI is the reference. SortCodeUnitOrderedRowsByUri must reach the same
        // order starting from the table's order.
        SortGridRows(expected, GridColumn::Uri, SortDirection::Ascending);
        SortCodeUnitOrderedRowsByUri(rows);
        EXPECT_TRUE(rows == expected) << "round " << round;
    }
}

TEST_F(GridOfACrawl, BlankColumnChangesNoOrder)
{
    // The blank column has no values, so its clicks change only the sort state. The size order
    // stays, and the second click still flips the direction to descending.
    model.ClickHeader(Size);
    const Uris before = ShownUris();
    model.ClickHeader(Blank);
    EXPECT_EQ(ShownUris(), before);
    model.ClickHeader(Blank);
    EXPECT_EQ(ShownUris(), before);
    EXPECT_EQ(model.SortState(), (GridSortState{Blank, SortDirection::Descending}));
}

TEST_F(GridOfACrawl, ARefillKeepsTheOrderTheHeaderShows)
{
    model.ClickHeader(Size);
    model.ClickHeader(Size);
    // After External is turned off and the rows refilled, they come back in the header's
    // size-descending order without the external page.
    model.Toggle(GridToggle::External);
    model.Refill(table);
    EXPECT_EQ(model.SortState(), (GridSortState{Size, SortDirection::Descending}));
    EXPECT_EQ(ShownCells(Size), (Uris{"5.000", "1.000", "999", "12", "7", "?", "?", "?"}));
    // Equal sizes in URI order, as a header click on the refilled rows would give them.
    EXPECT_EQ(ShownUris().back(), "shop.example/silent");

    // Rows sorted elsewhere take the new state and keep the line.
    std::vector<const PageRecord*> rows = model.Rows();
    std::reverse(rows.begin(), rows.end());
    const std::u16string line = model.InformationLine();
    // AdoptSorted takes the rows in the given order with the new state and leaves the information
    // line as it was.
    model.AdoptSorted(rows, {Size, SortDirection::Ascending});
    EXPECT_EQ(model.Rows(), rows);
    EXPECT_EQ(model.SortState(), (GridSortState{Size, SortDirection::Ascending}));
    EXPECT_EQ(model.InformationLine(), line);
}

TEST_F(GridOfACrawl, TheInformationLineCountsTheRowsAndSaysWhenTogglesHidePages)
{
    using enum GridToggle;
    const struct {
        std::vector<GridToggle> toggled;
        std::u16string_view line;
    } cases[] = {
        {{}, u"All pages of Shop | 9 pages"},
        {{External}, u"Filtered pages of Shop | 8 of 9 pages"},
        {{Internal, External}, u"Filtered pages of Shop | 0 of 9 pages"},
        // HTML only is off as the window opens; turned on it filters, turned back it does not.
        {{HtmlOnly}, u"Filtered pages of Shop | 5 of 9 pages"},
        {{HtmlOnly, HtmlOnly}, u"All pages of Shop | 9 pages"},
    };
    for (const auto& c : cases) {
        GridModel fresh(TestTexts(), u"Shop", true);
        for (GridToggle toggle : c.toggled)
            fresh.Toggle(toggle);
        fresh.Refill(table);
        EXPECT_EQ(fresh.InformationLine(), c.line);
    }

    // A table of one page switches the count to the singular page text.
    PageTable one;
    auto page = std::make_unique<PageRecord>();
    page->uri = u"http://x/";
    one.InsertSorted(std::move(page));
    model.Refill(one);
    EXPECT_EQ(model.InformationLine(), u"All pages of Shop | 1 page");
}

TEST_F(GridOfACrawl, LinksViews)
{
    // The home page (id 0) is linked from Cart (id 2 in code-unit order: "/", "/Cart", "/a.css", ...).
    const PageRecord* home = table.Find(u"http://shop.example/");
    ASSERT_NE(home, nullptr);
    // The view names its page by URI, and the rows are the records whose ids appear in that page's
    // linksOut. Their ids are sorted before the comparison because the model orders rows by URI.
    model.SetLinksView(GridLinksView{LinksDirection::Out, u"http://shop.example/"});
    model.Refill(table);
    std::vector<std::int32_t> ids;
    for (const PageRecord* row : model.Rows())
        ids.push_back(row->id);
    std::vector<std::int32_t> expected;
    for (std::uint32_t id : home->linksOut)
        expected.push_back(static_cast<std::int32_t>(id));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(model.InformationLine(), u"OUT http://shop.example/ | 4 of 9 pages");

    // The filter applies inside a links view.
    model.Toggle(GridToggle::External);
    model.Refill(table);
    for (const PageRecord* row : model.Rows())
        EXPECT_FALSE(row->external);
}

TEST_F(GridOfACrawl, LinksInOfAPageWithoutReferrersIsEmptyButNamed)
{
    const Uris shown = ShownUris();
    const auto gone =
        static_cast<std::size_t>(std::find(shown.begin(), shown.end(), "shop.example/gone") - shown.begin());
    model.SetSearchTexts({u"", u"", u"", u"kw"});
    // The row is valid, so no message comes back, and the links-in view of /gone, which no page
    // links to, is set.
    EXPECT_FALSE(model.ShowLinksOfRow(LinksDirection::In, gone));
    EXPECT_TRUE(model.Filter().search.Empty());  // links in clears the searches
    model.Refill(table);
    EXPECT_TRUE(model.Rows().empty());
    EXPECT_EQ(model.InformationLine(), u"IN http://shop.example/gone | 0 of 9 pages");
}

TEST_F(GridOfACrawl, LinksViewOfAnUnknownUriChangesNothing)
{
    model.SetSearchTexts({u"cart", u"", u"", u""});
    model.Refill(table);
    // The view's URI differs from /Cart only in case and matches no record, so the refill keeps
    // the rows and line the search gave.
    model.SetLinksView(GridLinksView{LinksDirection::In, u"http://shop.example/CART"});  // case matters
    model.Refill(table);
    EXPECT_EQ(ShownUris(), (Uris{"shop.example/Cart"}));
    EXPECT_EQ(model.InformationLine(), u"U cart | 1 of 9 pages");
}

TEST(GridLinksView, IdsListedTwiceOrWithoutRecordAreTakenAsListed)
{
    PageTable table;
    for (const char16_t* uri : {u"http://x/", u"http://x/a", u"http://x/b"}) {
        auto page = std::make_unique<PageRecord>();
        page->uri = uri;
        table.InsertSorted(std::move(page));
    }
    table.NumberRecords();
    // Id 2 is listed twice and 77 is beyond the three records.
    table.Find(u"http://x/")->linksOut = {2, 1, 2, 77};
    const GridRowSet set = BuildGridRows(table, {GridFilter{}, GridLinksView{LinksDirection::Out, u"http://x/"}, {}});
    ASSERT_TRUE(set.viewFound);
    std::vector<std::u16string> uris;
    for (const PageRecord* row : set.rows)
        uris.push_back(row->uri);
    // Both listings of id 2 give a row, rows come out in URI order rather than list order, and id
    // 77 gives no row.
    EXPECT_EQ(uris, (std::vector<std::u16string>{u"http://x/a", u"http://x/b", u"http://x/b"}));
}

TEST_F(GridOfACrawl, LinksCommandsNeedASelection)
{
    model.SetSearchTexts({u"shop", u"", u"", u""});
    // With no row selected, the command returns the no-selection message and leaves the search and
    // views untouched.
    const std::optional<GridMessage> message = model.ShowLinksOfRow(LinksDirection::Out, std::nullopt);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, u"Select a row first");
    EXPECT_EQ(message->caption, u"Links");
    EXPECT_EQ(model.Filter().search.uri, u"shop");
    EXPECT_FALSE(model.LinksView());
    // A row index past the last row also gets the message.
    EXPECT_TRUE(model.ShowLinksOfRow(LinksDirection::Out, model.RowCount()));  // past the last row
}

TEST_F(GridOfACrawl, ResetKeepsDescriptionKeywordsAndHtmlOnly)
{
    model.Toggle(GridToggle::Internal);
    model.Toggle(GridToggle::Status4xx);
    model.Toggle(GridToggle::HtmlOnly);
    model.SetSearchTexts({u"u", u"t", u"d", u"k"});
    model.SetLinksView(GridLinksView{LinksDirection::In, u"http://shop.example/"});
    // Reset turns no toggle back on or off, keeps the description and keywords searches and clears
    // the URI and title searches and the links view. No page has a description, so the count is 0.
    model.Reset();
    EXPECT_TRUE(model.Filter().IsOn(GridToggle::Internal));
    EXPECT_TRUE(model.Filter().IsOn(GridToggle::Status4xx));
    EXPECT_TRUE(model.Filter().IsOn(GridToggle::HtmlOnly));
    EXPECT_EQ(model.Filter().search, (GridSearchTexts{u"", u"", u"d", u"k"}));
    EXPECT_FALSE(model.LinksView());
    model.Refill(table);
    EXPECT_EQ(model.InformationLine(), u"D d | K k | 0 of 9 pages");

    // CloseSearch clears all four searches but leaves the toggles, so HtmlOnly still filters and
    // the line says Filtered.
    model.CloseSearch();
    model.Refill(table);
    EXPECT_TRUE(model.Filter().search.Empty());
    EXPECT_TRUE(model.Filter().IsOn(GridToggle::HtmlOnly));  // close search leaves the toggles
    EXPECT_EQ(model.InformationLine(), u"Filtered pages of Shop | 5 of 9 pages");
}

TEST_F(GridOfACrawl, InformationLineListsCriteriaInFixedOrder)
{
    model.SetLinksView(GridLinksView{LinksDirection::In, u"http://shop.example/"});
    model.SetSearchTexts({u"u", u"t", u"d", u"k"});
    model.Refill(table);
    // The links view comes first, then the URI, title, description and keywords searches, then the
    // count, joined by |.
    EXPECT_EQ(model.InformationLine(), u"IN http://shop.example/ | U u | T t | D d | K k | 0 of 9 pages");
}

TEST_F(GridOfACrawl, RowCommandsWithoutAWindow)
{
    EXPECT_EQ(model.RowUri(0), u"http://shop.example/");
    EXPECT_FALSE(model.RowUri(std::nullopt));
    // RowUri gives nothing for no selection or for an index past the last row.
    EXPECT_FALSE(model.RowUri(model.RowCount()));
    EXPECT_EQ(model.UriToOpen(0), u"http://shop.example/");
    EXPECT_EQ(model.RowIcon(0), 5);

    PageTable odd;
    for (const char16_t* uri : {u"MAILTO:a@b", u"file:///etc/passwd", u"javascript:alert(1)"}) {
        auto page = std::make_unique<PageRecord>();
        page->uri = uri;
        odd.InsertSorted(std::move(page));
    }
    GridModel grid(TestTexts(), u"Odd", false);
    grid.Refill(odd);
    // Folded order puts file before javascript before MAILTO.
    ASSERT_EQ(grid.RowCount(), 3u);
    EXPECT_EQ(grid.RowUri(0), u"file:///etc/passwd");  // copying any URI is harmless
    // UriToOpen refuses the file and javascript URIs but accepts MAILTO in upper case, so its
    // scheme check ignores case.
    EXPECT_FALSE(grid.UriToOpen(0));
    EXPECT_FALSE(grid.UriToOpen(1));
    EXPECT_EQ(grid.UriToOpen(2), u"MAILTO:a@b");
}

TEST_F(GridOfACrawl, RowsBuiltOnAWorkerThreadMatchARefillOnThisOne)
{
    model.Toggle(GridToggle::Status4xx);
    model.SetSearchTexts({u"shop", u"", u"", u""});
    GridRowSet built;
    // Query captures the filter and views as a value, which BuildGridRows reads on the worker
    // together with the table.
    const GridQuery query = model.Query();
    std::thread worker([&] { built = BuildGridRows(table, query); });
    worker.join();
    GridModel other(TestTexts(), u"Shop", true);
    other.Toggle(GridToggle::Status4xx);
    other.SetSearchTexts({u"shop", u"", u"", u""});
    other.Refill(table);
    // Adopt installs the built rows, giving the same rows and line as a Refill on this thread.
    model.Adopt(std::move(built));
    EXPECT_EQ(model.Rows(), other.Rows());
    EXPECT_EQ(model.InformationLine(), other.InformationLine());
}

TEST_F(GridOfACrawl, UriListHoldsTheRowsShownInTheirOrder)
{
    model.Toggle(GridToggle::External);
    model.Toggle(GridToggle::StatusBelow300);
    // With External and below-300 off, /b, /gone, /odd and /oops remain. Sorted by size ascending,
    // /b and /odd at size 0 keep URI order, followed by /oops at 7 and /gone at 12, each line
    // ended by CR LF.
    model.Refill(table);
    model.ClickHeader(Size);
    test::TempFolder folder;
    ASSERT_TRUE(SaveUriList(folder / "urilist.txt", model.Rows()));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(folder / "urilist.txt", bytes));
    EXPECT_EQ(bytes,
              "http://shop.example/b\r\nhttp://shop.example/odd\r\n"
              "http://shop.example/oops\r\nhttp://shop.example/gone\r\n");
}

TEST(GridColumnWidths, StoredWidthsAboveFiftyReplaceTheDefaults)
{
    // C1 to C20 map to indices 0 to 19. A width is taken only when above 50, so 0 and -300 fall
    // back to the defaults, and C21 names no column.
    const ProfileFile config =
        ProfileFile::FromText(u"[GRID]\r\nC1=50\r\nC2=51\r\nC3=0\r\nC4=-300\r\nC19=700\r\nC20=800\r\nC21=900\r\n");
    const GridColumnWidths widths = ReadGridColumnWidths(config, 40);
    // With 40 passed in, the first column's default is 240 and the others' is 80.
    EXPECT_EQ(widths[0], 240);  // 50 is ignored
    EXPECT_EQ(widths[1], 51);
    EXPECT_EQ(widths[2], 80);
    EXPECT_EQ(widths[3], 80);
    EXPECT_EQ(widths[18], 700);
    EXPECT_EQ(widths[19], 800);  // the verdict column, after the original ones
    EXPECT_EQ(widths[20], 80);   // the blank column has no key

    test::TempFolder folder;
    GridColumnWidths stored = widths;
    stored[0] = 333;
    // Writing and reading back gives the same widths, including 333 for the first column, and no
    // C21 key is written.
    ASSERT_TRUE(WriteGridColumnWidths(folder / "config.ini", stored));
    ProfileFile reread;
    ASSERT_TRUE(reread.Load(folder / "config.ini"));
    EXPECT_EQ(ReadGridColumnWidths(reread, 40), stored);
    EXPECT_FALSE(reread.HasKey(u"GRID", u"C21"));
}

}  // namespace
}  // namespace corvane
