// The four screens of the main window that are not reports: website list, report list, website details
// and about page, built from their templates each time they are shown and never written to disk.
// User-interface thread only: the list pages and the details page load project files into the current website.
#pragma once

#include "model/WebsiteSettings.h"
#include "store/Configuration.h"
#include "store/Workspace.h"

#include <string>
#include <string_view>

namespace corvane {

// Which of the main window's three page buttons are enabled while a page is shown.
struct PageButtons {
    bool websiteList = true;
    bool about = true;
    bool reportList = true;

    bool operator==(const PageButtons&) const = default;
};

struct ScreenPage {
    std::u16string html;
    PageButtons buttons;
};

struct AboutPageOptions {
    bool autoUpdate = true;
    // The current display name, which the language command changes before the next start.
    std::u16string_view languageDisplayName;
    // The language the program runs in; German shows the German licence text.
    UiLanguage language = UiLanguage::English;
    // The language command chose another language, which comes with the next start: the page says so and
    // offers to keep the running one.
    bool languageAfterRestart = false;
};

// Enumerates the workspace into `list`, then for each website in turn loads it into `current`, takes its
// NAME as the list's display name, builds its row and resets `current`. With an empty list `current`
// stays as it was.
ScreenPage BuildWebsiteListPage(const ApplicationPaths& paths, WebsiteList& list, WebsiteSettings& current);

// As the website list page, but only websites with a finished crawl (LAST not empty) get a row, and
// `current` is reset only after such a row: when the last listed website was never crawled, it stays
// loaded.
ScreenPage BuildReportListPage(const ApplicationPaths& paths, WebsiteList& list, WebsiteSettings& current);

// Loads the website of `projectFilePath` into `current`, where it stays, and shows its settings.
ScreenPage BuildWebsiteDetailsPage(const ApplicationPaths& paths, std::u16string_view projectFilePath,
                                   WebsiteSettings& current);

ScreenPage BuildAboutPage(const ApplicationPaths& paths, const AboutPageOptions& options);

}  // namespace corvane
