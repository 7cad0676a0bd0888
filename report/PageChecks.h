// The page checks behind the report sections: which pages a section lists, in the order it lists
// them. Each call walks the table afresh and keeps nothing. Run on the thread that owns the table.
#pragma once

#include "model/PageTable.h"
#include "model/WebsiteSettings.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace corvane {

enum class PageCheck {
    BrokenLinks,
    Redirects,
    ClientErrors,
    ServerErrors,
    DuplicateTitles,
    DuplicateDescriptions,
    DuplicateContent,
    MissingTitles,
    MissingDescriptions,
    MetaRedirects,
    MissingCharsets,
    CharsetConflicts,
    LongTitles,
    LongDescriptions,
    LongKeywords,
};

// The pages that `check` lists, in report order. The settings give HPNAMES and the length limits.
std::vector<const PageRecord*> ListPages(PageCheck check, const PageTable& table, const WebsiteSettings& settings);

// One anchor that a page lacks, asked for by one referring page.
struct MissingAnchor {
    const PageRecord* page;        // the page that lacks the anchor
    std::u16string_view fragment;  // with its "#"; a view into the page's anchors entry
    std::int64_t referrerId;       // id of the referring page; -1 when it was not in the table
    LinkSite site;                 // where the referring page links to it; line 0 when unknown
};

// Sorts every record's anchors (the sorted order is kept) and lists its missing-anchor entries.
std::vector<MissingAnchor> ListMissingAnchors(PageTable& table);

// The missing-anchor entries as they stand, without sorting (for a later report of the same run).
std::vector<MissingAnchor> CollectMissingAnchors(const PageTable& table);

}  // namespace corvane
