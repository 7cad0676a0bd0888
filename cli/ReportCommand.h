// `corvane report N`: rebuilds the eight report files of website N from its crawl result file, and the
// report step that `crawl` runs at completion. Main thread, or the crawl thread for the hook.
#pragma once

#include "cli/Arguments.h"
#include "cli/CommandContext.h"
#include "model/PageTable.h"
#include "model/WebsiteSettings.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace corvane::cli {

// What the report files need from the program's installation: its folder (whose res/ holds the page
// images) and the language texts of their labels, loaded from the language file that config.ini of
// `workspace` names. A missing language file leaves the labels empty and says so on `err`.
std::u16string PrepareReports(const std::filesystem::path& workspace, std::ostream& err);

// One line per detail page that lists something, "SECTION: PATH" (only the path while no language file
// is loaded), for the lines after the main report's path.
void PrintDetailReports(std::ostream& out, const PageTable& table, const WebsiteSettings& website);

// If the next argument is --portable-reports, consumes it and its folder.
bool TakePortableReportsFolder(Arguments& args, std::filesystem::path& folder);

// After the report lines: "portable reports: FOLDER/report.html"; throws CommandError when they could not
// be written.
void PrintPortableReports(bool written, const std::filesystem::path& folder, std::ostream& out);

// `report N`: exit code 0 with the main report's path on `out`, then the detail pages as PrintDetailReports
// writes them, and with --portable-reports DIR the same pages standing alone in DIR; 1 when website N has
// no crawl result.
int ReportCommand(Arguments& args, const CommandContext& context);

}  // namespace corvane::cli
