/*
 * Maps WebsiteSettings to and from a project file, a ProfileFile with keys in kProjectFileSection
 * and kCrawlSection. New files are named after the local time as a count of 100-nanosecond
 * intervals since 1601, written in hex and moved forward one millisecond at a time until a name is
 * free. Load resets the settings and fills each field with the stored value or its default. Save
 * writes every key on top of the existing file, so other lines remain, and refuses to replace a
 * file it could not read; SaveLast changes only LAST.
 */
#include "store/ProjectFile.h"

#include "store/AtomicFile.h"
#include "store/PathText.h"
#include "store/ProfileFile.h"
#include "text/TaggedValues.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <ctime>

namespace corvane {

namespace {

// 10,000 intervals of 100 nanoseconds make one millisecond.
constexpr std::uint64_t kIntervalsPerMillisecond = 10'000;
constexpr std::uint64_t kSecondsFrom1601To1970 = 11'644'473'600;

// Lower-case hex without leading zeros; the do loop makes zero give "0". Example: 0x1A3 collects
// "3a1" and returns "1a3".
std::u16string Hex(std::uint32_t value)
{
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string reversed;
    do {
        reversed.push_back(kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return std::u16string(reversed.rbegin(), reversed.rend());
}

std::u16string ReadTrimmed(const ProfileFile& profile, std::u16string_view key, std::u16string_view defaultValue = {})
{
    return Trim(profile.GetText(kProjectFileSection, key, defaultValue));
}

std::u16string ListCloseTag(std::u16string_view listTag)
{
    return u"</" + std::u16string(listTag) + u">";
}

// Reads a settings list from its key. A value that reached the read limit has lost its end; the entries
// that still stand whole are kept instead of dropping the whole list.
void ReadSettingsList(const ProfileFile& profile, std::u16string_view key, std::u16string_view listTag,
                      std::vector<std::u16string>& list)
{
    // The raw value is measured before trimming, because GetText cuts at kProfileValueReadLimit
    // and the cut is only visible at that length.
    const std::u16string raw = profile.GetText(kProjectFileSection, key);
    const std::u16string value = Trim(raw);
    ReadTextList(value, listTag, list);
    const std::u16string open = u"<" + std::u16string(listTag) + u">";
    const std::size_t openAt = FindNoCase(value, open);
    // Cut means the raw text filled the read limit and an opening list tag has no closing tag
    // after it; appending the close tag lets ReadTextList read what stands before the cut, and
    // empty entries from that read are dropped.
    const bool cutOff = raw.size() >= kProfileValueReadLimit && openAt != std::u16string::npos &&
        FindNoCase(value, ListCloseTag(listTag), openAt) == std::u16string::npos;
    if (cutOff) {
        ReadTextList(value + ListCloseTag(listTag), listTag, list);
        std::erase_if(list, [](const std::u16string& entry) { return entry.empty(); });
    }
    // The list is sorted on every load, cut or not.
    SortSettingsList(list);
}

}  // namespace

// The local date and time fields are read back as if they were UTC, moved to the 1601 epoch and
// scaled to 100-nanosecond intervals, with the milliseconds added. Example: local 1970-01-01
// 00:00:00.250 gives (11644473600 × 1000 + 250) × 10000.
std::uint64_t LocalTimeAsFileTime(std::chrono::system_clock::time_point when)
{
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(when);
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(when - wholeSeconds).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(wholeSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    // timegm reads the local fields as UTC, which is what the name stamp wants.
    const auto localSeconds =
        static_cast<std::int64_t>(timegm(&local)) + static_cast<std::int64_t>(kSecondsFrom1601To1970);
    return static_cast<std::uint64_t>(localSeconds) * 1000 * kIntervalsPerMillisecond +
        static_cast<std::uint64_t>(milliseconds) * kIntervalsPerMillisecond;
}

// The high 32 bits come first, then the low 32 bits, each in Hex's form, followed by the
// extension.
std::u16string ProjectFileName(std::uint64_t fileTime)
{
    return Hex(static_cast<std::uint32_t>(fileTime >> 32)) + Hex(static_cast<std::uint32_t>(fileTime)) +
        std::u16string(kProjectFileExtension);
}

std::u16string NewProjectFilePath(const std::filesystem::path& workspaceFolder)
{
    std::uint64_t stamp = LocalTimeAsFileTime(std::chrono::system_clock::now());
    for (;;) {
        const std::filesystem::path candidate = workspaceFolder / PathFromText(ProjectFileName(stamp));
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            return TextFromPath(candidate);
        // One millisecond per taken name moves the stamp on, so the next candidate differs in its
        // low digits.
        stamp += kIntervalsPerMillisecond;
    }
}

// Reset runs first, so on failure the settings hold defaults and the last tried path. The new file
// holds only a byte-order mark. A creation that fails on a name that now exists tries another
// name; a failure on a name that does not exist has another cause and ends the attempts.
bool CreateNew(WebsiteSettings& settings, const std::filesystem::path& workspaceFolder)
{
    settings.Reset();
    // Another process may take the name between the look and the creation; then take the next one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        settings.projectFilePath = NewProjectFilePath(workspaceFolder);
        if (CreateFileAtomically(PathFromText(settings.projectFilePath), EncodeUtf16LeWithBom({})))
            return true;
        std::error_code error;
        if (!std::filesystem::exists(PathFromText(settings.projectFilePath), error))
            return false;
    }
    return false;
}

bool Load(WebsiteSettings& settings, std::u16string_view path)
{
    std::u16string projectFilePath(path);  // `path` may be the settings' own, which Reset empties
    settings.Reset();
    settings.projectFilePath = std::move(projectFilePath);
    ProfileFile profile;
    // A failed read still gives every field its default through the Get calls below; the result
    // only reports the failure.
    const bool read = profile.Load(PathFromText(settings.projectFilePath));
    const std::u16string_view section = kProjectFileSection;
    settings.URI = ReadTrimmed(profile, u"URI");
    settings.NAME = ReadTrimmed(profile, u"NAME");
    settings.MAXRETRIES = profile.GetInt(section, u"MAXRETRIES", 1);
    settings.THREADS = profile.GetInt(section, u"THREADS", 20);
    settings.REPORTSMAXL = profile.GetInt(section, u"REPORTSMAXL", 50);
    settings.MAXDEPTH = profile.GetInt(section, u"MAXDEPTH", 100);
    settings.LAST = ReadTrimmed(profile, u"LAST");
    // A flag is true only for the stored value 1; values such as 2 or -1 read as false.
    settings.SKIPEXTERNAL = profile.GetInt(section, u"SKIPEXTERNAL", 1) == 1;
    settings.HTTPANDS = profile.GetInt(section, u"HTTPANDS", 0) == 1;
    // An absent or empty HPNAMES keeps the default names; any other value replaces them.
    if (!ReadTrimmed(profile, u"HPNAMES").empty())
        ReadSettingsList(profile, u"HPNAMES", u"HPNA", settings.HPNAMES);
    ReadSettingsList(profile, u"INCLUDES", u"INCL", settings.INCLUDES);
    ReadSettingsList(profile, u"EXCLUDES", u"EXCL", settings.EXCLUDES);
    ReadSettingsList(profile, u"BLACKLIST", u"BLCK", settings.BLACKLIST);
    settings.MAXTITLE = profile.GetInt(section, u"MAXTITLE", 60);
    settings.MAXDESC = profile.GetInt(section, u"MAXDESC", 160);
    settings.MAXKEYWORDS = profile.GetInt(section, u"MAXKEYWORDS", 255);
    settings.TIMEOUT = profile.GetInt(section, u"TIMEOUT", 5);
    settings.USERAGENT = ReadTrimmed(profile, u"USERAGENT", u"N");
    // The crawl keys default to 0 when missing.
    settings.RATE = profile.GetInt(kCrawlSection, u"RATE", 0);
    settings.HOSTCONNECTIONS = profile.GetInt(kCrawlSection, u"HOSTCONNECTIONS", 0);
    settings.ROBOTS = profile.GetInt(kCrawlSection, u"ROBOTS", 0) == 1;
    settings.BACKOFF = profile.GetInt(kCrawlSection, u"BACKOFF", 0) == 1;
    settings.RECHECK = profile.GetInt(kCrawlSection, u"RECHECK", 0) == 1;
    settings.MAXRECORDS = profile.GetInt(kCrawlSection, u"MAXRECORDS", 0);
    settings.MAXPAGES = profile.GetInt(kCrawlSection, u"MAXPAGES", 0);
    settings.MAXTIME = profile.GetInt(kCrawlSection, u"MAXTIME", 0);
    settings.SITEURL = Trim(profile.GetText(kCrawlSection, u"SITEURL", u""));
    return read;
}

// The existing file is loaded first so that keys the settings do not cover survive the save.
bool Save(const WebsiteSettings& settings)
{
    if (settings.projectFilePath.empty())
        return false;
    const std::filesystem::path path = PathFromText(settings.projectFilePath);
    ProfileFile profile;
    // A missing file may be created, but an existing unreadable file or a failed exists check ends
    // the save.
    if (!profile.Load(path)) {
        std::error_code error;
        if (std::filesystem::exists(path, error) || error)
            return false;  // never replace a file we could not read
    }
    const std::u16string_view section = kProjectFileSection;
    profile.SetText(section, u"URI", settings.URI);
    profile.SetText(section, u"NAME", settings.NAME);
    profile.SetInt(section, u"MAXRETRIES", settings.MAXRETRIES);
    profile.SetInt(section, u"THREADS", settings.THREADS);
    profile.SetInt(section, u"REPORTSMAXL", settings.REPORTSMAXL);
    profile.SetInt(section, u"MAXDEPTH", settings.MAXDEPTH);
    profile.SetText(section, u"LAST", settings.LAST);
    profile.SetInt(section, u"SKIPEXTERNAL", settings.SKIPEXTERNAL ? 1 : 0);
    profile.SetInt(section, u"HTTPANDS", settings.HTTPANDS ? 1 : 0);
    profile.SetInt(section, u"MAXTITLE", settings.MAXTITLE);
    profile.SetInt(section, u"MAXDESC", settings.MAXDESC);
    profile.SetInt(section, u"MAXKEYWORDS", settings.MAXKEYWORDS);
    // Lists are written with the same tags that Load reads them back with.
    profile.SetText(section, u"HPNAMES", TagTextList(u"HPNA", settings.HPNAMES));
    profile.SetText(section, u"INCLUDES", TagTextList(u"INCL", settings.INCLUDES));
    profile.SetText(section, u"EXCLUDES", TagTextList(u"EXCL", settings.EXCLUDES));
    profile.SetText(section, u"BLACKLIST", TagTextList(u"BLCK", settings.BLACKLIST));
    profile.SetInt(section, u"TIMEOUT", settings.TIMEOUT);
    profile.SetText(section, u"USERAGENT", settings.USERAGENT);
    profile.SetInt(kCrawlSection, u"RATE", settings.RATE);
    profile.SetInt(kCrawlSection, u"HOSTCONNECTIONS", settings.HOSTCONNECTIONS);
    profile.SetInt(kCrawlSection, u"ROBOTS", settings.ROBOTS ? 1 : 0);
    profile.SetInt(kCrawlSection, u"BACKOFF", settings.BACKOFF ? 1 : 0);
    profile.SetInt(kCrawlSection, u"RECHECK", settings.RECHECK ? 1 : 0);
    profile.SetInt(kCrawlSection, u"MAXRECORDS", settings.MAXRECORDS);
    profile.SetInt(kCrawlSection, u"MAXPAGES", settings.MAXPAGES);
    profile.SetInt(kCrawlSection, u"MAXTIME", settings.MAXTIME);
    // Only a folder has a deployed address; the files of websites on the web stay as they were.
    if (IsFolderWebsite(settings) || !settings.SITEURL.empty())
        profile.SetText(kCrawlSection, u"SITEURL", settings.SITEURL);
    return profile.Save(path);
}

// Any error from the file system check gives false.
bool ProjectFileExists(const WebsiteSettings& settings)
{
    std::error_code error;
    return !settings.projectFilePath.empty() &&
        std::filesystem::is_regular_file(PathFromText(settings.projectFilePath), error);
}

// Unlike Save, a missing or unreadable file is a failure here, so LAST is never written alone into
// a new file.
bool SaveLast(const WebsiteSettings& settings)
{
    if (settings.projectFilePath.empty())
        return false;
    const std::filesystem::path path = PathFromText(settings.projectFilePath);
    ProfileFile profile;
    if (!profile.Load(path))
        return false;
    profile.SetText(kProjectFileSection, u"LAST", settings.LAST);
    return profile.Save(path);
}

}  // namespace corvane
