/*
 * Sets each cell's elide mode from its grid column, middle or right, after Qt's default style
 * setup, which it overrides.
 */
#include "desktop/GridCellDelegate.h"

#include "ui/GridColumns.h"

namespace corvane {

Qt::TextElideMode GridCellDelegate::ElideModeOf(const QModelIndex& index)
{
    return ElideOf(ColumnAt(index.column())) == CellElide::Middle ? Qt::ElideMiddle : Qt::ElideRight;
}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = ElideModeOf(index);
}

}  // namespace corvane
