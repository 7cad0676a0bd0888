/*
 * Finds the workspace folder from the command line, the environment or the user's documents
 * folder, lists the project files in it, and deletes a website's files. DocumentsFolder reads
 * user-dirs.dirs line by line through DocumentsFolderOfLine; WorkspaceFolder makes the chosen
 * folder absolute with a trailing slash. EnumerateWebsites collects regular project files with
 * their modification times, OrderWebsites sorts them, and LoadWebsiteNames then fills in the
 * names. DeleteWebsite loads a website, asks for confirmation and calls DeleteWebsiteFiles, which
 * also clears temporary files left beside the website's files.
 */
#include "store/Workspace.h"

#include "store/AtomicFile.h"
#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "store/TextFileReading.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give an empty string, which callers treat alike.
    return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder()
{
    const std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // Without HOME, the home folder comes from the user's entry in the password database; the path
    // is empty when that lookup fails.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// One line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/..." or XDG_DOCUMENTS_DIR="/...", with backslash
// escapes inside the quotes. Empty when the line does not set a usable documents folder.
std::filesystem::path DocumentsFolderOfLine(std::string_view line, const std::filesystem::path& home)
{
    auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skipBlanks();
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
    if (!line.starts_with(kKey))
        return {};
    line.remove_prefix(kKey.size());
    skipBlanks();
    if (!line.starts_with('='))
        return {};
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with('"'))
        return {};
    line.remove_prefix(1);
    bool belowHome = false;
    // "$HOME" must be followed by a slash or the closing quote: "$HOME/Docs" gives HOME/Docs,
    // "$HOME" alone gives HOME, and "$HOMEX" is rejected.
    if (line.starts_with("$HOME")) {
        line.remove_prefix(5);
        if (line.starts_with('/'))
            line.remove_prefix(1);
        else if (!line.starts_with('"'))
            return {};
        belowHome = true;
    } else if (!line.starts_with('/')) {
        return {};
    }
    std::string value;
    // Copies up to the closing quote or the end of the line. A backslash makes the next character
    // literal, so a backslash before a quote keeps the quote instead of ending the value; a
    // backslash at the very end is kept.
    for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        value.push_back(line[i]);
    }
    // Trailing slashes are removed, but a lone "/" stays as the root.
    while (value.size() > 1 && value.back() == '/')
        value.pop_back();
    if (!belowHome)
        return value;
    return value.empty() ? home : home / value;
}

std::filesystem::path WithTrailingSeparator(std::filesystem::path folder)
{
    std::error_code error;
    // A relative folder is taken against the current directory; when that fails, the folder is
    // used as given.
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error)
        absolute = std::move(folder);
    absolute = absolute.lexically_normal();
    if (!absolute.native().ends_with('/'))
        absolute += "/";
    return absolute;
}

std::int64_t ModificationTime(const std::filesystem::path& path, bool& regularFile)
{
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file counts as one and reports the
    // target's time; anything else reports time 0.
    regularFile = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    return regularFile ? static_cast<std::int64_t>(status.st_mtime) : 0;
}

}  // namespace

std::filesystem::path DocumentsFolder()
{
    const std::filesystem::path home = HomeFolder();
    const std::string configHome = Environment("XDG_CONFIG_HOME");
    const std::filesystem::path configFolder =
        configHome.empty() ? home / ".config" : std::filesystem::path(configHome);
    std::string bytes;
    std::filesystem::path documents;
    if (ReadFileBytes(configFolder / "user-dirs.dirs", bytes)) {
        std::string_view rest = bytes;
        while (!rest.empty()) {
            // A last line without a line feed is still read, with its end taken as the end of the
            // bytes.
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            std::filesystem::path fromLine = DocumentsFolderOfLine(rest.substr(0, end), home);
            if (!fromLine.empty())
                documents = std::move(fromLine);
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    return documents.empty() ? home / "Documents" : documents;
}

std::filesystem::path WorkspaceFolder(const std::filesystem::path& overrideFolder)
{
    if (!overrideFolder.empty())
        return WithTrailingSeparator(overrideFolder);
    const std::string fromEnvironment = Environment(kWorkspaceEnvironmentVariable.data());
    if (!fromEnvironment.empty())
        return WithTrailingSeparator(fromEnvironment);
    return WithTrailingSeparator(DocumentsFolder() / kWorkspaceFolderName);
}

bool CreateWorkspaceFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The result rests on this check, not on create_directories: a folder that already exists
    // gives true, and a file at that path gives false.
    return std::filesystem::is_directory(folder, error);
}

int RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds minimumAge)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return 0;
    // Everything changed at or before this second is stale: with now at 1000000 and the default
    // 3600 seconds, a file changed at 996400 is removed and one changed at 996401 stays.
    const std::int64_t newestStale =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() -
        minimumAge.count();
    int removed = 0;
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        const std::string name = entries->path().filename().native();
        // Only names tied to the workspace's own files are candidates; other temporary-looking
        // names in the folder are left alone.
        const bool ownTarget = name.find(".kvel") != std::string::npos || name.starts_with("config.ini.");
        if (!ownTarget || !IsTemporaryFileName(name))
            continue;
        bool regularFile = false;
        const std::int64_t time = ModificationTime(entries->path(), regularFile);
        std::error_code ignored;
        if (regularFile && time <= newestStale && std::filesystem::remove(entries->path(), ignored))
            ++removed;
    }
    return removed;
}

