// Ordering the grid's rows: the sort state that header clicks change and the sort by one column. Sorting only reads the
// records it points at, so it may run on a worker thread while no one changes them.
#pragma once

#include "model/PageRecord.h"
#include "ui/GridColumns.h"

#include <vector>

namespace corvane {

enum class SortDirection { Ascending, Descending };

struct GridSortState {
    GridColumn column = GridColumn::Uri;
    SortDirection direction = SortDirection::Ascending;

    // A click on the sort column flips the direction; a click on another column sorts it ascending.
    GridSortState AfterClick(GridColumn clicked) const;
    bool operator==(const GridSortState&) const = default;
};

// Sorts by the column's key: text keys with ASCII letters compared without case, number keys as numbers;
// descending reverses the key order. Rows with equal keys keep their order, so the result is
// deterministic and a column without a key (the blank one) changes nothing.
void SortGridRows(std::vector<const PageRecord*>& rows, GridColumn column, SortDirection direction);

// For rows whose URIs ascend by code unit (as a table walk gives them): the order that
// SortGridRows(rows, GridColumn::Uri, SortDirection::Ascending) gives, in about linear time when few
// URIs hold upper-case ASCII letters.
void SortCodeUnitOrderedRowsByUri(std::vector<const PageRecord*>& rows);

}  // namespace corvane
