/*
 * Shows pages through the shell: a screen page sets its buttons before its HTML, and a report file
 * named by the project file path plus a suffix is read, decoded and shown, or an error page names
 * it. ShowReportPage loads the website before it shows the main report.
 */
#include "ui/MainWindowPages.h"

#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "store/TextFileReading.h"
#include "store/Workspace.h"

#include <string>

namespace corvane {

void ShowScreenPage(Shell& shell, const ScreenPage& page)
{
    shell.SetPageButtons(page.buttons);
    shell.ShowHtml(page.html);
}

bool ShowReportFile(Shell& shell, const WebsiteSettings& website, std::u16string_view suffix)
{
    const std::u16string fileName = website.projectFilePath + std::u16string(suffix);
    std::string bytes;
    // An empty project path fails without any read.
    if (website.projectFilePath.empty() || !ReadFileBytes(PathFromText(fileName), bytes)) {
        shell.ShowHtml(u"ERROR: CANNOT LOAD FILE:" + fileName);
        return false;
    }
    shell.ShowHtml(DecodeTextFileBytes(bytes));
    return true;
}

void ShowReportPage(Shell& shell, WebsiteSettings& website, std::u16string_view projectFilePath)
{
    shell.SetPageButtons(PageButtons{});
    Load(website, projectFilePath);
    ShowReportFile(shell, website, kWebsiteFileSuffixes[static_cast<std::size_t>(WebsiteFile::MainReport)]);
}

}  // namespace corvane
