// The main window's page operations that need no platform: showing a screen page with its page
// buttons, a report file read back from disk, and the report page of a website.
// User-interface thread only.
#pragma once

#include "model/WebsiteSettings.h"
#include "report/ScreenPages.h"
#include "ui/Shell.h"

#include <string_view>

namespace corvane {

void ShowScreenPage(Shell& shell, const ScreenPage& page);

// Shows the file "project file path + suffix" of `website`; when it cannot be read, a page saying so.
// True when the file was read.
bool ShowReportFile(Shell& shell, const WebsiteSettings& website, std::u16string_view suffix);

// Enables all three page buttons, loads the website of `projectFilePath` into `website` and shows its
// main report.
void ShowReportPage(Shell& shell, WebsiteSettings& website, std::u16string_view projectFilePath);

}  // namespace corvane
