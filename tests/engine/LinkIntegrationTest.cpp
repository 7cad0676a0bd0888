#include "engine/LinkIntegration.h"

#include "text/Utf16Text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

class LinkIntegration : public ::testing::Test {
protected:
    LinkIntegration()
    {
        settings.URI = u"http://site/";
        auto start = std::make_unique<PageRecord>();
        start->uri = settings.URI;
        start->checked = true;
        table.InsertSorted(std::move(start));
    }

    PageRecord& At(std::u16string_view uri)
    {
        PageRecord* record = table.Find(uri);
        EXPECT_NE(record, nullptr) << std::string(uri.begin(), uri.end());
        return *record;
    }

    // The linking page's record, made when the table does not hold it yet.
    const PageRecord& Page(std::u16string uri)
    {
        if (PageRecord* record = table.Find(uri))
            return *record;
        auto record = std::make_unique<PageRecord>();
        record->uri = std::move(uri);
        record->checked = true;
        return table.InsertSorted(std::move(record));
    }

    std::vector<std::u16string> ReferrerUris(std::u16string_view uri)
    {
        std::vector<std::u16string> uris;
        for (const PageRecord* referrer : At(uri).referrers)
            uris.push_back(referrer->uri);
        return uris;
    }

    WebsiteSettings settings;
    PageTable table;
};

TEST_F(LinkIntegration, NewTargetsBecomeRecordsOfTheRightKind)
{
    std::size_t created = 0;
    IntegrateLinks(table,
                   {u"http://site/a.html#part", u"http://other/x", u"mailto:me@site", u"javascript:void(0)",
                    u"http://site/q?"},
                   Page(u"http://site/"), 1, settings, [&](PageRecord&) { ++created; });
    EXPECT_EQ(created, 4u);
    EXPECT_EQ(table.size(), 5u);

    const PageRecord& internal = At(u"http://site/a.html");
    EXPECT_FALSE(internal.external);
    EXPECT_FALSE(internal.checked);
    EXPECT_EQ(internal.depth, 1);
    EXPECT_EQ(internal.anchors, (TextList{u"#part||LF||http://site/"}));
    EXPECT_EQ(ReferrerUris(u"http://site/a.html"), (TextList{u"http://site/"}));

    const PageRecord& external = At(u"http://other/x");
    EXPECT_TRUE(external.external);
    EXPECT_TRUE(external.checked);  // SKIPEXTERNAL is on by default
    EXPECT_EQ(external.statusCode, 0);

    EXPECT_TRUE(At(u"mailto:me@site").checked);
    EXPECT_TRUE(At(u"mailto:me@site").external);
    EXPECT_FALSE(At(u"http://site/q").checked);  // a lone "?" is cut
}

TEST_F(LinkIntegration, ExternalTargetsAreFetchedWhenNotSkipped)
{
    settings.SKIPEXTERNAL = false;
    IntegrateLinks(table, {u"http://other/x#frag", u"ftp://files/y"}, Page(u"http://site/"), 1, settings);
    EXPECT_FALSE(At(u"http://other/x").checked);
    EXPECT_TRUE(At(u"http://other/x").anchors.empty());  // no anchor entry on a new external record
    EXPECT_TRUE(At(u"ftp://files/y").checked);
}

TEST_F(LinkIntegration, KnownTargetsGetOneReferrerAndAnchorPerPageAndTheSmallestDepth)
{
    IntegrateLinks(table, {u"http://other/x"}, Page(u"http://site/deep"), 3, settings);
    IntegrateLinks(table, {u"http://other/x#f", u"http://other/x#f"}, Page(u"http://site/"), 1, settings);
    IntegrateLinks(table, {u"http://other/x#f"}, Page(u"http://site/"), 1, settings);
    const PageRecord& target = At(u"http://other/x");
    EXPECT_EQ(target.depth, 1);
    EXPECT_EQ(ReferrerUris(u"http://other/x"), (TextList{u"http://site/deep", u"http://site/"}));
    EXPECT_EQ(target.anchors, (TextList{u"#f||LF||http://site/"}));  // existing external records do get anchors

    IntegrateLinks(table, {u"http://site/#top"}, Page(u"http://site/"), 1, settings);
    EXPECT_EQ(ReferrerUris(u"http://site/"), (TextList{u"http://site/"}));
    EXPECT_EQ(At(u"http://site/").anchors, (TextList{u"#top||LF||http://site/"}));
}

TEST_F(LinkIntegration, APageLinkedFromManyPagesKeepsEachReferrerOnce)
{
    // Long enough for the look-up set; every page links twice, in two separate merges.
    std::vector<const PageRecord*> pages;
    for (int i = 0; i < 600; ++i)
        pages.push_back(&Page(u"http://site/p" + std::u16string(1, char16_t(u'A' + i % 26)) + ToText(i)));
    for (int round = 0; round < 2; ++round) {
        for (const PageRecord* page : pages)
            IntegrateLinks(table, {u"http://site/#top", u"http://site/#top"}, *page, 1, settings);
    }
    ASSERT_EQ(At(u"http://site/").referrers, pages);
    EXPECT_EQ(At(u"http://site/").anchors.size(), pages.size());
}

TEST_F(LinkIntegration, LinksBeyondTheDepthLimitChangeNothing)
{
    settings.MAXDEPTH = 2;
    const PageRecord& linking = Page(u"http://site/x");
    EXPECT_FALSE(IntegrateLinks(table, {u"http://site/new", u"http://site/"}, linking, 3, settings));
    EXPECT_EQ(table.size(), 2u);
    EXPECT_TRUE(At(u"http://site/").referrers.empty());
    EXPECT_TRUE(IntegrateLinks(table, {u"http://site/new"}, linking, 2, settings));
    EXPECT_EQ(table.size(), 3u);
}

}  // namespace
}  // namespace corvane
