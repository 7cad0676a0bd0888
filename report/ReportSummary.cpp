#include "report/ReportSummary.h"

#include "report/PageTemplates.h"
#include "report/ReportRows.h"
#include "report/ReportTexts.h"
#include "store/LanguageTexts.h"

#include <limits>
#include <map>

namespace corvane {

namespace {

// Size sum, pages, 3xx, 4xx, 5xx: the order of the summary columns.
using Counts = std::array<std::int64_t, 5>;

// Sizes come from Content-Length headers and crawl result files, so a sum may not fit: it stops at the limit.
std::int64_t AddSaturating(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return sum;
}

void Count(Counts& counts, const PageRecord& page)
{
    counts[0] = AddSaturating(counts[0], page.size);
    counts[1] += 1;
    counts[2] += page.statusCode >= 300 && page.statusCode <= 399;
    counts[3] += page.statusCode >= 400 && page.statusCode <= 499;
    counts[4] += page.statusCode >= 500 && page.statusCode <= 599;
}

}  // namespace

std::u16string ContentTypeSummaryRows(const PageTable& table, bool external)
{
    // One walk instead of one per type: the map keeps the types in code-unit order.
    std::map<std::u16string_view, Counts> byType;
    Counts untyped{};
    for (const PageRecord& page : table) {
        if (page.external != external)
            continue;
        if (page.contentType.empty())
            Count(untyped, page);
        else
            Count(byType[page.contentType], page);
    }
    std::u16string rows;
    Counts totals{};
    for (const auto& [type, counts] : byType) {
        // Content types come from response headers.
        AppendSummaryRow(rows, EscapeHtml(type), counts);
        for (std::size_t i = 0; i < totals.size(); ++i)
            totals[i] = AddSaturating(totals[i], counts[i]);
    }
    if (byType.empty())
        totals = {untyped[0], untyped[1], 0, 0, 0};
    AppendSummaryRow(rows, LanguageText(report_text::kTotal), totals);
    return rows;
}

}  // namespace corvane
