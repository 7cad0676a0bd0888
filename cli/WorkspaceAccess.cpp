#include "cli/WorkspaceAccess.h"

#include "cli/Arguments.h"
#include "store/ProjectFile.h"
#include "text/Utf16Text.h"

#include <charconv>

namespace corvane::cli {

std::filesystem::path OpenWorkspace(const CommandContext& context)
{
    const std::filesystem::path folder = WorkspaceFolder(context.workspaceOverride);
    if (!CreateWorkspaceFolder(folder))
        throw CommandError{"cannot create the workspace folder " + folder.string()};
    return folder;
}

WebsiteList ListWebsites(const std::filesystem::path& workspace)
{
    WebsiteList list;
    if (!EnumerateWebsites(workspace, list))
        throw CommandError{"cannot read the workspace folder " + workspace.string()};
    WebsiteSettings scratch;
    LoadWebsiteNames(list, scratch);
    return list;
}

std::size_t WebsitePosition(const WebsiteList& list, const std::string& number)
{
    std::size_t value = 0;
    const char* end = number.data() + number.size();
    const auto [ptr, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || error != std::errc() || ptr != end)
        throw CommandError{"'" + number + "' is not a website number (see 'corvane list')"};
    if (value < 1 || value > list.size())
        throw CommandError{"there is no website " + number + "; the workspace holds " + std::to_string(list.size()) +
                           (list.size() == 1 ? " website" : " websites")};
    return value - 1;
}

void LoadWebsite(const WebsiteList& list, const std::string& number, WebsiteSettings& settings)
{
    const std::size_t position = WebsitePosition(list, number);
    if (!Load(settings, list.paths[position]))
        throw CommandError{"cannot read the project file " + ToUtf8(list.paths[position])};
}

void SaveWebsite(const WebsiteSettings& settings)
{
    if (!Save(settings))
        throw CommandError{"cannot write the project file " + ToUtf8(settings.projectFilePath)};
}

}  // namespace corvane::cli
