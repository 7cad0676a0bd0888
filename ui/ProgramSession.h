// What the main window's commands work on for the whole run: the start-up state, the current website,
// the website list as last enumerated and the loaded page table. User-interface thread only.
#pragma once

#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "store/StartUp.h"
#include "store/Workspace.h"

#include <string>

namespace corvane {

struct ProgramSession {
    ApplicationState application;
    WebsiteSettings website;  // the current website
    WebsiteList websites;
    PageTable table;  // the crawl result of the current website once a command loaded it
    // The language the language command chose; the texts in use change only at the next start.
    std::u16string languageDisplayName;

    // The folder the pages' images resolve against, as text ending with "/".
    std::u16string ProgramFolderText() const;
    // The file URL of the loading page in res/, the one address the view may open.
    std::u16string LoadingPageUrl() const;
};

}  // namespace corvane
