#include "engine/LinkIntegration.h"

#include "engine/UrlRules.h"
#include "text/KeyedHash.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace corvane {

namespace {

// Lists are searched by hash: first in a compact array, and through a hash set once they are long.
// Only an equal hash leads to a comparison of texts, so a duplicate is still found exactly.
constexpr std::size_t kHashSetFrom = 256;

std::uint64_t HashOf(std::u16string_view text)
{
    return KeyedTextHash(text);
}

// Returns whether `text` was appended.
bool AddUnique(TextList& list, CrawlListIndex::Hashes& hashes, const std::u16string& text)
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
        return false;
    list.push_back(text);
    hashes.inOrder.push_back(hash);
    if (!hashes.lookup.empty())
        hashes.lookup.insert(hash);
    return true;
}

// The anchor entries made in one merge, as target and fragment (the rest of an entry is the page). An
// index page links thousands of anchors: once there are many they are found by hash, not by a walk
// over all of them, which made such a page's merge quadratic.
class AddedAnchors {
public:
    // False when the entry was added before.
    bool Insert(const PageRecord* target, std::u16string_view fragment)
    {
        const Entry entry{target, fragment};
        if (!set_.empty())
            return set_.insert(entry).second;
        if (std::find(list_.begin(), list_.end(), entry) != list_.end())
            return false;
        list_.push_back(entry);
        if (list_.size() >= kHashSetFrom)
            set_.insert(list_.begin(), list_.end());
        return true;
    }

private:
    using Entry = std::pair<const PageRecord*, std::u16string_view>;
    struct EntryHash {
        std::size_t operator()(const Entry& entry) const
        {
            return HashOf(entry.second) ^ std::hash<const PageRecord*>{}(entry.first);
        }
    };
    std::vector<Entry> list_;
    std::unordered_set<Entry, EntryHash> set_;
};

// One page's merge. Nothing else changes the table meanwhile, which spares two searches when the
// page's links were not merged before (`listedBefore` false, the rule in a crawl): the page can only
// stand in a referrer list, and its anchor entries only in anchor lists, where this merge put them.
struct PageMerge {
    const PageRecord& linkingPage;
    bool listedBefore;
    std::int32_t depth;
    const WebsiteSettings& settings;
    const NewRecordCallback& onNewRecord;
    OutLinks* outLinks;
    AddedAnchors anchorsAdded;
};

// Returns whether the page was appended to the record's referrers.
bool AppendReferrer(PageRecord& record, const PageMerge& merge)
{
    auto& referrers = record.referrers;
    const PageRecord* linkingPage = &merge.linkingPage;
    // An earlier link of this merge to the same record left the page as the last referrer.
    if (!referrers.empty() && referrers.back() == linkingPage)
        return false;
    if (!merge.listedBefore) {
        referrers.push_back(linkingPage);
        return true;
    }
    if (referrers.size() < kHashSetFrom) {
        if (std::find(referrers.begin(), referrers.end(), linkingPage) != referrers.end())
            return false;
        referrers.push_back(linkingPage);
        return true;
    }
    CrawlListIndex::ReferrerSet& index = record.crawlIndex.Referrers();
    if (index.size() != referrers.size())
        index = CrawlListIndex::ReferrerSet(referrers.begin(), referrers.end());
    if (!index.insert(linkingPage).second)
        return false;
    referrers.push_back(linkingPage);
    return true;
}

