/*
 * Tests PageTable as a list of records kept sorted by URI through InsertSorted, in UTF-16 code
 * unit order, with an equal URI placed after the ones already there. FindIdByUri gives the id of
 * the first equal URI or -1, and FindUriById gives the URI of the first record with that id in
 * list order or an empty text. NumberRecords sets each id to its list position.
 */
#include "model/PageTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace corvane {
namespace {

std::unique_ptr<PageRecord> Record(std::u16string uri, std::int32_t id = 0)
{
    auto record = std::make_unique<PageRecord>();
    record->uri = std::move(uri);
    record->id = id;
    return record;
}

std::vector<std::u16string> Uris(const PageTable& table)
{
    std::vector<std::u16string> uris;
    for (const PageRecord& record : table)
        uris.push_back(record.uri);
    return uris;
}

TEST(PageTable, KeepsCodeUnitOrderWithCapitalsFirst)
{
    PageTable table;
    table.InsertSorted(Record(u"http://x/b"));
    table.InsertSorted(Record(u"http://x/a"));
    table.InsertSorted(Record(u"http://x/B"));
    EXPECT_EQ(Uris(table), (std::vector<std::u16string>{u"http://x/B", u"http://x/a", u"http://x/b"}));
    EXPECT_EQ(table.FindIdByUri(u"http://x/A"), -1);  // letter case matters
}

TEST(PageTable, EqualUrisLandAfterExistingOnesAndTheFirstIsFound)
{
    PageTable table;
    table.InsertSorted(Record(u"u", 1));
    table.InsertSorted(Record(u"u", 2));
    table.InsertSorted(Record(u"t", 3));
    EXPECT_EQ(table.FindIdByUri(u"u"), 1);
    EXPECT_EQ(table.size(), 3u);
}

TEST(PageTable, FindUriByIdTakesTheFirstRecordInListOrder)
{
    PageTable table;
    table.InsertSorted(Record(u"b", 7));
    table.InsertSorted(Record(u"a", 7));
    table.InsertSorted(Record(u"c", 9));
    // "a" and "b" both have id 7; "a" came later but sorts first, so list order, not insertion
    // order, decides the answer.
    EXPECT_EQ(table.FindUriById(7), u"a");
    EXPECT_EQ(table.FindUriById(8), u"");
    // After renumbering, a=0, b=1 and c=2, so id 2 now finds "c" and "b" has id 1.
    table.NumberRecords();
    EXPECT_EQ(table.FindUriById(2), u"c");
    EXPECT_EQ(table.FindIdByUri(u"b"), 1);
}

TEST(PageTable, AllCheckedAndClear)
{
    PageTable table;
    EXPECT_TRUE(table.AllChecked());
    PageRecord& record = table.InsertSorted(Record(u"x"));
    EXPECT_FALSE(table.AllChecked());
    record.checked = true;
    EXPECT_TRUE(table.AllChecked());
    table.Clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.FindIdByUri(u"x"), -1);
}

// The list as a plain sorted insert would keep it: each record after every record with a URI not above its own.
TEST(PageTable, WalksAndLookupsAgreeWithASortedListWhileInsertsAndWalksInterleave)
{
    std::mt19937 random(7);
    const std::u16string alphabet = u"aAbB/.?#%z";
    PageTable table;
    std::vector<std::pair<std::u16string, std::int32_t>> reference;
    const auto walk = [&table] {
        std::vector<std::pair<std::u16string, std::int32_t>> walked;
        for (const PageRecord& record : table)
            walked.emplace_back(record.uri, record.id);
        return walked;
    };
    for (std::int32_t i = 0; i < 2000; ++i) {
        std::u16string uri;
        for (int k = random() % 6; k >= 0; --k)
            uri += alphabet[random() % alphabet.size()];
        // upper_bound puts the new entry after every equal URI, which is the placement the table
        // must match.
        const auto at =
            std::upper_bound(reference.begin(), reference.end(), uri,
                             [](const std::u16string& key, const auto& entry) { return key < entry.first; });
        reference.insert(at, {uri, i});
        table.InsertSorted(Record(uri, i));
        // Walks after every 97th insert and about 1 in 50 others, so iteration is checked while
        // inserts are still going on.
        if (i % 97 == 0 || random() % 50 == 0) {
            ASSERT_EQ(walk(), reference) << "after insert " << i;
        }
    }
    ASSERT_EQ(walk(), reference);
    for (const auto& [uri, id] : reference) {
        // With duplicate URIs, the expected id is the one on the first equal entry, matching
        // FindIdByUri's first-match rule.
        const auto first =
            std::find_if(reference.begin(), reference.end(), [&](const auto& e) { return e.first == uri; });
        ASSERT_EQ(table.FindIdByUri(uri), first->second);
    }
}

}  // namespace
}  // namespace corvane
