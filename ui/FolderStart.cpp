/*
 * Turns a user's entry into the file: URL of a folder the crawl can list, or a problem text saying
 * why it names none. IsFolderEntry judges the entry's form before it checks the disk.
 * FolderStartFromEntry converts a file: URI or plain path, resolves it canonically, checks that it
 * is a directory that can be opened for listing, then builds the URL with a trailing slash.
 */
#include "ui/FolderStart.h"

#include "engine/SiteFolder.h"
#include "report/FileUrl.h"
#include "text/Utf16Text.h"

#include <filesystem>
#include <system_error>

namespace corvane {

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kFileScheme = u"file:";

fs::path PathOfEntry(std::u16string_view entered)
{
    // The scheme test ignores case, so "FILE:" entries also go through PathOfFileUri.
    return StartsWithNoCase(entered, kFileScheme) ? PathOfFileUri(entered) : fs::path(ToUtf8(entered));
}

}  // namespace

bool IsFolderEntry(std::u16string_view entered)
{
    entered = TrimView(entered);
    if (StartsWithNoCase(entered, kFileScheme) || entered.starts_with(u'/') || entered.starts_with(u"./") ||
        entered.starts_with(u"../") || entered == u"." || entered == u"..")
        return true;
    std::error_code error;
    // The error-code overload keeps a missing or unreadable path from throwing; it just yields
    // false.
    return !entered.empty() && fs::is_directory(fs::path(ToUtf8(entered)), error);
}

FolderStart FolderStartFromEntry(std::u16string_view entered)
{
    entered = TrimView(entered);
    const fs::path path = PathOfEntry(entered);
    const std::string shown = path.string();
    std::error_code error;
    const fs::path folder = fs::canonical(path, error);
    // A missing path gets its own message; every other resolution error shares the cannot-be-read
    // message.
    if (error == std::errc::no_such_file_or_directory)
        return {{}, "the folder " + shown + " does not exist"};
    if (error)
        return {{}, "the folder " + shown + " cannot be read (" + error.message() + ")"};
    if (!fs::is_directory(folder, error))
        return {{}, shown + " is a file, not a folder"};
    // Opening it tells a folder the crawl cannot list from one it can.
    fs::directory_iterator listing(folder, error);
    if (error)
        return {{}, "the folder " + shown + " cannot be read (" + error.message() + ")"};
    std::u16string uri = FileUrl(FromUtf8(folder.string()));
    // A URL without a trailing slash gets one, so it always ends as a folder's does.
    if (!uri.ends_with(u'/'))
        uri += u'/';
    return {std::move(uri), {}};
}

}  // namespace corvane
