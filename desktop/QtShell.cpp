/*
 * Routes each request of the dispatcher and start-up either to the main window or to the Run
 * function of a dialog class, parented to the main window, and returns whatever Run gives back.
 * The crawl and grid windows also get the application settings of the window's session, and the
 * grid gets its table too. The export prompts come from the QtExportShell base.
 */
#include "desktop/QtShell.h"

#include "desktop/CEditArray.h"
#include "desktop/CEditWebsite.h"
#include "desktop/CGridDlg.h"
#include "desktop/CMainDlg.h"
#include "desktop/CMinMaxDefault.h"
#include "desktop/CUserAgentDlg.h"
#include "desktop/CWorkDlg.h"
#include "desktop/QtText.h"
#include "engine/UrlRules.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace corvane {

QtShell::QtShell(CMainDlg& window) : QtExportShell(&window), window_(window) {}

void QtShell::ShowHtml(std::u16string_view html)
{
    window_.ShowHtml(html);
}

void QtShell::SetPageButtons(const PageButtons& buttons)
{
    window_.SetPageButtons(buttons);
}

bool QtShell::AskYesNo(std::u16string_view text, std::u16string_view caption)
{
    // One override serves every base that declares AskYesNo, all with the question box of
    // QtExportShell.
    return QtExportShell::AskYesNo(text, caption);
}

void QtShell::ShowInformation(std::u16string_view text, std::u16string_view caption)
{
    // Parented to the main window, unlike the critical box below.
    QMessageBox::information(&window_, ToQString(caption), ToQString(text));
}

void QtShell::ShowCriticalError(std::u16string_view text, std::u16string_view caption)
{
    // With a null parent the box does not need the main window.
    QMessageBox::critical(nullptr, ToQString(caption), ToQString(text));
}

void QtShell::OpenUrl(std::u16string_view url)
{
    // An address the gate refuses is dropped without any message.
    if (PassesSchemeGate(url))
        QDesktopServices::openUrl(QUrl(ToQString(url)));
}

std::optional<WebsiteDialogState> QtShell::RunWebsiteDialog(const WebsiteDialogState& initial)
{
    return CEditWebsite::Run(&window_, initial);
}

std::optional<std::int32_t> QtShell::RunNumericSettingDialog(const NumericSettingDialogState& initial)
{
    return CMinMaxDefault::Run(&window_, initial);
}

std::optional<std::vector<std::u16string>> QtShell::RunListEditor(ListKind kind,
                                                                  const std::vector<std::u16string>& stored)
{
    return CEditArray::Run(&window_, kind, stored);
}

std::optional<std::u16string> QtShell::RunUserAgentDialog(std::u16string_view stored)
{
    return CUserAgentDlg::Run(&window_, stored);
}

bool QtShell::RunCrawlWindow(WebsiteSettings& website)
{
    // The crawl window's result is passed on as it is.
    return CWorkDlg::Run(&window_, website, window_.Session().application);
}

void QtShell::RunGridWindow(WebsiteSettings& website)
{
    // Besides the settings, the grid gets the session's table.
    CGridDlg::Run(&window_, website, window_.Session().application, window_.Session().table);
}

}  // namespace corvane
