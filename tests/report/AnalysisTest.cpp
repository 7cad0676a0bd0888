#include "report/Analysis.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

PageRecord& Add(PageTable& table, std::u16string uri, std::u16string contentType = u"text/html")
{
    auto record = std::make_unique<PageRecord>();
    record->uri = std::move(uri);
    record->contentType = std::move(contentType);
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

}  // namespace
}  // namespace corvane
