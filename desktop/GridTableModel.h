// The grid's rows as a Qt table model: a view onto ui/GridModel, which decides rows, cells, icons and
// order. Every cell is computed when the view asks for it, so only the visible rows cost anything.
// User-interface thread; the grid model may change only inside Replace.
#pragma once

#include "ui/GridModel.h"

#include <QAbstractTableModel>

namespace corvane {

class GridTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridTableModel(GridModel& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Runs `change` on the grid model's rows while the views forget the old ones.
    template <typename Change>
    void Replace(Change&& change)
    {
        beginResetModel();
        change(grid_);
        endResetModel();
    }

private:
    GridModel& grid_;
};

}  // namespace corvane
