/*
 * Keeps one GridQuery (filter, links view and sort state) beside the row pointers and the
 * information line that describe the window. Most commands only edit the query. The caller then
 * calls Refill, or runs BuildGridRows itself and hands the result to Adopt, which replaces the
 * rows and rebuilds the line. Sort and ClickHeader reorder the current rows in place without a
 * refill.
 */
#include "ui/GridModel.h"

#include "engine/UrlRules.h"

#include <utility>

namespace corvane {

GridModel::GridModel(GridTexts texts, std::u16string websiteName, bool skipExternal)
    : texts_(std::move(texts)), websiteName_(std::move(websiteName)), skipExternal_(skipExternal)
{
}

std::u16string GridModel::CellText(std::size_t row, GridColumn column) const
{
    // `at` throws std::out_of_range for a row past the end, where RowUri answers nullopt.
    return corvane::CellText(*rows_.at(row), column, texts_, skipExternal_);
}

int GridModel::RowIcon(std::size_t row) const
{
    return corvane::RowIcon(*rows_.at(row));
}

std::u16string GridModel::WindowTitle() const
{
    return texts_.windowTitle + u" - " + websiteName_;
}

void GridModel::Adopt(GridRowSet set)
{
    // The rows and the information line from before stay, even though query_ may already hold the
    // new links view.
    if (!set.viewFound)
        return;
    rows_ = std::move(set.rows);
    // The line describes set.query, the query the rows were built from, which may differ from
    // query_ if a command ran while they were built elsewhere.
    informationLine_ = GridInformationLine(set.query, websiteName_, texts_, rows_.size(), set.tableSize);
}

void GridModel::AdoptSorted(std::vector<const PageRecord*> rows, GridSortState state)
{
    rows_ = std::move(rows);
    // Reordering changes neither the criteria nor the counts, so the information line is kept.
    query_.sort = state;
}

void GridModel::Refill(const PageTable& table)
{
    Adopt(BuildGridRows(table, query_));
}

void GridModel::Toggle(GridToggle toggle)
{
    SetToggle(toggle, !query_.filter.IsOn(toggle));
}

void GridModel::SetToggle(GridToggle toggle, bool on)
{
    query_.filter.Set(toggle, on);
}

void GridModel::SetSearchTexts(GridSearchTexts texts)
{
    query_.filter.search = std::move(texts);
}

void GridModel::SetVerdictFilter(std::optional<LinkVerdict> verdict)
{
    query_.filter.verdict = verdict;
}

void GridModel::SetLinksView(std::optional<GridLinksView> view)
{
    // An empty URI is stored as no view, so LinksView() and BuildGridRows agree that none is
    // active.
    if (view && view->uri.empty())
        view.reset();
    query_.links = std::move(view);
}

std::optional<GridMessage> GridModel::ShowLinksOfRow(LinksDirection direction, std::optional<std::size_t> firstSelected)
{
    const std::optional<std::u16string> uri = RowUri(firstSelected);
    if (!uri)
        return GridMessage{texts_.noSelectionText, texts_.noSelectionCaption};
    SetLinksView(GridLinksView{direction, *uri});
    // The toggles and any verdict filter still apply to the linked pages.
    query_.filter.search = {};
    return std::nullopt;
}

void GridModel::CloseSearch()
{
    query_.links.reset();
    query_.filter.search = {};
}

void GridModel::Reset()
{
    using enum GridToggle;
    for (GridToggle toggle : {Internal, External, StatusBelow300, Status3xx, Status4xx, Status5xx})
        SetToggle(toggle, true);
    query_.filter.search.uri.clear();
    query_.filter.search.title.clear();
    query_.filter.verdict.reset();
    query_.links.reset();
}

void GridModel::ClickHeader(GridColumn column)
{
    // From Uri ascending, another click on Uri gives Uri descending, and a click on Title gives
    // Title ascending.
    Sort(query_.sort.AfterClick(column));
}

void GridModel::Sort(GridSortState state)
{
    query_.sort = state;
    SortGridRows(rows_, state.column, state.direction);
}

std::optional<std::u16string> GridModel::RowUri(std::optional<std::size_t> firstSelected) const
{
    // An index past the end, such as a selection left over after a refill shrank the rows, counts
    // as no selection.
    if (!firstSelected || *firstSelected >= rows_.size())
        return std::nullopt;
    return rows_[*firstSelected]->uri;
}

std::optional<std::u16string> GridModel::UriToOpen(std::optional<std::size_t> firstSelected) const
{
    std::optional<std::u16string> uri = RowUri(firstSelected);
    // A URI that fails the scheme gate is treated like no selection.
    if (uri && !PassesSchemeGate(*uri))
        uri.reset();
    return uri;
}

}  // namespace corvane
