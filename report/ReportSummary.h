// The content-type summaries of the main report: per content type of the internal or the external
// pages, the total size, the number of pages and how many of them answered 3xx, 4xx and 5xx.
// Pure function of the table; run on the thread that owns it.
#pragma once

#include "model/PageTable.h"

#include <string>

namespace corvane {

// One row per distinct non-empty content type of the pages whose `external` flag equals `external`,
// in ascending code-unit order, then the totals row (language text 431). Without any content type,
// the totals row counts every page of that kind with zeros in the status columns.
std::u16string ContentTypeSummaryRows(const PageTable& table, bool external);

}  // namespace corvane
