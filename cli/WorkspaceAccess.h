// The workspace as the commands use it: the folder (created when missing), the website list with
// names, and website N of that list (numbered from 1, as `list` prints it). Failures throw
// CommandError with a message naming what went wrong. Main thread only.
#pragma once

#include "cli/CommandContext.h"
#include "model/WebsiteSettings.h"
#include "store/Workspace.h"

#include <string>

namespace corvane::cli {

std::filesystem::path OpenWorkspace(const CommandContext& context);

// The websites of the workspace, newest first, with their names.
WebsiteList ListWebsites(const std::filesystem::path& workspace);

// The 0-based list position of the website numbered `number` ("1" is the first).
std::size_t WebsitePosition(const WebsiteList& list, const std::string& number);

// Loads website `number` into `settings`.
void LoadWebsite(const WebsiteList& list, const std::string& number, WebsiteSettings& settings);

// Saves `settings` to their project file or throws.
void SaveWebsite(const WebsiteSettings& settings);

}  // namespace corvane::cli
