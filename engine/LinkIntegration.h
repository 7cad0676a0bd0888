// Merging the links of one fetched page into the page table: referrers, anchor entries and depths
// of known targets, new records for new ones. Runs on the crawl thread, which alone owns the table.
#pragma once

#include "model/PageTable.h"
#include "model/WebsiteSettings.h"

#include <functional>
#include <string>
#include <vector>

namespace corvane {

// Called with every record that the integration creates.
using NewRecordCallback = std::function<void(PageRecord&)>;

// Merges `links` found on `linkingPage` (a record of `table`, marked as merged); `depth` is the linking
// page's depth + 1. Returns false when the depth limit refused the links (nothing was changed in the table).
// With `outLinks`, each link is added to it in order as the record it names, or as its text where it
// names none (a scheme the table does not take, or every link when the depth limit refused them).
// With `sites` (one per link), where each link is written goes to the referrer sites of a target that can
// still fail (LinkCanStillFail) and to the sites of the anchor entries.
bool IntegrateLinks(PageTable& table, const std::vector<std::u16string>& links, PageRecord& linkingPage,
                    std::int32_t depth, const WebsiteSettings& settings, const NewRecordCallback& onNewRecord = {},
                    OutLinks* outLinks = nullptr, const std::vector<LinkSite>* sites = nullptr);

}  // namespace corvane
