#include "report/Analysis.h"

#include "text/Utf16Text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

PageRecord& Add(PageTable& table, std::u16string uri, std::u16string contentType = u"text/html",
                std::int32_t statusCode = 200)
{
    auto record = std::make_unique<PageRecord>();
    record->uri = std::move(uri);
    record->contentType = std::move(contentType);
    record->statusCode = statusCode;
    record->checked = true;
    return table.InsertSorted(std::move(record));
}

TEST(Analysis, NumbersRecordsAndTurnsLinkListsIntoIds)
{
    PageTable table;
    PageRecord& home = Add(table, u"http://s/");
    PageRecord& a = Add(table, u"http://s/a");
    PageRecord& image = Add(table, u"http://s/i.png", u"");
    // As the crawl keeps them: links whose record was known as that record, the others as text.
    home.outLinks.Add(nullptr, u"http://s/a#x");
    home.outLinks.Add(&a);
    home.outLinks.Add(&image);
    home.outLinks.Add(nullptr, u"javascript:void(0)");
    home.outLinks.Add(nullptr, u"http://s/?");
    a.referrers = {&home};
    image.referrers = {&home, &a};

    AnalysePageTable(table, u"-");

    EXPECT_EQ(home.id, 0);
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(image.id, 2);
    // Links with a fragment or a lone "?" count for the page they point to.
    EXPECT_EQ(home.linksOut, (IdList{1, 2, 0}));
    EXPECT_EQ(a.linksIn, (IdList{0}));
    EXPECT_EQ(image.linksIn, (IdList{0, 1}));
    EXPECT_EQ(image.contentType, u"-");
    EXPECT_TRUE(home.outLinks.empty());
    EXPECT_TRUE(a.referrers.empty());
}

TEST(Analysis, AnchorsAreCheckedAgainstTheTargetsBody)
{
    PageTable table;
    PageRecord& home = Add(table, u"http://s/");
    PageRecord& page = Add(table, u"http://s/p");
    PageRecord& style = Add(table, u"http://s/s.css", u"text/css");
    PageRecord& image = Add(table, u"http://s/i.png", u"image/png");
    page.body = AnchorTargets::FromBody(u"<h1 id='found'>x</h1>");
    page.anchors = {u"#found||LF||http://s/", u"#lost||LF||http://s/", u"#lost||LF||http://elsewhere/", u"odd entry"};
    image.anchors = {u"#x||LF||http://s/"};
    style.body = AnchorTargets::FromBody(u"a{}");
    home.body = AnchorTargets::FromBody(u"<p>");

    AnalysePageTable(table, u"-");

    EXPECT_EQ(page.anchors, (TextList{u"", u"#lost||LF||0", u"#lost||LF||-1", u"odd entry"}));
    EXPECT_TRUE(image.anchors.empty());  // neither HTML nor CSS: not checked, emptied
    EXPECT_TRUE(style.anchors.empty());
    EXPECT_TRUE(page.body.Empty());
}

// A page that is broken, external (never read), never fetched or a redirect to such a page lacks no
// anchor; a redirect's fragments are checked on the page its chain ends at, wherever it stands in the table.
TEST(Analysis, AnchorsAreCheckedOnlyOnPagesThatAnsweredWithABody)
{
    PageTable table;
    PageRecord& home = Add(table, u"http://s/");
    PageRecord& missing = Add(table, u"http://s/404", u"text/html", 404);
    PageRecord& unfetched = Add(table, u"http://s/budget", u"", 0);
    PageRecord& external = Add(table, u"http://x/", u"text/html");
    external.external = true;
    PageRecord& target = Add(table, u"http://s/new");
    target.body = AnchorTargets::FromBody(u"<h2 id=there>");
    PageRecord& old = Add(table, u"http://s/old", u"text/html", 301);
    PageRecord& older = Add(table, u"http://s/older", u"text/html", 302);
    PageRecord& toBroken = Add(table, u"http://s/to-404", u"text/html", 301);
    PageRecord& loopA = Add(table, u"http://s/loop-a", u"text/html", 302);
    PageRecord& loopB = Add(table, u"http://s/loop-b", u"text/html", 302);
    older.outLinks.Add(&old);
    old.outLinks.Add(nullptr, u"http://s/new#kept");  // known only as text when the redirect was collected
    toBroken.outLinks.Add(&missing);
    loopA.outLinks.Add(&loopB);
    loopB.outLinks.Add(&loopA);
    const TextList requests = {u"#there||LF||http://s/", u"#gone||LF||http://s/"};
    for (PageRecord* record : {&missing, &unfetched, &external, &old, &older, &toBroken, &loopA})
        record->anchors = requests;

    AnalysePageTable(table, u"-");

    const TextList checked = {u"", u"#gone||LF||0"};
    EXPECT_EQ(old.anchors, checked);
    EXPECT_EQ(older.anchors, checked);
    for (PageRecord* record : {&missing, &unfetched, &external, &toBroken, &loopA})
        EXPECT_TRUE(record->anchors.empty()) << ToUtf8(record->uri);
    EXPECT_TRUE(home.anchors.empty());
}

}  // namespace
}  // namespace corvane
