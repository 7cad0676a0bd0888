#include "report/Analysis.h"

#include "engine/UrlRules.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <unordered_set>

namespace corvane {

namespace {

bool Contains(const std::u16string& text, std::u16string_view part) { return text.find(part) != std::u16string::npos; }

// Appends the id of every URI that has a record, each id once, in list order.
void ConvertToIds(const PageTable& table, const TextList& uris, IdList& ids, bool cutFirst)
{
    ids.clear();
    std::unordered_set<std::uint32_t> seen;
    for (const std::u16string& uri : uris) {
        // Outgoing links are stored as found (with fragments); records are keyed by the cut URI.
        const std::int64_t id = cutFirst ? table.FindIdByUri(CutLink(uri).uri) : table.FindIdByUri(uri);
        if (id < 0 || !seen.insert(static_cast<std::uint32_t>(id)).second)
            continue;
        ids.push_back(static_cast<std::uint32_t>(id));
    }
}

void CheckAnchors(const PageTable& table, PageRecord& record)
{
    const bool checked = Contains(record.contentType, u"text/html") ||
                         (Contains(record.contentType, u"text/css") && !record.anchors.empty());
    if (!checked) {
        record.anchors.clear();
        return;
    }
    for (std::u16string& entry : record.anchors) {
        const std::size_t separator = entry.find(kAnchorSeparator);
        if (separator == std::u16string::npos)
            continue;
        const std::u16string_view fragment = std::u16string_view(entry).substr(0, separator);
        if (record.body.Defines(fragment)) {
            entry.clear();
            continue;
        }
        const std::u16string_view referrer = std::u16string_view(entry).substr(separator + kAnchorSeparator.size());
        std::u16string missing(fragment);
        missing += kAnchorSeparator;
        missing += ToText(table.FindIdByUri(referrer));
        entry = std::move(missing);
    }
}

}  // namespace

void AnalysePageTable(PageTable& table, std::u16string_view unknownValueText)
{
    table.NumberRecords();
    for (PageRecord& record : table) {
        if (record.contentType.empty())
            record.contentType = unknownValueText;
        ConvertToIds(table, record.referrerUris, record.linksIn, false);
        TextList().swap(record.referrerUris);
        ConvertToIds(table, record.outLinkUris, record.linksOut, true);
        TextList().swap(record.outLinkUris);
        record.crawlIndex.Clear();
        CheckAnchors(table, record);
        record.body.Clear();
    }
}

}  // namespace corvane
