// The seven report detail pages of a website: five status detail reports (template 169) that list a
// main report section's findings with the pages linking to them, and the full lists of internal and
// external pages (template 170). Run on the thread that owns the table, after the main report.
#pragma once

#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "report/ReportPage.h"

#include <string>
#include <string_view>

namespace corvane {

// In the order the report files are written.
enum class DetailReport {
    BrokenLinks,
    Redirects,
    ClientErrors,
    ServerErrors,
    MissingAnchors,
    FullInternalList,
    FullExternalList,
};

// One detail page, filled. The missing anchors are listed in the order the records' anchors
// stand, which the main report of the same run has sorted.
ReportPage BuildDetailReport(DetailReport report, const PageTable& table, const WebsiteSettings& website,
                             std::u16string_view programFolder);

// Whether the page lists anything: a finding of its check, or a page of its full list (else it holds
// only its all-right row or an empty table).
bool ListsEntries(DetailReport report, const PageTable& table, const WebsiteSettings& website);

// The language text that titles the main report section whose details link leads to the page.
int SectionTitleText(DetailReport report);

}  // namespace corvane