// The place of a referrer is kept only while the link to it can still fail: a known good target needs none.
void AddReferrer(PageRecord& record, const PageMerge& merge, const LinkSite* site)
{
    if (AppendReferrer(record, merge) && site && LinkCanStillFail(record))
        record.referrerSites.Set(record.referrers.size() - 1, site->line, site->column, site->text);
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

bool AppendAnchor(PageRecord& record, std::u16string_view fragment, PageMerge& merge)
{
    if (merge.listedBefore)
        return AddUnique(record.anchors, record.crawlIndex.Anchors(), AnchorEntry(fragment, merge.linkingPage.uri));
    if (!merge.anchorsAdded.Insert(&record, fragment))
        return false;
    record.anchors.push_back(AnchorEntry(fragment, merge.linkingPage.uri));
    return true;
}

// Whether an anchor is missing is known only at the analysis, so every entry keeps its place until then.
void AddAnchor(PageRecord& record, std::u16string_view fragment, PageMerge& merge, const LinkSite* site)
{
    if (AppendAnchor(record, fragment, merge) && site)
        record.anchorSites.Set(record.anchors.size() - 1, site->line, site->column, site->text);
}

// One link of the page: the work per link once its look-up data is in the caches.
void IntegrateLink(PageTable& table, std::u16string_view link, const CutLinkResult& cut, std::uint64_t hash,
                   PageMerge& merge, const LinkSite* site)
{
    if (PageRecord* target = table.Find(cut.uri, hash)) {
        if (merge.outLinks)
            merge.outLinks->Add(target);
        // URIs are unique in a crawl's table, so the first match is the only one.
        AddReferrer(*target, merge, site);
        if (!cut.fragment.empty())
            AddAnchor(*target, cut.fragment, merge, site);
        if (merge.depth < target->depth)
            target->depth = merge.depth;
        return;
    }
    // A folder's pages may link to files beyond it: they are recorded, to be reported as outside the site.
    if (!PassesSchemeGate(cut.uri) && !(IsFileUri(cut.uri) && IsFileUri(merge.linkingPage.uri))) {
        if (merge.outLinks)
            merge.outLinks->Add(nullptr, link);
        return;
    }
    auto record = std::make_unique<PageRecord>();
    record->referrers.push_back(&merge.linkingPage);
    if (site)
        record->referrerSites.Add(*site);
    record->depth = merge.depth;
    record->uri = cut.uri;
    const WebsiteSettings& settings = merge.settings;
    if (!IsExternal(cut.uri, settings)) {
        if (!cut.fragment.empty())
            AddAnchor(*record, cut.fragment, merge, site);
    } else {
        record->external = true;
        // A file beyond a folder costs no request: it is always answered, as outside the site.
        record->checked = (settings.SKIPEXTERNAL && !IsFileUri(cut.uri)) || cut.uri.starts_with(u"mailto:") ||
            cut.uri.starts_with(u"ftp://");
    }
    PageRecord& inserted = table.InsertSorted(std::move(record));
    if (merge.outLinks)
        merge.outLinks->Add(&inserted);
    if (merge.onNewRecord)
        merge.onNewRecord(inserted);
}

// Cache hints for the target of a link, once its index slot is in the cache: the front of the
// record (uri, referrers, depth; anchors behind them).
void PrefetchTarget(const PageTable& table, std::uint64_t hash)
{
    if (const PageRecord* record = table.SlotRecordHint(hash))
        __builtin_prefetch(record);
}

// Then the texts and lists that the link will read or extend. A URI spans two cache lines as often
// as not; a referrer is compared with, then added behind, the last one.
void PrefetchTargetLists(const PageTable& table, std::uint64_t hash, bool withAnchors)
{
    if (const PageRecord* record = table.SlotRecordHint(hash)) {
        const std::u16string& uri = record->uri;
        __builtin_prefetch(uri.data());
        if (!uri.empty())
            __builtin_prefetch(&uri.back());
        __builtin_prefetch(record->referrers.data() + record->referrers.size(), 1);
        if (withAnchors)
            __builtin_prefetch(&record->anchors, 1);
    }
}

}  // namespace

bool IntegrateLinks(PageTable& table, const std::vector<std::u16string>& links, PageRecord& linkingPage,
                    std::int32_t depth, const WebsiteSettings& settings, const NewRecordCallback& onNewRecord,
                    OutLinks* outLinks, const std::vector<LinkSite>* sites)
{
    if (depth > settings.MAXDEPTH) {
        // The analysis looks texts up later, so the page's links out are the same either way.
        for (const std::u16string& link : links) {
            if (outLinks)
                outLinks->Add(nullptr, link);
        }
        return false;
    }
    PageMerge merge{linkingPage, linkingPage.linksMerged, depth, settings, onNewRecord, outLinks, {}};
    linkingPage.linksMerged = true;
    // In a large table nearly every look-up misses the caches, and one at a time they would run at
    // memory latency. So each link passes three stages, kAhead links apart, before it is merged:
    // its index slot, its record, the record's texts are brought into the cache meanwhile.
    constexpr std::size_t kAhead = 6;
    constexpr std::size_t kStages = 3;
    struct Lookup {
        CutLinkResult cut;
        std::uint64_t hash;
    };
    std::array<Lookup, kAhead * kStages + 1> pipeline;
    const auto at = [&pipeline](std::size_t link) -> Lookup& { return pipeline[link % pipeline.size()]; };
    const std::size_t count = links.size();
    for (std::size_t step = 0; step < count + kAhead * kStages; ++step) {
        if (step < count) {
            Lookup& lookup = at(step);
            lookup.cut = CutLink(links[step]);
            lookup.hash = PageTable::UriHash(lookup.cut.uri);
            table.PrefetchSlot(lookup.hash);
        }
        if (step >= kAhead && step - kAhead < count)
            PrefetchTarget(table, at(step - kAhead).hash);
        if (step >= 2 * kAhead && step - 2 * kAhead < count) {
            const Lookup& lookup = at(step - 2 * kAhead);
            PrefetchTargetLists(table, lookup.hash, !lookup.cut.fragment.empty());
        }
        if (step >= 3 * kAhead) {
            const Lookup& lookup = at(step - 3 * kAhead);
            const std::size_t link = step - 3 * kAhead;
            IntegrateLink(table, links[link], lookup.cut, lookup.hash, merge,
                          sites && link < sites->size() ? &(*sites)[link] : nullptr);
        }
    }
    return true;
}

}  // namespace corvane
