#include "report/Analysis.h"

#include "engine/UrlRules.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace corvane {

namespace {

bool Contains(const std::u16string& text, std::u16string_view part)
{
    return text.find(part) != std::u16string::npos;
}

// The id of every outgoing link that has a record, each id once, in list order. `seenBy` holds, per
// id, the position of the last record that took it, so no set is built for each record.
void ConvertOutLinks(const PageTable& table, const OutLinks& links, std::uint32_t position,
                     std::vector<std::uint32_t>& seenBy, IdList& ids)
{
    ids.clear();
    links.ForEach([&](const PageRecord* target, std::u16string_view text) {
        // A link kept as text is stored as found (with its fragment); records are keyed by the cut URI.
        const std::int64_t id = target ? target->id : table.FindIdByUri(CutLink(text).uri);
        // Ids were just numbered, so each is a position below seenBy.size().
        if (id < 0 || seenBy[static_cast<std::size_t>(id)] == position)
            return;
        seenBy[static_cast<std::size_t>(id)] = position;
        ids.push_back(static_cast<std::uint32_t>(id));
    });
}

bool IsRedirect(const PageRecord& record)
{
    return record.statusCode >= 300 && record.statusCode <= 399;
}

// The record that a redirect's Location names (a redirect's only link), if there is one.
const PageRecord* RedirectTarget(const PageTable& table, const PageRecord& redirect)
{
    if (redirect.outLinks.empty())
        return nullptr;
    if (const PageRecord* target = redirect.outLinks.Targets().front())
        return target;
    return table.Find(CutLink(redirect.outLinks.Texts().front()).uri);
}

// The page whose body answers the anchors requested of `record`: the record itself or, as browsers
// carry a fragment over redirects, the page its redirect chain ends at; null for a chain that ends
// nowhere or loops.
const PageRecord* AnchorPage(const PageTable& table, const PageRecord& record)
{
    constexpr int kMaxRedirects = 20;
    const PageRecord* page = &record;
    for (int hop = 0; page && IsRedirect(*page); ++hop)
        page = hop < kMaxRedirects ? RedirectTarget(table, *page) : nullptr;
    return page;
}

// Only a page that answered 2xx with a body the crawl read can lack an anchor: the fragments of a
// broken, failed, unread (external) or never fetched page are not findings of their own.
bool AnswersAnchors(const PageRecord& page)
{
    return page.statusCode >= 200 && page.statusCode <= 299 && !page.external &&
        (Contains(page.contentType, u"text/html") || Contains(page.contentType, u"text/css"));
}

void CheckAnchors(const PageTable& table, PageRecord& record)
{
    const PageRecord* page = AnchorPage(table, record);
    if (!page || !AnswersAnchors(*page)) {
        record.anchors.clear();
        record.anchorSites.Release();
        return;
    }
    // A missing anchor's entry takes where its link is written along, as the entries are sorted later.
    const std::vector<LinkSite> sites = record.anchorSites.Entries();
    record.anchorSites.Release();
    for (std::size_t i = 0; i < record.anchors.size(); ++i) {
        std::u16string& entry = record.anchors[i];
        const std::size_t separator = entry.find(kAnchorSeparator);
        if (separator == std::u16string::npos)
            continue;
        const std::u16string_view fragment = std::u16string_view(entry).substr(0, separator);
        if (page->body.Defines(fragment)) {
            entry.clear();
            continue;
        }
        const std::u16string_view referrer = std::u16string_view(entry).substr(separator + kAnchorSeparator.size());
        std::u16string missing(fragment);
        missing += kAnchorSeparator;
        missing += ToText(table.FindIdByUri(referrer));
        if (i < sites.size())
            AppendAnchorSite(missing, sites[i]);
        entry = std::move(missing);
    }
}

}  // namespace

void AnalysePageTable(PageTable& table, std::u16string_view unknownValueText)
{
    table.NumberRecords();
    // Before any body is released: a redirect's fragments are checked on a page that may come first.
    for (PageRecord& record : table) {
        if (!record.anchors.empty())
            CheckAnchors(table, record);
    }
    std::vector<std::uint32_t> seenBy(table.size(), UINT32_MAX);
    std::uint32_t position = 0;
    for (PageRecord& record : table) {
        if (record.contentType.empty())
            record.contentType = unknownValueText;
        // Referrers are records of this table, each listed once, so their ids are distinct.
        record.linksIn.clear();
        for (const PageRecord* referrer : record.referrers)
            record.linksIn.push_back(static_cast<std::uint32_t>(referrer->id));
        std::vector<const PageRecord*>().swap(record.referrers);
        if (!LinkCanStillFail(record))
            record.referrerSites.Release();
        ConvertOutLinks(table, record.outLinks, position++, seenBy, record.linksOut);
        record.outLinks.Release();
        record.crawlIndex.Clear();
        record.body.Clear();
    }
}

}  // namespace corvane
