/*
 * Decides whether a record is shown in the grid: each toggle that is off hides its class of
 * records, an optional verdict must match exactly, and every non-empty search text must occur in
 * its field. All tests must pass; the first failing one returns false.
 */
#include "ui/GridFilter.h"

#include "text/Utf16Text.h"

namespace corvane {

namespace {

bool InRange(std::int32_t status, std::int32_t least, std::int32_t greatest)
{
    return status >= least && status <= greatest;
}

bool ContainsSearch(std::u16string_view field, std::u16string_view search)
{
    return search.empty() || FindNoCase(field, search) != std::u16string_view::npos;
}

}  // namespace

bool PassesGridFilter(const PageRecord& record, const GridFilter& filter)
{
    using enum GridToggle;
    // Every record falls under exactly one of the two location toggles.
    if (!filter.IsOn(record.external ? External : Internal))
        return false;
    const std::int32_t status = record.statusCode;
    // Status 0, a record with no response, falls under the below-300 toggle; codes of 600 and
    // above match no status toggle and always pass.
    if (!filter.IsOn(StatusBelow300) && status < 300)
        return false;
    if (!filter.IsOn(Status3xx) && InRange(status, 300, 399))
        return false;
    if (!filter.IsOn(Status4xx) && InRange(status, 400, 499))
        return false;
    if (!filter.IsOn(Status5xx) && InRange(status, 500, 599))
        return false;
    // This is a case-sensitive substring test, unlike the search texts.
    if (filter.IsOn(HtmlOnly) && record.contentType.find(u"text/html") == std::u16string::npos)
        return false;
    if (filter.verdict && VerdictOf(record) != *filter.verdict)
        return false;
    const GridSearchTexts& search = filter.search;
    // An empty search text matches any field; the others are found with ASCII case ignored.
    return ContainsSearch(record.uri, search.uri) && ContainsSearch(record.title, search.title) &&
        ContainsSearch(record.description, search.description) && ContainsSearch(record.keywords, search.keywords);
}

}  // namespace corvane
