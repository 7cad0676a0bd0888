// Project files: one profile file per website, section "WEBSITE", one key per stored field of
// WebsiteSettings. Called on the user-interface thread, and on the crawl thread only at the end of a
// completed crawl while nothing else touches the settings.
#pragma once

#include "model/WebsiteSettings.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::u16string_view kProjectFileSection = u"WEBSITE";
// The settings added after the original keys, in a section of their own after "WEBSITE"; a file
// without them loads their defaults.
inline constexpr std::u16string_view kCrawlSection = u"CRAWL";
inline constexpr std::u16string_view kProjectFileExtension = u".kvel";

// The local date and time of `when`, to the millisecond, taken as if it were UTC, as a count of
// 100-nanosecond intervals since 1 January 1601.
std::uint64_t LocalTimeAsFileTime(std::chrono::system_clock::time_point when);

// The high and then the low 32 bits of `fileTime` in lower-case hexadecimal without leading zeros,
// nothing between them, then ".kvel".
std::u16string ProjectFileName(std::uint64_t fileTime);

// Workspace folder + ProjectFileName(LocalTimeAsFileTime(now)). While a file of that name exists
// (two websites made within one millisecond), the time stamp moves on by one millisecond.
std::u16string NewProjectFilePath(const std::filesystem::path& workspaceFolder);

// Reset, then a new project file path, then the file created empty as UTF-16LE with a byte-order
// mark. False when the file could not be created; the path is set all the same, and Save creates
// the file. The caller fills in NAME and URI and calls Save.
bool CreateNew(WebsiteSettings& settings, const std::filesystem::path& workspaceFolder);

// Reset, then the project file path = `path` and every key read from it. A missing or unreadable
// file leaves every field at its default and gives false. Integers are taken as they stand (no
// clamping); a flag is true only for the value 1; lists are sorted. A list value cut off by the read
// limit of profile values keeps the entries that stand whole before the cut.
bool Load(WebsiteSettings& settings, std::u16string_view path);

// Writes every key, in the fixed key order for keys new to the file, into the file at the project
// file path; other keys and sections of the file stay. False when the path is empty, an existing
// file cannot be read, or the file cannot be written (the old file then stays as it was).
bool Save(const WebsiteSettings& settings);

// True when the project file of `settings` is there (a website deleted meanwhile has none).
bool ProjectFileExists(const WebsiteSettings& settings);

// Writes only LAST into the project file as it is on disk now, so that settings changed since the
// settings were loaded stay as they are. False, creating nothing, when the file is gone or cannot be
// read or written.
bool SaveLast(const WebsiteSettings& settings);

}  // namespace corvane
