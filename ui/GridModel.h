// The grid window without its widgets: rows, cells, icons, information line, filter and sort state, and the
// commands. User-interface thread; a refill may build its rows elsewhere (Query, BuildGridRows, Adopt).
// The rows point into the page table: Clear them before the table is cleared or reloaded.
#pragma once

#include "model/PageTable.h"
#include "ui/GridColumns.h"
#include "ui/GridFilter.h"
#include "ui/GridRows.h"
#include "ui/GridSort.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A message box to show: text and caption, with the information icon.
struct GridMessage {
    std::u16string text;
    std::u16string caption;
};

class GridModel {
public:
    // `websiteName` and `skipExternal` are the current website's NAME and SKIPEXTERNAL.
    GridModel(GridTexts texts, std::u16string websiteName, bool skipExternal);

    // What the window shows.
    const std::vector<const PageRecord*>& Rows() const { return rows_; }
    std::size_t RowCount() const { return rows_.size(); }
    std::u16string CellText(std::size_t row, GridColumn column) const;
    int RowIcon(std::size_t row) const;
    const std::u16string& InformationLine() const { return informationLine_; }
    // Language text 100, " - ", the website's name.
    std::u16string WindowTitle() const;
    const GridTexts& Texts() const { return texts_; }

    // State.
    const GridFilter& Filter() const { return query_.filter; }
    const std::optional<GridLinksView>& LinksView() const { return query_.links; }
    const GridSortState& SortState() const { return query_.sort; }

    // Refill: Adopt takes the rows and the information line of the query they were built for; a set whose
    // links view was not found changes nothing. The query holds the sort state, so a refill keeps the order
    // that the header shows.
    const GridQuery& Query() const { return query_; }
    void Adopt(GridRowSet set);
    // The rows shown now, sorted elsewhere by `state`: the sort state changes, the information line stays.
    void AdoptSorted(std::vector<const PageRecord*> rows, GridSortState state);
    void Refill(const PageTable& table);
    // Drops the rows, before the page table is cleared.
    void Clear() { rows_.clear(); }

    // Commands after which the caller refills.
    void Toggle(GridToggle toggle);
    void SetToggle(GridToggle toggle, bool on);
    // The search dialog's OK; an active links view stays.
    void SetSearchTexts(GridSearchTexts texts);
    // Only records with this verdict; nullopt shows every verdict.
    void SetVerdictFilter(std::optional<LinkVerdict> verdict);
    // Sets or clears the links view (an empty URI clears it) and leaves the search texts alone.
    void SetLinksView(std::optional<GridLinksView> view);
    // Links in / links out of the first selected row: sets that view and clears the search texts.
    // Without a selection nothing changes and the message to show is returned instead (then no refill).
    std::optional<GridMessage> ShowLinksOfRow(LinksDirection direction, std::optional<std::size_t> firstSelected);
    // Clears the links view and all four search texts.
    void CloseSearch();
    // Turns the six side and status toggles on and clears the URI and title searches and the links view;
    // the description and keyword searches and the HTML-only toggle stay.
    void Reset();

    // Commands that take effect at once.
    // A header click: flips or sets the sort state, then sorts the rows.
    void ClickHeader(GridColumn column);
    // Sets the sort state and sorts the rows by it.
    void Sort(GridSortState state);
    // The column 1 text of the first selected row ("copy uri"); nullopt without a selection.
    std::optional<std::u16string> RowUri(std::optional<std::size_t> firstSelected) const;
    // The URI that a double-click or "open uri" hands to the system: the row's URI when it is an http,
    // https, mailto or ftp URI (the only schemes a crawl records), so that a hand-edited crawl result
    // cannot make a click launch another kind of handler; nullopt otherwise or without a selection.
    std::optional<std::u16string> UriToOpen(std::optional<std::size_t> firstSelected) const;

private:
    GridTexts texts_;
    std::u16string websiteName_;
    bool skipExternal_;
    GridQuery query_;
    std::vector<const PageRecord*> rows_;
    std::u16string informationLine_;
};

}  // namespace corvane
