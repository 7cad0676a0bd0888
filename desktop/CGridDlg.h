// The grid window: every page of the current website's crawl result as a row of a table that sorts by a
// header click, narrows by filter toggles and a search, shows the pages linking to or from one page, and
// exports its rows. The rules are ui/GridModel.h; loading, refills, sorts and releasing the table run on
// a worker thread while the window is disabled, so the user-interface thread never waits on a large table.
// User-interface thread.
#pragma once

#include "desktop/GridWorker.h"
#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "store/StartUp.h"
#include "ui/CsvExport.h"
#include "ui/GridColumnWidths.h"
#include "ui/GridModel.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QTableView;

namespace corvane {

class GridTableModel;
class GridToolbar;

class CGridDlg : public QDialog {
    Q_OBJECT

public:
    // The crawl result of `website` is loaded into `table` when the window is first shown, and the table
    // is cleared when it closes. The three must outlive the window.
    CGridDlg(QWidget* owner, const WebsiteSettings& website, const ApplicationState& application, PageTable& table);
    ~CGridDlg() override;

    // Opens the window modally for the current website; returns when it has closed.
    static void Run(QWidget* owner, const WebsiteSettings& website, const ApplicationState& application,
                    PageTable& table);

    const GridModel& Model() const { return model_; }
    // A load, refill, sort or close is running; the window takes no input meanwhile.
    bool Busy() const { return worker_.Busy(); }
    // Replaces the dialogs of the exports (tests answer them).
    void SetExportShell(std::unique_ptr<CsvExportShell> shell);

    // Closing (close box, Escape): stores the placement and the column widths, then releases the table.
    void done(int result) override;

signals:
    // Background work has ended and the window takes input again.
    void Idle();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetUpTable();
    void LayOut();
    void RestoreColumnWidths();
    GridColumnWidths ColumnWidths() const;

    template <typename Work, typename Done>
    void RunInBackground(Work work, Done done);
    void Load();
    void Refill();
    void Adopt(GridRowSet set);
    void SortBy(GridColumn column);
    void ShowSortState();

    void OnCommand(int id);
    void ShowContextMenu(const QPoint& position);
    std::optional<std::size_t> FirstSelectedRow() const;
    void SelectRow(std::size_t row);
    void CopyRowUri();
    void OpenRowUri();
    void ShowLinks(LinksDirection direction);
    void Search();

    const WebsiteSettings& website_;
    const ApplicationState& application_;
    PageTable& table_;
    GridModel model_;
    std::unique_ptr<CsvExportShell> exportShell_;
    GridToolbar* toolbar_ = nullptr;
    QLabel* information_ = nullptr;
    QTableView* view_ = nullptr;
    GridTableModel* tableModel_ = nullptr;
    bool loadStarted_ = false;
    bool closed_ = false;
    // Last, so that a running job ends before anything it reads goes away.
    GridWorker worker_{this};
};

}  // namespace corvane
