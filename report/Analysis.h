// The analysis that turns a finished crawl's table into its lasting form: ids, link lists as ids,
// checked anchors, missing content types filled in, crawl-time data released.
// Runs on the thread that owns the table (the crawl thread at completion).
#pragma once

#include "model/PageTable.h"

#include <string_view>

namespace corvane {

// `unknownValueText` is what an empty content type becomes (the program's mark for a missing value).
void AnalysePageTable(PageTable& table, std::u16string_view unknownValueText);

}  // namespace corvane
