/*
 * Answers each view request by asking GridModel at that moment, mapping view columns to grid
 * columns through ColumnAt, which also decides alignment and header text. Only column 0 gets the
 * row's icon.
 */
#include "desktop/GridTableModel.h"

#include "desktop/QtText.h"
#include "desktop/Resources.h"

namespace corvane {
namespace {

Qt::Alignment AlignmentOf(int column)
{
    // Right alignment only where the column info says so, left otherwise, always centred
    // vertically.
    const bool right = ColumnInfo(ColumnAt(column)).alignment == CellAlignment::Right;
    return Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft);
}

}  // namespace

GridTableModel::GridTableModel(GridModel& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

int GridTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(grid_.RowCount());
}

int GridTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kGridColumnCount;
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole: return ToQString(grid_.CellText(row, ColumnAt(index.column())));
    case Qt::DecorationRole:
        if (index.column() == 0)
            return ImageListIcon(grid_.RowIcon(row));
        break;
    // Every row in a column shares that column's alignment.
    case Qt::TextAlignmentRole: return static_cast<int>(AlignmentOf(index.column()));
    default: break;
    }
    return {};
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range check comes before headers is indexed, so a stray section yields no value.
    if (orientation != Qt::Horizontal || section < 0 || section >= kGridColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole: return ToQString(grid_.Texts().headers[static_cast<std::size_t>(section)]);
    case Qt::TextAlignmentRole: return static_cast<int>(AlignmentOf(section));
    default: break;
    }
    return {};
}

}  // namespace corvane
