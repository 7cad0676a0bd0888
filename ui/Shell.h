// Everything the command dispatcher asks of the desktop: the main window's page operations, message
// boxes, the dialogs, the crawl and grid windows and opening things with the system's default program.
// The desktop implements it with Qt; tests implement it with a script. User-interface thread only.
#pragma once

#include "model/WebsiteSettings.h"
#include "report/ScreenPages.h"
#include "store/ExportShell.h"
#include "store/UpdateCheck.h"
#include "ui/ListEditorDialog.h"
#include "ui/NumericSettingDialog.h"
#include "ui/WebsiteDialog.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class Shell : public virtual ExportShell, public virtual UpdateShell {
public:
    // Replaces the page in the browser view (the loading page comes first on the very first call).
    virtual void ShowHtml(std::u16string_view html) = 0;
    virtual void SetPageButtons(const PageButtons& buttons) = 0;
    // One question box for exports and the update offer alike: question icon, Yes and No; true for Yes.
    bool AskYesNo(std::u16string_view text, std::u16string_view caption) override = 0;
    // Message box with an information icon and an OK button.
    virtual void ShowInformation(std::u16string_view text, std::u16string_view caption) = 0;

    // Modal dialogs; nullopt when the user cancels. Each runs the rules of its ui/*Dialog.h.
    virtual std::optional<WebsiteDialogState> RunWebsiteDialog(const WebsiteDialogState& initial) = 0;
    virtual std::optional<std::int32_t> RunNumericSettingDialog(const NumericSettingDialogState& initial) = 0;
    virtual std::optional<std::vector<std::u16string>> RunListEditor(ListKind kind,
                                                                     const std::vector<std::u16string>& stored) = 0;
    virtual std::optional<std::u16string> RunUserAgentDialog(std::u16string_view stored) = 0;

    // Modal windows on the current website. The crawl window returns true when the crawl ran to its end.
    virtual bool RunCrawlWindow(WebsiteSettings& website) = 0;
    virtual void RunGridWindow(WebsiteSettings& website) = 0;
};

}  // namespace corvane
