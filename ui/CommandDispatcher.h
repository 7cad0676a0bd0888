// The command dispatcher: every navigation of the browser view comes here; a command URL runs its
// command, the program's loading page (the file URL of res/kvelload.html beside the program) may open,
// and any other address goes to the system's default program.
// User-interface thread only; a command runs to its end (modal dialogs and windows included) inside
// Dispatch.
#pragma once

#include "store/WorkspaceLock.h"
#include "ui/CommandTable.h"
#include "ui/ProgramSession.h"
#include "ui/Shell.h"

#include <functional>
#include <string_view>

namespace corvane {

enum class NavigationVerdict { Allow, Cancel };

class CommandDispatcher {
public:
    CommandDispatcher(Shell& shell, ProgramSession& session) : shell_(shell), session_(session) {}

    NavigationVerdict Dispatch(std::u16string_view url);

    // The screens, also reached through the main window's page buttons.
    void ShowWebsiteListPage();
    void ShowReportListPage();
    void ShowAboutPage();
    void ShowDetailsPage(std::u16string_view projectFilePath);

private:
    void Run(const CommandCall& call);
    void RunIndexed(Command command, std::size_t index);
    void CheckForUpdate();
    void ToggleAutoUpdate();
    void SwitchLanguage();
    // The workspace's edit lock, shared with the command line, waited for.
    WorkspaceLock LockForEdit() const;
    // Applies an edit of the details page to the current website's project file as it is now, under the
    // edit lock, and shows the details page again (the website list when the website was deleted meanwhile).
    void ApplyEdit(const std::function<void(WebsiteSettings&)>& change);
    void AddWebsite();
    void EditNameAndUri();
    void RunCrawl(bool fromDetailsPage);
    void DeleteWebsite(std::size_t index);
    void EditNumericSetting(Command command);
    void EditList(ListKind kind);
    void EditUserAgent();
    void ToggleAndSave(bool WebsiteSettings::*flag);
    void ExportSitemap();
    void RebuildReports();
    void ShowCurrentDetailsPage() { ShowDetailsPage(session_.website.projectFilePath); }

    Shell& shell_;
    ProgramSession& session_;
};

}  // namespace corvane
