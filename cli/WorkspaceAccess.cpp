/*
 * Connects the commands to the workspace store: it opens the folder, takes the edit or crawl lock,
 * lists websites with their names, and resolves a selector before loading or saving a project
 * file. Every failure becomes a CommandError whose message names the folder, file or selector
 * involved. WebsitePosition tries the list number, then the file name, then the URI, then NAME. It
 * stops at the first of these that matches at least one website.
 */
#include "cli/WorkspaceAccess.h"

#include "cli/Arguments.h"
#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <vector>

namespace corvane::cli {

std::filesystem::path OpenWorkspace(const CommandContext& context)
{
    const std::filesystem::path folder = WorkspaceFolder(context.workspaceOverride);
    if (!CreateWorkspaceFolder(folder))
        throw CommandError{"cannot create the workspace folder " + folder.string()};
    RemoveStaleTemporaryFiles(folder);
    return folder;
}

namespace {

[[noreturn]] void ThrowLockFailure(const std::filesystem::path& workspace, WorkspaceLock::Outcome outcome,
                                   const char* lockFileName)
{
    if (outcome == WorkspaceLock::Outcome::NotAFile)
        throw CommandError{"the lock file " + (workspace / lockFileName).string() +
                           " is a symlink or not a regular file; it was left as it is: remove it and try again"};
    // errno is read here, so it must still hold the error left by the failed lock attempt.
    throw CommandError{"cannot lock the workspace folder " + workspace.string() + ": " +
                       std::error_code(errno, std::system_category()).message()};
}

}  // namespace

WorkspaceLock LockForEdit(const std::filesystem::path& workspace)
{
    WorkspaceLock lock;
    const WorkspaceLock::Outcome outcome = WorkspaceLock::LockForEdit(workspace, lock);
    // Any outcome but Locked throws, so a returned lock always holds the edit lock.
    if (outcome != WorkspaceLock::Outcome::Locked)
        ThrowLockFailure(workspace, outcome, kEditLockFileName);
    return lock;
}

WorkspaceLock LockForCrawl(const std::filesystem::path& workspace)
{
    WorkspaceLock lock;
    std::string holder;
    const WorkspaceLock::Outcome outcome = WorkspaceLock::LockForCrawl(workspace, lock, holder);
    if (outcome == WorkspaceLock::Outcome::Locked)
        return lock;
    // Busy is the only outcome that names the holder. When holder is empty, the process part is
    // left out of the message.
    if (outcome == WorkspaceLock::Outcome::Busy)
        throw CommandError{"a crawl is already running in " + workspace.string() +
                           (holder.empty() ? std::string() : " (process " + holder + ")") +
                           "; start this one when it has finished"};
    ThrowLockFailure(workspace, outcome, kCrawlLockFileName);
}

WebsiteList ListWebsites(const std::filesystem::path& workspace)
{
    WebsiteList list;
    if (!EnumerateWebsites(workspace, list))
        throw CommandError{"cannot read the workspace folder " + workspace.string()};
    // scratch exists only for LoadWebsiteNames to load into while it fills the names.
    WebsiteSettings scratch;
    LoadWebsiteNames(list, scratch);
    return list;
}

namespace {

bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Only digit strings reach here. from_chars fails on values beyond size_t, and 0 or anything past
// the list size is refused. For example, '2' gives position 1, while '3' with two websites throws.
std::size_t NumberedPosition(const WebsiteList& list, const std::string& number)
{
    std::size_t value = 0;
    const auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || ptr != number.data() + number.size() || value < 1 || value > list.size())
        throw CommandError{"there is no website " + number + "; the workspace holds " + std::to_string(list.size()) +
                           (list.size() == 1 ? " website" : " websites")};
    return value - 1;
}

// The positions whose field `pick` equals `wanted`.
template <typename Pick>
std::vector<std::size_t> Matching(const WebsiteList& list, std::u16string_view wanted, Pick pick)
{
    std::vector<std::size_t> found;
    // One WebsiteSettings is shared by all the picks, so the URI pick overwrites it on each Load.
    WebsiteSettings settings;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (pick(i, settings) == wanted)
            found.push_back(i);
    }
    return found;
}

}  // namespace

std::string WebsiteSelector(std::u16string_view projectFilePath)
{
    return PathFromText(projectFilePath).filename().string();
}

std::size_t WebsitePosition(const WebsiteList& list, const std::string& selector)
{
    // Digit-only selectors never fall through to the name searches, so a file name or NAME made
    // only of digits cannot be chosen by that text.
    if (IsNumber(selector))
        return NumberedPosition(list, selector);
    const std::u16string wanted = FromUtf8(selector);
    std::vector<std::size_t> found = Matching(
        list, wanted, [&](std::size_t i, WebsiteSettings&) { return FromUtf8(WebsiteSelector(list.paths[i])); });
    // Each later search runs only when the earlier ones found nothing, so a file name wins over an
    // equal URI. The URI pass loads every project file, while the NAME pass uses names already in
    // the list.
    if (found.empty()) {
        found = Matching(list, wanted, [&](std::size_t i, WebsiteSettings& settings) {
            Load(settings, list.paths[i]);
            return settings.URI;
        });
    }
    if (found.empty())
        found = Matching(list, wanted, [&](std::size_t i, WebsiteSettings&) { return list.names[i]; });
    if (found.empty())
        throw CommandError{"there is no website '" + selector +
                           "' (give a number, a project file name, a URI or a NAME as 'corvane list' shows them)"};
    // All the matching file names are joined with ', ' so the user can pick one.
    if (found.size() > 1) {
        std::string files;
        for (std::size_t i : found)
            files += (files.empty() ? "" : ", ") + WebsiteSelector(list.paths[i]);
        throw CommandError{"'" + selector + "' names more than one website (" + files + "); give its file name"};
    }
    return found.front();
}

void LoadWebsite(const WebsiteList& list, const std::string& selector, WebsiteSettings& settings)
{
    const std::size_t position = WebsitePosition(list, selector);
    if (!Load(settings, list.paths[position]))
        throw CommandError{"cannot read the project file " + ToUtf8(list.paths[position])};
}

void SaveWebsite(const WebsiteSettings& settings)
{
    if (!Save(settings))
        throw CommandError{"cannot write the project file " + ToUtf8(settings.projectFilePath)};
}

}  // namespace corvane::cli
