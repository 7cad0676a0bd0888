// The main report of a website: the header with name, start URI and date of the last crawl, one
// section per page check and the two content-type summaries, from template 166.
// Runs on the thread that owns the table (the crawl thread at completion, or the caller of a rebuild).
#pragma once

#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "report/ReportPage.h"

#include <string>
#include <string_view>

namespace corvane {

// The main report, filled. Sorts every record's anchors in place, as the missing-anchors
// section does; the anchors detail page of the same run relies on that order.
// `programFolder` ends with "/"; the page's images resolve against its "res/".
ReportPage BuildMainReport(PageTable& table, const WebsiteSettings& website, std::u16string_view programFolder);

}  // namespace corvane
