// The rows of a grid refill from a const page table: the plain view or a links view. BuildGridRows only
// reads, so it may run on a worker thread while no other thread uses the table; the rows point into the
// table and stay valid while it is unchanged.
#pragma once

#include "model/PageRecord.h"
#include "model/PageTable.h"
#include "ui/GridColumns.h"
#include "ui/GridFilter.h"
#include "ui/GridSort.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class LinksDirection { In, Out };

// The pages whose ids are in linksIn (In) or linksOut (Out) of the record whose uri equals `uri` exactly.
// An empty uri sets no links view.
struct GridLinksView {
    LinksDirection direction = LinksDirection::In;
    std::u16string uri;
    bool operator==(const GridLinksView&) const = default;
};

// Everything a refill depends on.
struct GridQuery {
    GridFilter filter;
    std::optional<GridLinksView> links;
    GridSortState sort;  // a refill keeps the order that the header shows
};

struct GridRowSet {
    // False when a links view names a URI that no record has: the grid then keeps its rows and its
    // information line.
    bool viewFound = true;
    // Sorted by query.sort, from the order the table keeps rows as they are added: ascending by URI without
    // regard to ASCII case, URIs equal but for case in code-unit order, equal URIs in table order.
    std::vector<const PageRecord*> rows;
    GridQuery query;            // what the rows were built for, which the information line describes
    std::size_t tableSize = 0;  // every record of the table, shown or not
};

// Plain view: the records that pass the filter. Links view: for each id of the list, in order, every
// record with the uri of the first record holding that id, if it passes the filter (an id listed twice
// gives its rows twice; an id without a record gives none).
GridRowSet BuildGridRows(const PageTable& table, const GridQuery& query);

// The line above the table: texts.allPages (texts.filteredPages while a toggle differs from the window's
// opening state), a blank and the website's name while no search text, links view or verdict is set;
// otherwise the set criteria, each as its label, a blank and its value, joined by " | " in the order links in,
// links out, URI, title, description, keywords, verdict. Then " | " and the count: "12 of 345 pages", or
// "345 pages" when every record of the table is shown.
std::u16string GridInformationLine(const GridQuery& query, std::u16string_view websiteName, const GridTexts& texts,
                                   std::size_t shown, std::size_t tableSize);

}  // namespace corvane
