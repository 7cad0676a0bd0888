/*
 * Adapts a vector of two-string rows to a two-column Qt table and sets up the views that show
 * them. The model keeps a reference to the rows and reads them on every request, so it raises no
 * signal of its own; after changing a value in place, the owner calls ValueChanged. SetUpCrawlList
 * gives each list view the shared look, while the model supplies each cell's text, icon and
 * alignment.
 */
#include "desktop/CWorkDlgList.h"

#include "desktop/QtText.h"
#include "desktop/Resources.h"
#include "desktop/SharedLook.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace corvane {

namespace {

constexpr int kIconSize = 16;

}  // namespace

CWorkDlgListModel::CWorkDlgListModel(const std::vector<CrawlWindowRow>& rows, QStringList headers,
                                     int imageListPosition, Qt::Alignment valueAlignment, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), headers_(std::move(headers)), imageListPosition_(imageListPosition),
      valueAlignment_(valueAlignment)
{
}

int CWorkDlgListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CWorkDlgListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CWorkDlgListModel::data(const QModelIndex& index, int role) const
{
    // Makes sure the index belongs to this model and lies within the rows before rows_ is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const CrawlWindowRow& row = rows_[static_cast<std::size_t>(index.row())];
    const bool first = index.column() == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:  // the whole text where a narrow column cuts it short
        return ToQString(first ? row.first : row.second);
    // Only the first column carries an icon, and every row shows the same image.
    case Qt::DecorationRole: return first ? QVariant(ImageListIcon(imageListPosition_)) : QVariant();
    case Qt::TextAlignmentRole:
        // The first column is always left-aligned and the value column follows valueAlignment_;
        // both are centred vertically.
        return QVariant::fromValue((first ? Qt::Alignment(Qt::AlignLeft) : valueAlignment_) | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant CWorkDlgListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section past the given headers gets no header text rather than reading out of range.
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return {};
    if (role == Qt::DisplayRole)
        return headers_[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((section == 0 ? Qt::Alignment(Qt::AlignLeft) : valueAlignment_) | Qt::AlignVCenter);
    return {};
}

void CWorkDlgListModel::ValueChanged(int row)
{
    // Only the value column is signalled, so a changed first column or a changed number of rows
    // would not reach the view. Both roles are named because data serves display and tooltip from
    // the same text.
    const QModelIndex cell = index(row, 1);
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::ToolTipRole});
}

void SetUpCrawlList(QTableView& list)
{
    list.setFont(Fonts().small);
    list.setShowGrid(true);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setWordWrap(false);
    list.setCornerButtonEnabled(false);
    list.setIconSize(QSize(kIconSize, kIconSize));
    // The lists only show the crawl: the keys belong to the window (Escape), and no focus frame sits on a cell.
    list.setFocusPolicy(Qt::NoFocus);
    list.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView& rows = *list.verticalHeader();
    rows.hide();
    // The row must hold either a line of the small font with 4 pixels to spare or an icon with 2.
    // For example, a 13-pixel font gives 17 and the icon 18, so rows are 18 high.
    const int rowHeight = std::max(QFontMetrics(Fonts().small).height() + 4, kIconSize + 2);
    rows.setMinimumSectionSize(1);
    // Fixed mode keeps every row at rowHeight, and the user cannot drag them.
    rows.setSectionResizeMode(QHeaderView::Fixed);
    rows.setDefaultSectionSize(rowHeight);

    QHeaderView& columns = *list.horizontalHeader();
    columns.setFont(Fonts().small);
    columns.setHighlightSections(false);
    columns.setSectionsMovable(false);
    columns.setStretchLastSection(false);
    // The user can drag column widths, and since the last column does not stretch, the window sets
    // the widths itself.
    columns.setSectionResizeMode(QHeaderView::Interactive);
}

}  // namespace corvane
