#include "engine/LinkIntegration.h"

#include "engine/UrlRules.h"

#include <algorithm>

namespace corvane {

namespace {

void AddUnique(TextList& list, std::u16string text)
{
    // Lists per record are short (referrers of one page, anchors of one page); a linear check keeps order.
    if (std::find(list.begin(), list.end(), text) == list.end())
        list.push_back(std::move(text));
}

std::u16string AnchorEntry(const std::u16string& fragment, const std::u16string& linkingUri)
{
    std::u16string entry;
    entry.reserve(fragment.size() + kAnchorSeparator.size() + linkingUri.size());
    entry += fragment;
    entry += kAnchorSeparator;
    entry += linkingUri;
    return entry;
}

}  // namespace

bool IntegrateLinks(PageTable& table, const std::vector<std::u16string>& links, const std::u16string& linkingUri,
                    std::int32_t depth, const WebsiteSettings& settings, const NewRecordCallback& onNewRecord)
{
    if (depth > settings.MAXDEPTH)
        return false;
    for (const std::u16string& link : links) {
        CutLinkResult cut = CutLink(link);
        if (PageRecord* target = table.Find(cut.uri)) {
            // URIs are unique in a crawl's table, so the first match is the only one.
            AddUnique(target->referrerUris, linkingUri);
            if (!cut.fragment.empty())
                AddUnique(target->anchors, AnchorEntry(cut.fragment, linkingUri));
            if (depth < target->depth)
                target->depth = depth;
            continue;
        }
        if (!PassesSchemeGate(cut.uri))
            continue;
        auto record = std::make_unique<PageRecord>();
        record->referrerUris.push_back(linkingUri);
        record->depth = depth;
        if (!IsExternal(cut.uri, settings)) {
            if (!cut.fragment.empty())
                record->anchors.push_back(AnchorEntry(cut.fragment, linkingUri));
        } else {
            record->external = true;
            record->checked = settings.SKIPEXTERNAL || cut.uri.starts_with(u"mailto:") || cut.uri.starts_with(u"ftp://");
        }
        record->uri = std::move(cut.uri);
        PageRecord& inserted = table.InsertSorted(std::move(record));
        if (onNewRecord)
            onNewRecord(inserted);
    }
    return true;
}

}  // namespace corvane