std::u16string WebsiteFilePath(std::u16string_view projectFilePath, WebsiteFile file)
{
    // The enum's values index kWebsiteFileSuffixes, so the two must keep the same order;
    // CrawlResult of "a.kvel" is "a.kvel.root".
    return std::u16string(projectFilePath) + std::u16string(kWebsiteFileSuffixes[static_cast<std::size_t>(file)]);
}

void WebsiteList::clear()
{
    paths.clear();
    modificationTimes.clear();
    names.clear();
}

WebsiteList OrderWebsites(const std::vector<FoundProjectFile>& found)
{
    // A stable sort newest first gives the same order as inserting each file before the first entry
    // that is strictly older.
    std::vector<const FoundProjectFile*> order;
    // Pointers keep the paths from being copied while sorting; they point into `found` and are
    // used only within this call. Times 5, 9, 5 found as A, B, C give B, A, C.
    order.reserve(found.size());
    for (const FoundProjectFile& file : found)
        order.push_back(&file);
    std::stable_sort(order.begin(), order.end(), [](const FoundProjectFile* a, const FoundProjectFile* b) {
        return a->modificationTime > b->modificationTime;
    });
    WebsiteList list;
    for (const FoundProjectFile* file : order) {
        list.paths.push_back(file->path);
        list.modificationTimes.push_back(file->modificationTime);
        list.names.emplace_back(kUnknownWebsiteName);
    }
    return list;
}

bool EnumerateWebsites(const std::filesystem::path& workspaceFolder, WebsiteList& list)
{
    list.clear();
    std::error_code error;
    std::filesystem::directory_iterator entries(workspaceFolder, error);
    if (error)
        return false;
    std::vector<FoundProjectFile> found;
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        const std::string name = entries->path().filename().native();
        if (name.starts_with('.') || !name.ends_with(".kvel"))
            continue;
        bool regularFile = false;
        const std::int64_t time = ModificationTime(entries->path(), regularFile);
        // A directory named like a project file is left out, because only regular files are taken.
        if (regularFile)
            found.push_back({TextFromPath(entries->path()), time});
    }
    if (error)
        return false;
    list = OrderWebsites(found);
    return true;
}

void LoadWebsiteNames(WebsiteList& list, WebsiteSettings& settings)
{
    for (std::size_t n = 0; n < list.size(); ++n) {
        Load(settings, list.paths[n]);
        // `settings` is only scratch space here: NAME is copied out before Reset clears it for the
        // next file.
        list.names[n] = settings.NAME;
        settings.Reset();
    }
}

namespace {

// The temporary files that writes of the website's files left behind, at any age: a killed command's
// half-written report can be megabytes.
void DeleteTemporaryFilesOf(const std::filesystem::path& projectFile)
{
    std::set<std::string> targets;
    for (std::u16string_view suffix : kWebsiteFileSuffixes)
        targets.insert(projectFile.filename().native() + ToUtf8(suffix));
    std::error_code error;
    std::filesystem::directory_iterator entries(projectFile.parent_path(), error);
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        const std::string name = entries->path().filename().native();
        constexpr std::size_t kMarkLength = std::string_view(".tmp-XXXXXX").size();
        // The last 11 characters, the length of ".tmp-XXXXXX", are cut off, so
        // "site.kvel.root.tmp-a1b2c3" is compared as "site.kvel.root".
        if (IsTemporaryFileName(name) && targets.contains(name.substr(0, name.size() - kMarkLength))) {
            std::error_code ignored;
            std::filesystem::remove(entries->path(), ignored);
        }
    }
}

}  // namespace

int DeleteWebsiteFiles(std::u16string_view projectFilePath, std::error_code* projectFileError)
{
    if (projectFilePath.empty())
        return 0;
    int deleted = 0;
    for (std::u16string_view suffix : kWebsiteFileSuffixes) {
        std::error_code error;
        // remove gives false without an error for a missing file, so only a project file that
        // exists but stays is reported.
        if (std::filesystem::remove(PathFromText(std::u16string(projectFilePath) + std::u16string(suffix)), error))
            ++deleted;
        else if (suffix.empty() && error && projectFileError)
            *projectFileError = error;
    }
    DeleteTemporaryFilesOf(PathFromText(projectFilePath));
    return deleted;
}

DeleteOutcome DeleteWebsite(const WebsiteList& list, std::size_t n, WebsiteSettings& settings,
                            const std::function<bool(const WebsiteSettings&)>& confirm, std::error_code* failure)
{
    if (n >= list.size())
        return DeleteOutcome::InvalidIndex;
    Load(settings, list.paths[n]);
    if (!confirm(settings))
        return DeleteOutcome::Declined;
    std::error_code error;
    DeleteWebsiteFiles(settings.projectFilePath, &error);
    // A project file that was already missing sets no error, so that case also counts as Deleted.
    if (!error)
        return DeleteOutcome::Deleted;
    if (failure)
        *failure = error;
    return DeleteOutcome::ProjectFileKept;
}

}  // namespace corvane
