// How the grid window draws a cell: as Qt's item delegate does, with the column's own way of shortening a
// text too long for it. User-interface thread.
#pragma once

#include <QStyledItemDelegate>

namespace corvane {

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static Qt::TextElideMode ElideModeOf(const QModelIndex& index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace corvane
