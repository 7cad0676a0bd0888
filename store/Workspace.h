// The workspace folder that holds every website's files and config.ini, the website list found in it,
// the names of a website's files, and the deletion of a website.
// User-interface thread; the environment is read when a function is called.
#pragma once

#include "model/WebsiteSettings.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace corvane {

inline constexpr std::string_view kWorkspaceEnvironmentVariable = "CORVANE_WORKSPACE";
inline constexpr std::string_view kWorkspaceFolderName = "Vardel Corvane";

// The user's documents folder: XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config/user-dirs.dirs), where a value "$HOME/..." is taken below $HOME and one that is neither
// that nor absolute is ignored, the last valid line winning; without one, $HOME/Documents.
std::filesystem::path DocumentsFolder();

// The workspace folder, absolute and ending with "/": `overrideFolder` when not empty (the command
// line's --workspace), else $CORVANE_WORKSPACE when set and not empty, else
// DocumentsFolder() + "Vardel Corvane/".
std::filesystem::path WorkspaceFolder(const std::filesystem::path& overrideFolder = {});

// Creates the folder and any missing parents; true when the folder exists afterwards.
bool CreateWorkspaceFolder(const std::filesystem::path& folder);

// A temporary file of a save that never finished (the process was killed) is left beside its target.
// Removes those of the workspace's own files (project, crawl result, report files and config.ini) that
// have not changed for `minimumAge`, so that a save still running in another process keeps its file.
// Returns how many were removed.
inline constexpr std::chrono::seconds kStaleTemporaryFileAge{3600};
int RemoveStaleTemporaryFiles(const std::filesystem::path& folder,
                              std::chrono::seconds minimumAge = kStaleTemporaryFileAge);

// The files of one website: its project file path P followed by a suffix. The order is the order of deletion.
enum class WebsiteFile {
    Project,
    CrawlResult,
    MainReport,
    BrokenLinks,
    Redirects,
    ClientErrors,
    ServerErrors,
    FullInternalList,
    FullExternalList,
    MissingAnchors,
    PreviousCrawlResult,  // the crawl result before the last one, kept for comparing the two
};
inline constexpr std::array<std::u16string_view, 11> kWebsiteFileSuffixes = {
    u"",
    u".root",
    u".report.html",
    u".report.404.html",
    u".report.3xx.html",
    u".report.4xx.html",
    u".report.5xx.html",
    u".report.full.internal.html",
    u".report.full.external.html",
    u".report.anchors.html",
    u".previous.root",
};
std::u16string WebsiteFilePath(std::u16string_view projectFilePath, WebsiteFile file);

inline constexpr std::u16string_view kUnknownWebsiteName = u"n/a";

// Three parallel lists; website n is entry n.
struct WebsiteList {
    std::vector<std::u16string> paths;
    std::vector<std::int64_t> modificationTimes;  // whole seconds since 1970
    std::vector<std::u16string> names;            // kUnknownWebsiteName until LoadWebsiteNames

    std::size_t size() const { return paths.size(); }
    void clear();
};

struct FoundProjectFile {
    std::u16string path;
    std::int64_t modificationTime = 0;
};

// The list for files in the order they were found: newest first, equal times in the order found.
WebsiteList OrderWebsites(const std::vector<FoundProjectFile>& found);

// Rebuilds the list from the "*.kvel" regular files of the folder (one level, names not starting with
// "."), in the order the directory listing returns them. False, with an empty list, when the folder
// cannot be read.
bool EnumerateWebsites(const std::filesystem::path& workspaceFolder, WebsiteList& list);

// Replaces every name by the NAME of its project file, loading each into `settings`, which is Reset
// afterwards, so no website is current.
void LoadWebsiteNames(WebsiteList& list, WebsiteSettings& settings);

// Deletes the website's files in the order of kWebsiteFileSuffixes, passing over files that are missing
// or cannot be deleted, and then the temporary files left beside them (NAME.tmp-XXXXXX) at any age.
// Returns how many of the website's files were deleted. Nothing happens for an empty path. When the
// project file exists but cannot be deleted, `projectFileError` (if given) receives the system's reason.
int DeleteWebsiteFiles(std::u16string_view projectFilePath, std::error_code* projectFileError = nullptr);

// ProjectFileKept: the files were deleted as far as possible, but the project file is still there, so
// the website still exists.
enum class DeleteOutcome { InvalidIndex, Declined, Deleted, ProjectFileKept };

// Delete website n: Load it into `settings`, ask `confirm` (which shows NAME and URI and returns true
// for Yes), and on Yes delete its files. The settings stay loaded in every case but InvalidIndex.
// With ProjectFileKept, `failure` (if given) receives the system's reason.
DeleteOutcome DeleteWebsite(const WebsiteList& list, std::size_t n, WebsiteSettings& settings,
                            const std::function<bool(const WebsiteSettings&)>& confirm,
                            std::error_code* failure = nullptr);

}  // namespace corvane
