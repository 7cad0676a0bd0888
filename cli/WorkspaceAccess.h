// The workspace as the commands use it: the folder (created when missing), the website list with
// names, and the website a command names. A selector is a number of the list (from 1, as `list`
// prints it; numbers change whenever a website is saved), or one that stays: the project file's name
// as `list` prints it, the exact URI or the exact NAME. Failures throw CommandError with a message
// naming what went wrong. Main thread only.
#pragma once

#include "cli/CommandContext.h"
#include "model/WebsiteSettings.h"
#include "store/Workspace.h"
#include "store/WorkspaceLock.h"

#include <string>

namespace corvane::cli {

// The workspace folder, created when missing, with the temporary files of saves killed long ago removed.
std::filesystem::path OpenWorkspace(const CommandContext& context);

// The workspace's edit lock, waited for; held while a command reads and rewrites project files.
WorkspaceLock LockForEdit(const std::filesystem::path& workspace);
// The workspace's crawl lock; a crawl already running makes this throw, naming its process.
WorkspaceLock LockForCrawl(const std::filesystem::path& workspace);

// The websites of the workspace, newest first, with their names.
WebsiteList ListWebsites(const std::filesystem::path& workspace);

// The 0-based list position of the website that `selector` names: digits are a number ("1" is the
// first), anything else the project file's name, else the exact URI, else the exact NAME. A URI or
// NAME that more than one website has is refused with their file names.
std::size_t WebsitePosition(const WebsiteList& list, const std::string& selector);

// Loads the website that `selector` names into `settings`.
void LoadWebsite(const WebsiteList& list, const std::string& selector, WebsiteSettings& settings);

// The stable selector of a website: its project file's name.
std::string WebsiteSelector(std::u16string_view projectFilePath);

// Saves `settings` to their project file or throws.
void SaveWebsite(const WebsiteSettings& settings);

}  // namespace corvane::cli
