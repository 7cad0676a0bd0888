/*
 * Tests IntegrateLinks, which merges a page's link strings into a PageTable. It creates records
 * for new targets, adds referrers and anchors to known ones, and can report each link as a record
 * or as plain text. The fixture's table starts with a checked record for the site's URI. Page
 * finds or creates a linking record, At looks one up, and ReferrerUris lists a record's referrers
 * by URI. The tests check the kind and state of new records, the callback made per new record, the
 * order of OutLinks, the depth limit, one referrer and anchor per linking page, and that merging
 * link by link builds the same table as merging a page's links at once.
 */
#include "engine/LinkIntegration.h"

#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <random>

namespace corvane {
namespace {

class LinkIntegration : public ::testing::Test {
protected:
    LinkIntegration()
    {
        settings.URI = u"http://site/";
        auto start = std::make_unique<PageRecord>();
        start->uri = settings.URI;
        // The start record is marked checked, as a fetched page would be, so merges treat it as
        // already visited.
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
    PageRecord& Page(std::u16string uri)
    {
        if (PageRecord* record = table.Find(uri))
            return *record;
        auto record = std::make_unique<PageRecord>();
        record->uri = std::move(uri);
        record->checked = true;
        // InsertSorted returns a reference to the record now owned by the table, which later
        // merges name as a referrer.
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
    IntegrateLinks(
        table,
        {u"http://site/a.html#part", u"http://other/x", u"mailto:me@site", u"javascript:void(0)", u"http://site/q?"},
        Page(u"http://site/"), 1, settings, [&](PageRecord&) { ++created; });
    // Four new records: a.html, other/x, the mailto link and q; the javascript link becomes no
    // record, and the table holds those four plus the start record.
    EXPECT_EQ(created, 4u);
    EXPECT_EQ(table.size(), 5u);

    const PageRecord& internal = At(u"http://site/a.html");
    EXPECT_FALSE(internal.external);
    EXPECT_FALSE(internal.checked);
    EXPECT_EQ(internal.depth, 1);
    // An anchor entry joins the fragment and the linking page's URI with "||LF||".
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

TEST_F(LinkIntegration, LinksOutAreTheRecordsTheyNameInOrderOrTheirTextWhereNone)
{
    // A null target means the link made no record, and its text is kept instead.
    const auto Entries = [](const OutLinks& links) {
        std::vector<std::u16string> entries;
        links.ForEach([&](const PageRecord* target, std::u16string_view text) {
            entries.push_back(target ? u"record " + target->uri : u"text " + std::u16string(text));
        });
        return entries;
    };
    OutLinks links;
    IntegrateLinks(table, {u"http://site/a#x", u"javascript:void(0)", u"http://site/", u"http://site/a"},
                   Page(u"http://site/"), 1, settings, {}, &links);
    EXPECT_EQ(Entries(links),
              (std::vector<std::u16string>{u"record http://site/a", u"text javascript:void(0)", u"record http://site/",
                                           u"record http://site/a"}));

    // Below the depth limit nothing is merged, and every link stays text for the analysis to look up.
    settings.MAXDEPTH = 1;
    OutLinks refused;
    EXPECT_FALSE(
        IntegrateLinks(table, {u"http://site/a", u"http://site/new"}, At(u"http://site/a"), 2, settings, {}, &refused));
    EXPECT_EQ(Entries(refused), (std::vector<std::u16string>{u"text http://site/a", u"text http://site/new"}));
    EXPECT_EQ(table.Find(u"http://site/new"), nullptr);
}

TEST_F(LinkIntegration, ExternalTargetsAreFetchedWhenNotSkipped)
{
    // With SKIPEXTERNAL off, an http target on another host is left unchecked so the crawl will
    // fetch it; the ftp target is still marked checked.
    settings.SKIPEXTERNAL = false;
    IntegrateLinks(table, {u"http://other/x#frag", u"ftp://files/y"}, Page(u"http://site/"), 1, settings);
    EXPECT_FALSE(At(u"http://other/x").checked);
    EXPECT_TRUE(At(u"http://other/x").anchors.empty());  // no anchor entry on a new external record
    EXPECT_TRUE(At(u"ftp://files/y").checked);
}

TEST_F(LinkIntegration, KnownTargetsGetOneReferrerAndAnchorPerPageAndTheSmallestDepth)
{
    IntegrateLinks(table, {u"http://other/x"}, Page(u"http://site/deep"), 3, settings);
    IntegrateLinks(table, {u"http://other/x#f", u"http://other/x#g", u"http://other/x#f"}, Page(u"http://site/"), 1,
                   settings);
    IntegrateLinks(table, {u"http://other/x#g"}, Page(u"http://site/"), 1, settings);  // the page's second merge
    const PageRecord& target = At(u"http://other/x");
    // The target was first found at depth 3 from /deep, then at depth 1; the smaller depth is
    // kept.
    EXPECT_EQ(target.depth, 1);
    // Referrers keep the order in which pages first linked; the start page's three links and later
    // merge add it only once.
    EXPECT_EQ(ReferrerUris(u"http://other/x"), (TextList{u"http://site/deep", u"http://site/"}));
    // Existing external records do get anchors.
    EXPECT_EQ(target.anchors, (TextList{u"#f||LF||http://site/", u"#g||LF||http://site/"}));

    // A page linking to itself becomes its own referrer and gets an anchor like any other target.
    IntegrateLinks(table, {u"http://site/#top"}, Page(u"http://site/"), 1, settings);
    EXPECT_EQ(ReferrerUris(u"http://site/"), (TextList{u"http://site/"}));
    EXPECT_EQ(At(u"http://site/").anchors, (TextList{u"#top||LF||http://site/"}));
}

TEST_F(LinkIntegration, APageLinkedFromManyPagesKeepsEachReferrerOnce)
{
    // Every page links twice, in two separate merges, so its second merge finds it inside the list:
    // a short list is searched, a long one has a look-up set.
    for (const int count : {5, 600}) {
        const std::u16string target = u"http://site/t" + ToText(count);
        std::vector<PageRecord*> pages;
        for (int i = 0; i < count; ++i)
            pages.push_back(&Page(target + u"/p" + std::u16string(1, char16_t(u'A' + i % 26)) + ToText(i)));
        for (int round = 0; round < 2; ++round) {
            for (PageRecord* page : pages)
                IntegrateLinks(table, {target + u"#top", target + u"#top"}, *page, 1, settings);
        }
        // Referrers follow the order of the pages' first links, each page once, for both list
        // sizes.
        ASSERT_EQ(At(target).referrers, std::vector<const PageRecord*>(pages.begin(), pages.end()));
        // One anchor per page, since every link uses the same fragment.
        EXPECT_EQ(At(target).anchors.size(), pages.size());
    }
}

// A page's links merged in one call take the quick paths of a first merge and the look-ahead over
// many links; merged one link per call they take the searching paths. Both must build the same table.
TEST(LinkIntegrationOfLongLists, OneMergePerPageEqualsOneMergePerLink)
{
    WebsiteSettings settings;
    settings.URI = u"http://site/";
    // A fixed seed makes the link lists the same on every run; both builds share them.
    std::mt19937 random(5);
    std::vector<std::vector<std::u16string>> pages(6);
    for (auto& links : pages) {
        for (int i = 0; i < 150; ++i) {
            // About three links in four are internal, drawn from 40 paths per host, so targets
            // repeat within and across pages.
            std::u16string link = (random() % 4 ? u"http://site/p" : u"http://other/p") + ToText(random() % 40);
            if (random() % 3 == 0)
                link += u"#f" + ToText(random() % 3);
            links.push_back(std::move(link));
        }
    }
    // An index page: more distinct anchors on two targets than a merge keeps in its short list, repeats
    // included.
    std::vector<std::u16string>& index = pages.emplace_back();
    // The 1000 links point at just p0 and p1 with up to 400 distinct fragments, so the same
    // anchors recur many times.
    for (int i = 0; i < 1000; ++i)
        index.push_back(u"http://site/p" + ToText(random() % 2) + u"#g" + ToText(random() % 400));
    const auto build = [&](bool linkByLink) {
        auto table = std::make_unique<PageTable>();
        std::vector<std::u16string> created;
        const NewRecordCallback remember = [&](PageRecord& record) { created.push_back(record.uri); };
        for (std::size_t page = 0; page < pages.size(); ++page) {
            auto record = std::make_unique<PageRecord>();
            record->uri = u"http://site/from" + ToText(static_cast<std::int64_t>(page));
            PageRecord& linking = table->InsertSorted(std::move(record));
            // Depths run 3, 2, 1 across the pages, so later merges lower the depth of targets
            // found earlier.
            const auto depth = static_cast<std::int32_t>(3 - page % 3);
            if (!linkByLink) {
                IntegrateLinks(*table, pages[page], linking, depth, settings, remember);
                continue;
            }
            for (const std::u16string& link : pages[page])
                IntegrateLinks(*table, {link}, linking, depth, settings, remember);
        }
        // The creation order from the callback is compared too, so both ways must create records
        // in the same order.
        std::vector<std::u16string> described = created;
        for (const PageRecord& record : *table) {
            std::u16string text = record.uri + u" " + ToText(record.depth) + (record.external ? u" e" : u" i") +
                (record.checked ? u" c" : u" -");
            for (const PageRecord* referrer : record.referrers)
                text += u" <" + referrer->uri;
            for (const std::u16string& anchor : record.anchors)
                text += u" " + anchor;
            described.push_back(std::move(text));
        }
        return described;
    };
    const std::vector<std::u16string> onePerPage = build(false);
    const std::vector<std::u16string> onePerLink = build(true);
    ASSERT_EQ(onePerPage.size(), onePerLink.size());
    for (std::size_t i = 0; i < onePerPage.size(); ++i)
        EXPECT_EQ(ToUtf8(onePerPage[i]), ToUtf8(onePerLink[i]));
}

TEST_F(LinkIntegration, LinksBeyondTheDepthLimitChangeNothing)
{
    settings.MAXDEPTH = 2;
    PageRecord& linking = Page(u"http://site/x");
    // Depth 3 exceeds MAXDEPTH 2, so the call returns false, adds no record and gives the start
    // page no referrer.
    EXPECT_FALSE(IntegrateLinks(table, {u"http://site/new", u"http://site/"}, linking, 3, settings));
    EXPECT_EQ(table.size(), 2u);
    EXPECT_TRUE(At(u"http://site/").referrers.empty());
    // A depth equal to the limit is accepted, and the new record is added.
    EXPECT_TRUE(IntegrateLinks(table, {u"http://site/new"}, linking, 2, settings));
    EXPECT_EQ(table.size(), 3u);
}

}  // namespace
}  // namespace corvane
