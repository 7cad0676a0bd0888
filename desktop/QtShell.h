// Everything the command dispatcher and start-up ask of the desktop, on Qt: the main window's pages,
// message boxes, the setting dialogs, the crawl and grid windows, the export dialogs and opening
// addresses and files with the user's default programs. User-interface thread.
#pragma once

#include "desktop/QtExportShell.h"
#include "store/StartUp.h"
#include "ui/Shell.h"

namespace corvane {

class CMainDlg;

class QtShell : public Shell, public StartUpShell, public QtExportShell {
public:
    explicit QtShell(CMainDlg& window);

    void ShowHtml(std::u16string_view html) override;
    void SetPageButtons(const PageButtons& buttons) override;
    bool AskYesNo(std::u16string_view text, std::u16string_view caption) override;
    void ShowInformation(std::u16string_view text, std::u16string_view caption) override;
    // Start-up's one message, shown before the window and without it.
    void ShowCriticalError(std::u16string_view text, std::u16string_view caption) override;
    // Only web and mail addresses go to the system; a page cannot make a click launch another handler.
    void OpenUrl(std::u16string_view url) override;

    std::optional<WebsiteDialogState> RunWebsiteDialog(const WebsiteDialogState& initial) override;
    std::optional<std::int32_t> RunNumericSettingDialog(const NumericSettingDialogState& initial) override;
    std::optional<std::vector<std::u16string>> RunListEditor(ListKind kind,
                                                             const std::vector<std::u16string>& stored) override;
    std::optional<std::u16string> RunUserAgentDialog(std::u16string_view stored) override;

    bool RunCrawlWindow(WebsiteSettings& website) override;
    void RunGridWindow(WebsiteSettings& website) override;

private:
    CMainDlg& window_;
};

}  // namespace corvane
