// The crawl progress window: the crawl of the current website with its four buttons, the statistics
// and worker lists and the progress bar. It renders the crawl window model (ui/CrawlWindowModel.h),
// which a timer on the user-interface thread refreshes; the crawl thread never touches a widget.
// User-interface thread only. `website` and `application` must outlive the window.
#pragma once

#include "desktop/CWorkDlgLayout.h"
#include "desktop/CWorkDlgList.h"
#include "store/StartUp.h"
#include "ui/CrawlWindowModel.h"

#include <QDialog>
#include <QTimer>

#include <filesystem>

class QLabel;
class QProgressBar;
class QTableView;

namespace corvane {

class CStaticMenu;

class CWorkDlg final : public QDialog {
    Q_OBJECT

public:
    // The buttons' ids, which are also their commands.
    enum Command { kStart = 1008, kStop = 1009, kReset = 1010, kClose = 1011 };

    CWorkDlg(WebsiteSettings& website, const ApplicationState& application, QWidget* owner = nullptr);
    ~CWorkDlg() override;

    // Runs the window modally; true when a crawl ran to its end and the window was closed with Close.
    static bool Run(QWidget* owner, WebsiteSettings& website, const ApplicationState& application);

    const CrawlWindowModel& Model() const { return model_; }

public slots:
    // Escape and the close box: ends the crawl and closes, unless analysis, save and reports run.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnCommand(int id);
    // Takes the newest state of the crawl and repaints what changed.
    void Refresh();
    void ShowButtons();
    void ShowOutcome();
    void SaveWindowState();
    CWorkDlgLayout CurrentLayout() const;
    CStaticMenu* MakeButton(Command id, int normal, int hover, int disabled, QSize fallback);

    std::filesystem::path configFile_;
    CrawlWindowModel model_;
    // After the model, whose rows they read, so that they go first.
    CWorkDlgListModel statisticsModel_;
    CWorkDlgListModel workerModel_;

    CStaticMenu* start_ = nullptr;
    CStaticMenu* stop_ = nullptr;
    CStaticMenu* reset_ = nullptr;
    CStaticMenu* close_ = nullptr;
    QTableView* statistics_ = nullptr;
    QTableView* workers_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* outcome_ = nullptr;  // how a complete crawl ended, in the button row
    int statisticsWidth_ = 0;    // what the statistics list's columns need
    QTimer refreshTimer_;
};

}  // namespace corvane
