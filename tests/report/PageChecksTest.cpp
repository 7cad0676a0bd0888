/*
 * Checks which pages ListPages gives for each page check, and in what order. Each CheckCase builds
 * its table with MakeTable and compares the URIs of every check it names with an expected list,
 * under default settings or those from WithLimits or WithHomePageNames. The cases fall into three
 * suites: status ranges, checks of single HTML pages with a body, and duplicate checks. Two
 * further tests cover missing anchors, first on hand-written analysed entries, then from raw crawl
 * entries through AnalysePageTable.
 */
#include "PageChecksSupport.h"

#include "report/Analysis.h"
#include "report/PageChecks.h"

#include <gtest/gtest.h>

#include <utility>

namespace corvane {
namespace {

// Only the three length limits are set. The cases show the limits as strict maxima: with 5, a
// five-unit title passes and a six-unit one is listed.
WebsiteSettings WithLimits(std::int32_t maxTitle, std::int32_t maxDesc, std::int32_t maxKeywords)
{
    WebsiteSettings settings;
    settings.MAXTITLE = maxTitle;
    settings.MAXDESC = maxDesc;
    settings.MAXKEYWORDS = maxKeywords;
    return settings;
}

// The list replaces the home page names instead of adding to them, so in the case that uses it,
// index.html no longer makes /e/ a twin.
WebsiteSettings WithHomePageNames(std::vector<std::u16string> names)
{
    WebsiteSettings settings;
    settings.HPNAMES = std::move(names);
    return settings;
}

struct CheckCase {
    std::string name;
    std::vector<PageSpec> pages;
    // Each check is paired with the URIs it must list, in order; checks not named here are not
    // tested for the case.
    std::vector<std::pair<PageCheck, std::vector<std::string>>> listed;
    WebsiteSettings settings = WebsiteSettings();
};

// Lets gtest print a failing parameter as its name.
void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

class PageChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(PageChecks, ListThePagesInReportOrder)
{
    const CheckCase& c = GetParam();
    const PageTable table = MakeTable(c.pages);
    for (const auto& [check, expected] : c.listed) {
        // One test runs several checks, so a failure names the check by number.
        SCOPED_TRACE("check " + std::to_string(static_cast<int>(check)));
        EXPECT_EQ(Uris(ListPages(check, table, c.settings)), expected);
    }
}

// Expected ranges: redirects 300 to 399, client errors 400 to 499, server errors 500 to 599. A 404
// goes to BrokenLinks, even as an image, and not to ClientErrors; 0, 200 and 600 fall in no list.
const std::vector<CheckCase> kStatusCases = {
    {.name = "StatusCodeRanges",
     .pages = {{.uri = u"http://s/0", .statusCode = 0},
               {.uri = u"http://s/200", .statusCode = 200},
               {.uri = u"http://s/300", .statusCode = 300},
               {.uri = u"http://s/301", .statusCode = 301},
               {.uri = u"http://s/399", .statusCode = 399},
               {.uri = u"http://s/400", .statusCode = 400},
               {.uri = u"http://s/404", .contentType = u"image/png", .statusCode = 404},
               {.uri = u"http://s/499", .statusCode = 499},
               {.uri = u"http://s/500", .statusCode = 500},
               {.uri = u"http://s/599", .statusCode = 599},
               {.uri = u"http://s/600", .statusCode = 600}},
     .listed = {{PageCheck::BrokenLinks, {"http://s/404"}},
                {PageCheck::Redirects, {"http://s/300", "http://s/301", "http://s/399"}},
                {PageCheck::ClientErrors, {"http://s/400", "http://s/499"}},
                {PageCheck::ServerErrors, {"http://s/500", "http://s/599"}}}},
};
// Case names become test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Status, PageChecks, testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return info.param.name; });

// Checks of single pages that list HTML pages with a body, once per md5.
const std::vector<CheckCase> kBodyCases = {
    {.name = "MissingTitlesAndDescriptions",
     .pages = {{.uri = u"http://s/a", .md5 = u"m1"},
               {.uri = u"http://s/b", .md5 = u"m1"},  // the same body again
               {.uri = u"http://s/c"},                // no body read
               {.uri = u"http://s/d", .md5 = u"m2", .contentType = u"image/png"},
               {.uri = u"http://s/e", .md5 = u"m3", .contentType = u"application/xhtml+xml"},
               {.uri = u"http://s/f",
                .md5 = u"m4",
                .title = u"T",
                .description = u"D",
                .contentType = u"text/html; charset=utf-8"},
               // An md5 that an unlisted page had is still free.
               {.uri = u"http://s/g", .md5 = u"m4", .contentType = u"text/html; charset=utf-8"}},
     .listed = {{PageCheck::MissingTitles, {"http://s/a", "http://s/g"}},
                {PageCheck::MissingDescriptions, {"http://s/a", "http://s/g"}}}},
    {.name = "ThreeEqualBodies",
     .pages = {{.uri = u"http://s/a", .md5 = u"m1"},
               {.uri = u"http://s/b", .md5 = u"m1"},
               {.uri = u"http://s/c", .md5 = u"m1"}},
     .listed = {{PageCheck::MissingTitles, {"http://s/a"}},
                {PageCheck::DuplicateContent, {"http://s/a", "http://s/b", "http://s/c"}}}},
    {.name = "MetaRedirects",
     .pages = {{.uri = u"http://s/a", .md5 = u"m1", .metaRefresh = u"0; url=/b"},
               {.uri = u"http://s/b", .md5 = u"m1", .metaRefresh = u"0; url=/b"},
               {.uri = u"http://s/c", .md5 = u"m2"},
               {.uri = u"http://s/d", .metaRefresh = u"5"}},
     .listed = {{PageCheck::MetaRedirects, {"http://s/a"}}}},
    {.name = "Charsets",
     .pages =
         {{.uri = u"http://s/none", .md5 = u"m1"},
          {.uri = u"http://s/header-only", .md5 = u"m2", .contentType = u"text/html; charset=utf-8"},
          {.uri = u"http://s/meta-only", .md5 = u"m3", .charset = u"utf-8"},
          {.uri = u"http://s/same", .md5 = u"m4", .contentType = u"text/html; charset=utf-8", .charset = u"utf-8"},
          {.uri = u"http://s/part", .md5 = u"m5", .contentType = u"text/html; charset=utf-8", .charset = u"utf"},
          {.uri = u"http://s/other",
           .md5 = u"m6",
           .contentType = u"text/html; charset=utf-8",
           .charset = u"iso-8859-1"},
          {.uri = u"http://s/upper", .md5 = u"m7", .contentType = u"text/html; charset=utf-8", .charset = u"UTF-8"},
          {.uri = u"http://s/upper-again",
           .md5 = u"m7",
           .contentType = u"text/html; charset=utf-8",
           .charset = u"UTF-8"}},
     .listed = {{PageCheck::MissingCharsets, {"http://s/none"}},
                {PageCheck::CharsetConflicts, {"http://s/other", "http://s/upper"}}}},
    {.name = "LengthLimitsAreStrictInCodeUnits",
     .pages = {{.uri = u"http://s/at", .md5 = u"m1", .title = u"12345", .description = u"123", .keywords = u""},
               {.uri = u"http://s/over", .md5 = u"m2", .title = u"123456", .description = u"1234", .keywords = u"k"},
               // Three characters outside the BMP are six code units.
               {.uri = u"http://s/wide", .md5 = u"m3", .title = u"\U0001F600\U0001F600\U0001F600"},
               {.uri = u"http://s/no-body", .title = u"123456789"}},
     .listed = {{PageCheck::LongTitles, {"http://s/over", "http://s/wide"}},
                {PageCheck::LongDescriptions, {"http://s/over"}},
                {PageCheck::LongKeywords, {"http://s/over"}}},
     .settings = WithLimits(5, 3, 0)},
};
// In the body cases a page counts only with a non-empty md5 and a text/html content type, with or
// without parameters. A later page with an already listed md5 is skipped: /b after /a,
// /upper-again after /upper. /d's refresh without a body is not listed. "utf" beside a header of
// utf-8 is no conflict, but "UTF-8" is. Lengths count UTF-16 code units, so three emoji are six,
// over 5. Keywords "k" exceed a limit of 0, while an empty value does not.
INSTANTIATE_TEST_SUITE_P(Body, PageChecks, testing::ValuesIn(kBodyCases),
                         [](const auto& info) { return info.param.name; });

// These expectations follow the rules of the literal oracle. A shared md5 makes two pages
// duplicate content only, never duplicate titles or descriptions. A folder and its home page still
// pair as titles but not as descriptions or content; /e/?from=menu is cut to /e/ and so is the
// twin of /e/index.html. Query variants of one address never pair.
const std::vector<CheckCase> kDuplicateCases = {
    {.name = "SameBodyUnderTwoUrisIsDuplicateContentOnly",
     .pages = {{.uri = u"http://s/a", .md5 = u"m1", .title = u"T", .description = u"D"},
               {.uri = u"http://s/b", .md5 = u"m1", .title = u"T", .description = u"D"}},
     .listed = {{PageCheck::DuplicateTitles, {}},
                {PageCheck::DuplicateDescriptions, {}},
                {PageCheck::DuplicateContent, {"http://s/a", "http://s/b"}}}},
    {.name = "FolderAndItsHomePage",
     .pages = {{.uri = u"http://s/d/", .md5 = u"m1", .title = u"T", .description = u"D"},
               {.uri = u"http://s/d/index.html", .md5 = u"m2", .title = u"T", .description = u"D"},
               {.uri = u"http://s/e/?from=menu", .md5 = u"m3"},
               {.uri = u"http://s/e/index.html", .md5 = u"m3"}},
     .listed = {{PageCheck::DuplicateTitles, {"http://s/d/", "http://s/d/index.html"}},
                {PageCheck::DuplicateDescriptions, {}},
                {PageCheck::DuplicateContent, {}}}},
    {.name = "HomePageNamesComeFromTheSettings",
     .pages = {{.uri = u"http://s/d/", .md5 = u"m1", .description = u"D"},
               {.uri = u"http://s/d/main.html", .md5 = u"m2", .description = u"D"},
               {.uri = u"http://s/e/", .md5 = u"m3", .description = u"E"},
               {.uri = u"http://s/e/index.html", .md5 = u"m4", .description = u"E"}},
     .listed = {{PageCheck::DuplicateDescriptions, {"http://s/e/", "http://s/e/index.html"}}},
     .settings = WithHomePageNames({u"main.html"})},
    {.name = "QueryStringVariantsNeverPair",
     .pages = {{.uri = u"http://s/p?a", .md5 = u"m1", .title = u"T"},
               {.uri = u"http://s/p?b", .md5 = u"m2", .title = u"T"},
               {.uri = u"http://s/q", .md5 = u"m3"},
               {.uri = u"http://s/q?b", .md5 = u"m3"}},
     .listed = {{PageCheck::DuplicateTitles, {}}, {PageCheck::DuplicateContent, {}}}},
    {.name = "EmptyValuesNeverPair",
     .pages = {{.uri = u"http://s/a", .md5 = u"m1"},
               {.uri = u"http://s/b", .md5 = u"m2"},
               {.uri = u"http://s/c", .title = u"T"},
               {.uri = u"http://s/d", .title = u"U"}},
     .listed = {{PageCheck::DuplicateTitles, {}},
                {PageCheck::DuplicateDescriptions, {}},
                {PageCheck::DuplicateContent, {}}}},
    // The walk lists the pages of the first row's pairs before the next row starts.
    {.name = "ListedInTheOrderOfPairs",
     .pages = {{.uri = u"http://s/a", .md5 = u"m1", .title = u"T"},
               {.uri = u"http://s/b", .md5 = u"m2", .title = u"U"},
               {.uri = u"http://s/c", .md5 = u"m3", .title = u"U"},
               {.uri = u"http://s/d", .md5 = u"m4", .title = u"T"}},
     .listed = {{PageCheck::DuplicateTitles, {"http://s/a", "http://s/d", "http://s/b", "http://s/c"}}}},
    // /b shares /a's body, so it never pairs with /a and is not listed beside /c either; an empty
    // md5 is a key like any other.
    {.name = "TitlesListedOncePerMd5",
     .pages = {{.uri = u"http://s/a", .md5 = u"m1", .title = u"T"},
               {.uri = u"http://s/b", .md5 = u"m1", .title = u"T"},
               {.uri = u"http://s/c", .md5 = u"m2", .title = u"T"},
               {.uri = u"http://s/x", .title = u"U"},
               {.uri = u"http://s/y", .title = u"U"},
               {.uri = u"http://s/z", .md5 = u"m3", .title = u"U"}},
     .listed = {{PageCheck::DuplicateTitles, {"http://s/a", "http://s/c", "http://s/x", "http://s/z"}}}},
    {.name = "CanonicalLinks",
     .pages = {{.uri = u"http://s/a", .md5 = u"m1", .canonical = u"/a"},
               {.uri = u"http://s/b", .md5 = u"m1", .canonical = u"/a"},
               {.uri = u"http://s/c", .md5 = u"m2", .canonical = u"/c"},
               {.uri = u"http://s/d", .md5 = u"m2"},
               {.uri = u"http://s/e", .md5 = u"m3"},
               {.uri = u"http://s/f", .md5 = u"m3"}},
     .listed = {{PageCheck::DuplicateContent, {"http://s/c", "http://s/d", "http://s/e", "http://s/f"}}}},
    // Only the earlier page of a pair must be HTML.
    {.name = "ContentTypeOfTheEarlierPage",
     .pages = {{.uri = u"http://s/a", .md5 = u"m1"},
               {.uri = u"http://s/b", .md5 = u"m1", .contentType = u"image/png"},
               {.uri = u"http://s/c", .md5 = u"m2", .contentType = u"text/css"},
               {.uri = u"http://s/d", .md5 = u"m2", .contentType = u"text/html; charset=utf-8"},
               {.uri = u"http://s/e", .md5 = u"m2", .contentType = u"image/gif"}},
     .listed = {{PageCheck::DuplicateContent, {"http://s/a", "http://s/b", "http://s/d", "http://s/e"}}}},
};
// In the later cases the list follows the rows of pairs: /a and /d pair first, then /b and /c. /x
// and /y both have an empty md5, so /y is skipped as a repeat key. /a and /b share canonical /a
// and are not listed, while /c and /d pair because /d has none. Only the earlier page's type
// counts: /a (HTML) pairs with an image, /c (CSS) lists nothing, but /d pairs with /e.
INSTANTIATE_TEST_SUITE_P(Duplicates, PageChecks, testing::ValuesIn(kDuplicateCases),
                         [](const auto& info) { return info.param.name; });

TEST(MissingAnchors, EntriesAreSortedAndSplitAtTheFirstSeparator)
{
    PageTable table = MakeTable({{.uri = u"http://s/a"}, {.uri = u"http://s/b"}});
    PageRecord& a = *table.Find(u"http://s/a");
    PageRecord& b = *table.Find(u"http://s/b");
    // Empty entries and entries without the separator are skipped, leaving six. The referrer is
    // the number after the first separator: "-1" gives -1, " +7 and more" gives 7, "x" and "" give
    // 0, and "0||LF||5" gives 0.
    a.anchors = {u"#z||LF||1", u"", u"#a||LF||-1", u"#m||LF|| +7 and more", u"no separator", u"#B||LF||x"};
    b.anchors = {u"#x||LF||0||LF||5", u"#||LF||"};

    // Collecting neither sorts the result nor touches the entries, so the first item is still #z.
    const std::vector<MissingAnchor> unsorted = CollectMissingAnchors(table);
    ASSERT_EQ(unsorted.size(), 6u);
    EXPECT_EQ(unsorted[0].fragment, u"#z");
    EXPECT_EQ(a.anchors.front(), u"#z||LF||1");

    // Listing sorts each page's entries in place by code unit, so "" < "#B" < "#a" and "no
    // separator" goes last. It then lists them per page in table order.
    const std::vector<MissingAnchor> listed = ListMissingAnchors(table);
    EXPECT_EQ(a.anchors,
              (TextList{u"", u"#B||LF||x", u"#a||LF||-1", u"#m||LF|| +7 and more", u"#z||LF||1", u"no separator"}));
    struct Expected {
        const PageRecord* page;
        std::u16string fragment;
        std::int64_t referrerId;
    };
    const std::vector<Expected> expected = {{&a, u"#B", 0}, {&a, u"#a", -1}, {&a, u"#m", 7},
                                            {&a, u"#z", 1}, {&b, u"#x", 0},  {&b, u"#", 0}};
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listed[i].page, expected[i].page);
        EXPECT_EQ(listed[i].fragment, expected[i].fragment);
        EXPECT_EQ(listed[i].referrerId, expected[i].referrerId);
    }
    // The fragments are views into the records' entries.
    EXPECT_EQ(listed[0].fragment.data(), a.anchors[1].data());
}

