#include "engine/LinkIntegration.h"

#include "engine/UrlRules.h"

#include <algorithm>
#include <array>
#include <functional>

namespace corvane {

namespace {

// Lists are searched by hash: first in a compact array, and through a hash set once they are long.
// Only an equal hash leads to a comparison of texts, so a duplicate is still found exactly.
constexpr std::size_t kHashSetFrom = 256;

std::uint64_t HashOf(std::u16string_view text) { return std::hash<std::u16string_view>{}(text); }

void AddUnique(TextList& list, CrawlListIndex::Hashes& hashes, const std::u16string& text)
{
    if (hashes.inOrder.size() != list.size()) {
        // First use, or the list was changed elsewhere: rebuild from the texts.
        hashes.inOrder.clear();
        hashes.lookup.clear();
        for (const std::u16string& entry : list)
            hashes.inOrder.push_back(HashOf(entry));
    }
    const std::uint64_t hash = HashOf(text);
    if (hashes.inOrder.size() >= kHashSetFrom && hashes.lookup.empty())
        hashes.lookup.insert(hashes.inOrder.begin(), hashes.inOrder.end());
    const bool maybePresent = hashes.lookup.empty()
                                  ? std::find(hashes.inOrder.begin(), hashes.inOrder.end(), hash) != hashes.inOrder.end()
                                  : hashes.lookup.contains(hash);
    if (maybePresent && std::find(list.begin(), list.end(), text) != list.end())
        return;
    list.push_back(text);
    hashes.inOrder.push_back(hash);
    if (!hashes.lookup.empty())
        hashes.lookup.insert(hash);
}

void AddReferrer(PageRecord& record, const PageRecord& linkingPage)
{
    auto& referrers = record.referrers;
    if (!referrers.empty() && referrers.back() == &linkingPage)
        return;  // the common case: the same page linking here again
    if (referrers.size() < kHashSetFrom) {
        if (std::find(referrers.begin(), referrers.end(), &linkingPage) == referrers.end())
            referrers.push_back(&linkingPage);
        return;
    }
    CrawlListIndex::ReferrerSet& index = record.crawlIndex.Referrers();
    if (index.size() != referrers.size())
        index = CrawlListIndex::ReferrerSet(referrers.begin(), referrers.end());
    if (index.insert(&linkingPage).second)
        referrers.push_back(&linkingPage);
}

void AddAnchor(PageRecord& record, const std::u16string& entry)
{
    AddUnique(record.anchors, record.crawlIndex.Anchors(), entry);
}

std::u16string AnchorEntry(std::u16string_view fragment, const std::u16string& linkingUri)
{
    std::u16string entry;
    entry.reserve(fragment.size() + kAnchorSeparator.size() + linkingUri.size());
    entry += fragment;
    entry += kAnchorSeparator;
    entry += linkingUri;
    return entry;
}

// One link of the page: the work per link once its look-up data is in the caches.
void IntegrateLink(PageTable& table, const CutLinkResult& cut, std::uint64_t hash, const PageRecord& linkingPage,
                   std::int32_t depth, const WebsiteSettings& settings, const NewRecordCallback& onNewRecord)
{
    if (PageRecord* target = table.Find(cut.uri, hash)) {
        // URIs are unique in a crawl's table, so the first match is the only one.
        AddReferrer(*target, linkingPage);
        if (!cut.fragment.empty())
            AddAnchor(*target, AnchorEntry(cut.fragment, linkingPage.uri));
        if (depth < target->depth)
            target->depth = depth;
        return;
    }
    if (!PassesSchemeGate(cut.uri))
        return;
    auto record = std::make_unique<PageRecord>();
    record->referrers.push_back(&linkingPage);
    record->depth = depth;
    if (!IsExternal(cut.uri, settings)) {
        if (!cut.fragment.empty())
            record->anchors.push_back(AnchorEntry(cut.fragment, linkingPage.uri));
    } else {
        record->external = true;
        record->checked = settings.SKIPEXTERNAL || cut.uri.starts_with(u"mailto:") || cut.uri.starts_with(u"ftp://");
    }
    record->uri = cut.uri;
    PageRecord& inserted = table.InsertSorted(std::move(record));
    if (onNewRecord)
        onNewRecord(inserted);
}

}  // namespace

bool IntegrateLinks(PageTable& table, const std::vector<std::u16string>& links, const PageRecord& linkingPage,
                    std::int32_t depth, const WebsiteSettings& settings, const NewRecordCallback& onNewRecord)
{
    if (depth > settings.MAXDEPTH)
        return false;
    // Links are looked up in batches whose cache misses overlap; in a large table nearly every
    // look-up misses the caches, and one at a time they would run at memory latency.
    constexpr std::size_t kBatch = 16;
    struct Lookup {
        CutLinkResult cut;
        std::uint64_t hash;
    };
    std::array<Lookup, kBatch> batch;
    for (std::size_t batchStart = 0; batchStart < links.size(); batchStart += kBatch) {
        const std::size_t count = std::min(kBatch, links.size() - batchStart);
        for (std::size_t i = 0; i < count; ++i) {
            batch[i].cut = CutLink(links[batchStart + i]);
            batch[i].hash = PageTable::UriHash(batch[i].cut.uri);
            table.PrefetchSlot(batch[i].hash);
        }
        for (std::size_t i = 0; i < count; ++i)
            table.PrefetchRecord(batch[i].hash);
        for (std::size_t i = 0; i < count; ++i)
            table.PrefetchRecordTexts(batch[i].hash);
        for (std::size_t i = 0; i < count; ++i)
            IntegrateLink(table, batch[i].cut, batch[i].hash, linkingPage, depth, settings, onNewRecord);
    }
    return true;
}

}  // namespace corvane
