// The two lists of the crawl progress window: a table model over rows the crawl window view keeps
// (the statistics or the workers), and the look both list views share. User-interface thread; the
// rows must outlive the model and keep their number.
#pragma once

#include "ui/CrawlWindowView.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class QTableView;

namespace corvane {

class CWorkDlgListModel final : public QAbstractTableModel {
public:
    // `headers` name the two columns; every row shows image `imageListPosition` before its first
    // column, and the second column is aligned by `valueAlignment`.
    CWorkDlgListModel(const std::vector<CrawlWindowRow>& rows, QStringList headers, int imageListPosition,
                      Qt::Alignment valueAlignment, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The second column of `row` changed in the rows; repaints that cell alone.
    void ValueChanged(int row);

private:
    const std::vector<CrawlWindowRow>& rows_;
    QStringList headers_;
    int imageListPosition_;
    Qt::Alignment valueAlignment_;
};

// Grid lines, whole rows selected, no editing, no keyboard focus, the small list font, rows as high as a
// line of it or an image-list icon, columns the user can resize.
void SetUpCrawlList(QTableView& list);

}  // namespace corvane