// From the crawl's anchor entries through the analysis to the listing: a page that answered 404
// lacks nothing, a style sheet is searched like a page.
TEST(MissingAnchors, AfterAnalysis)
{
    PageTable table = MakeTable({{.uri = u"http://s/"},
                                 {.uri = u"http://s/a"},
                                 {.uri = u"http://s/b"},
                                 {.uri = u"http://s/gone", .statusCode = 404},
                                 {.uri = u"http://s/style.css", .contentType = u"text/css"},
                                 {.uri = u"http://s/target"}});
    PageRecord& target = *table.Find(u"http://s/target");
    // An anchor whose attribute has spaces around '=' and single quotes is still expected to be
    // found.
    target.body = AnchorTargets::FromBody(u"<p>\n<a name = 'intro'>Intro</a>");
    // Referrers are URIs before analysis. Afterwards they are expected as ids, found entries as
    // empty strings, and a referrer outside the table as -1.
    target.anchors = {u"#intro||LF||http://s/", u"#intro||LF||http://s/a", u"#intro||LF||http://s/b",
                      u"#Intro||LF||http://s/b", u"#gone||LF||http://elsewhere/"};
    // Entries on a page that answered 404 are removed outright, not blanked.
    table.Find(u"http://s/gone")->anchors = {u"#x||LF||http://s/b"};
    PageRecord& style = *table.Find(u"http://s/style.css");
    // The body holds #intro only as a selector, and the entry is still expected as missing, with
    // referrer / as id 0.
    style.body = AnchorTargets::FromBody(u"#intro { color: red }");
    style.anchors = {u"#intro||LF||http://s/"};

    AnalysePageTable(table, u"-");
    const std::vector<MissingAnchor> listed = ListMissingAnchors(table);

    // Only #Intro, which differs in case, and #gone stay, with /b as id 2.
    EXPECT_EQ(target.anchors, (TextList{u"", u"", u"", u"#Intro||LF||2", u"#gone||LF||-1"}));
    EXPECT_TRUE(table.Find(u"http://s/gone")->anchors.empty());
    ASSERT_EQ(listed.size(), 3u);
    // style.css sorts before target, so its entry comes first.
    EXPECT_EQ(listed[0].page, &style);
    EXPECT_EQ(listed[0].referrerId, 0);
    EXPECT_EQ(listed[1].fragment, u"#Intro");
    EXPECT_EQ(listed[1].referrerId, 2);
    EXPECT_EQ(listed[2].referrerId, -1);
}

}  // namespace
}  // namespace corvane
