#include "engine/LinkIntegration.h"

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

    WebsiteSettings settings;
    PageTable table;
};

TEST_F(LinkIntegration, NewTargetsBecomeRecordsOfTheRightKind)
{
    std::size_t created = 0;
    IntegrateLinks(table,
                   {u"http://site/a.html#part", u"http://other/x", u"mailto:me@site", u"javascript:void(0)",
                    u"http://site/q?"},
                   u"http://site/", 1, settings, [&](PageRecord&) { ++created; });
    EXPECT_EQ(created, 4u);
    EXPECT_EQ(table.size(), 5u);

    const PageRecord& internal = At(u"http://site/a.html");
    EXPECT_FALSE(internal.external);
    EXPECT_FALSE(internal.checked);
    EXPECT_EQ(internal.depth, 1);
    EXPECT_EQ(internal.anchors, (TextList{u"#part||LF||http://site/"}));
    EXPECT_EQ(internal.referrerUris, (TextList{u"http://site/"}));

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
    IntegrateLinks(table, {u"http://other/x#frag", u"ftp://files/y"}, u"http://site/", 1, settings);
    EXPECT_FALSE(At(u"http://other/x").checked);
    EXPECT_TRUE(At(u"http://other/x").anchors.empty());  // no anchor entry on a new external record
    EXPECT_TRUE(At(u"ftp://files/y").checked);
}

TEST_F(LinkIntegration, KnownTargetsGetOneReferrerAndAnchorPerPageAndTheSmallestDepth)
{
    IntegrateLinks(table, {u"http://other/x"}, u"http://site/deep", 3, settings);
    IntegrateLinks(table, {u"http://other/x#f", u"http://other/x#f"}, u"http://site/", 1, settings);
    IntegrateLinks(table, {u"http://other/x#f"}, u"http://site/", 1, settings);
    const PageRecord& target = At(u"http://other/x");
    EXPECT_EQ(target.depth, 1);
    EXPECT_EQ(target.referrerUris, (TextList{u"http://site/deep", u"http://site/"}));
    EXPECT_EQ(target.anchors, (TextList{u"#f||LF||http://site/"}));  // existing external records do get anchors

    IntegrateLinks(table, {u"http://site/#top"}, u"http://site/", 1, settings);
    EXPECT_EQ(At(u"http://site/").referrerUris, (TextList{u"http://site/"}));
    EXPECT_EQ(At(u"http://site/").anchors, (TextList{u"#top||LF||http://site/"}));
}

TEST_F(LinkIntegration, LinksBeyondTheDepthLimitChangeNothing)
{
    settings.MAXDEPTH = 2;
    EXPECT_FALSE(IntegrateLinks(table, {u"http://site/new", u"http://site/"}, u"http://site/x", 3, settings));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(At(u"http://site/").referrerUris.empty());
    EXPECT_TRUE(IntegrateLinks(table, {u"http://site/new"}, u"http://site/x", 2, settings));
    EXPECT_EQ(table.size(), 2u);
}

}  // namespace
}  // namespace corvane
