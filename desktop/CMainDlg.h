// The main window: the bar of five page buttons and the web view below it, in which every screen of the
// program is shown and every click on a link goes to the command dispatcher. It runs start-up while it
// opens and keeps its placement between runs. User-interface thread.
#pragma once

#include "report/ScreenPages.h"
#include "store/StartUp.h"
#include "ui/CommandDispatcher.h"
#include "ui/ProgramSession.h"

#include <QTranslator>
#include <QWidget>

#include <array>
#include <memory>
#include <string_view>

namespace corvane {

class CStaticMenu;
class PageView;
class QtShell;
class StartUpNetwork;

enum PageButtonId {
    kWebsiteListButton = 1002,
    kAboutButton = 1003,
    kHelpButton = 1004,
    kReportListButton = 1005,
    kPrintButton = 1006
};

class CMainDlg : public QWidget {
    Q_OBJECT

public:
    CMainDlg();
    ~CMainDlg() override;

    // Start-up, placement, title, buttons, then the website list page; the network steps of start-up
    // follow on their own thread. When start-up ends the program, the result says with which exit code.
    StartUpResult Open(const StartUpOptions& options = {});

    // A second start asked for the window: shown normally, also from the minimised state, and in front.
    void BringToFront();

    void ShowHtml(std::u16string_view html);
    void SetPageButtons(const PageButtons& buttons);

    CommandDispatcher& Dispatcher() { return *dispatcher_; }
    ProgramSession& Session() { return session_; }
    PageView& View() { return *view_; }
    CStaticMenu& Button(PageButtonId id);

signals:
    // A link the user clicked went to the dispatcher.
    void LinkDispatched(const QUrl& url);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateButtons();
    void LayOut();
    void RestorePlacement();
    void SavePlacement();
    void OnCommand(int id);
    void OpenHelp();
    void OnUpdateAnswer(const UpdateInfo& info);
    void InstallQtTranslation();
    int BarHeight() const;

    ProgramSession session_;
    std::unique_ptr<QtShell> shell_;
    std::unique_ptr<CommandDispatcher> dispatcher_;
    std::unique_ptr<StartUpNetwork> network_;
    std::unique_ptr<QTranslator> qtTexts_;
    PageView* view_ = nullptr;
    std::array<CStaticMenu*, 5> buttons_{};
};

}  // namespace corvane
