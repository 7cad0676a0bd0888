#include "ui/GridRows.h"

#include "text/KeyedHash.h"
#include "text/Utf16Text.h"
#include "ui/GridSort.h"

#include <unordered_map>

namespace corvane {

namespace {

std::vector<const PageRecord*> PlainRows(const PageTable& table, const GridFilter& filter)
{
    std::vector<const PageRecord*> rows;
    for (const PageRecord& record : table) {
        if (PassesGridFilter(record, filter))
            rows.push_back(&record);
    }
    return rows;
}

// The uri of each id and the records of each uri are found by walking the table twice rather than through
// its look-ups: a walk also finds every record of a URI that a hand-edited crawl result holds twice, and
// two walks cost about what the plain view costs.
std::vector<const PageRecord*> LinkedRows(const PageTable& table, const IdList& ids, const GridFilter& filter)
{
    // The first record in table order holding each listed id.
    std::unordered_map<std::int64_t, const PageRecord*> holders;
    for (std::uint32_t id : ids)
        holders.emplace(id, nullptr);
    std::size_t unresolved = holders.size();
    for (const PageRecord& record : table) {
        if (unresolved == 0)
            break;
        const auto it = holders.find(record.id);
        if (it != holders.end() && !it->second) {
            it->second = &record;
            --unresolved;
        }
    }
    // How many times each URI is asked for.
    std::unordered_map<std::u16string_view, std::size_t, KeyedTextHasher> wanted;
    for (std::uint32_t id : ids) {
        if (const PageRecord* holder = holders[id])
            ++wanted[holder->uri];
    }
    std::vector<const PageRecord*> rows;
    if (wanted.empty())
        return rows;
    for (const PageRecord& record : table) {
        const auto it = wanted.find(record.uri);
        if (it != wanted.end() && PassesGridFilter(record, filter))
            rows.insert(rows.end(), it->second, &record);
    }
    return rows;
}

// A links view with an empty URI is no links view, as an empty search text is no search.
const GridLinksView* ActiveLinksView(const GridQuery& query)
{
    return query.links && !query.links->uri.empty() ? &*query.links : nullptr;
}

void AppendCriterion(std::u16string& line, const std::u16string& label, std::u16string_view value)
{
    if (value.empty())
        return;
    if (!line.empty())
        line += u" | ";
    line += label;
    line += u' ';
    line += value;
}

std::u16string CriteriaText(const GridQuery& query, std::u16string_view websiteName, const GridTexts& texts)
{
    const GridSearchTexts& search = query.filter.search;
    const GridLinksView* links = ActiveLinksView(query);
    const std::optional<LinkVerdict>& verdict = query.filter.verdict;
    if (!links && search.Empty() && !verdict) {
        const bool filtered = query.filter.toggles != GridFilter{}.toggles;
        return (filtered ? texts.filteredPages : texts.allPages) + u" " + std::u16string(websiteName);
    }
    std::u16string line;
    if (links)
        AppendCriterion(line, links->direction == LinksDirection::In ? texts.linksInLabel : texts.linksOutLabel,
                        links->uri);
    AppendCriterion(line, texts.uriSearchLabel, search.uri);
    AppendCriterion(line, texts.titleSearchLabel, search.title);
    AppendCriterion(line, texts.descriptionSearchLabel, search.description);
    AppendCriterion(line, texts.keywordsSearchLabel, search.keywords);
    if (verdict)
        AppendCriterion(line, texts.headers[static_cast<std::size_t>(GridColumn::Verdict)],
                        texts.verdicts[static_cast<std::size_t>(*verdict)]);
    return line;
}

}  // namespace

GridRowSet BuildGridRows(const PageTable& table, const GridQuery& query)
{
    GridRowSet set;
    set.query = query;
    const GridLinksView* links = ActiveLinksView(query);
    if (!links) {
        set.rows = PlainRows(table, query.filter);
    } else {
        const PageRecord* linked = table.Find(links->uri);
        if (!linked) {
            set.viewFound = false;
            return set;
        }
        const IdList& ids = links->direction == LinksDirection::In ? linked->linksIn : linked->linksOut;
        set.rows = LinkedRows(table, ids, query.filter);
    }
    // The table keeps its rows ascending by URI as they are added. The rows come in table order (by code
    // unit), so URIs that differ only in case stay in code-unit order.
    SortCodeUnitOrderedRowsByUri(set.rows);
    if (query.sort != GridSortState{})
        SortGridRows(set.rows, query.sort.column, query.sort.direction);
    set.tableSize = table.size();
    return set;
}

std::u16string GridInformationLine(const GridQuery& query, std::u16string_view websiteName, const GridTexts& texts,
                                   std::size_t shown, std::size_t tableSize)
{
    std::u16string line = CriteriaText(query, websiteName, texts);
    line += u" | ";
    if (shown != tableSize) {
        line += GroupDigits(static_cast<std::int64_t>(shown));
        line += u' ';
        line += texts.countOf;
        line += u' ';
    }
    line += GroupDigits(static_cast<std::int64_t>(tableSize));
    line += u' ';
    line += tableSize == 1 ? texts.onePage : texts.pages;
    return line;
}

}  // namespace corvane
