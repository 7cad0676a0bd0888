/*
 * Reads the start-up options from a ProfileFile: the autoupdate flag, the language file name and,
 * from it, the user-interface language, and an optional update server URL that must pass a strict
 * shape check. It also finds the program folder through /proc/self/exe and writes back the keys
 * that commands change.
 */
#include "store/Configuration.h"

#include "store/PathText.h"
#include "store/WindowPlacement.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <system_error>

namespace corvane {

namespace {

constexpr std::u16string_view kFirstRunKey = u"TOP";
constexpr std::u16string_view kNeverSaved = u"UNK";

// Letters, digits, dot and hyphen only, so underscores and bracketed IPv6 hosts are refused.
bool IsHostCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'.' || c == u'-';
}

// "http(s)://host[:port]" with an optional "/" at the end, and nothing else.
std::optional<std::u16string> UpdateServerUrl(std::u16string_view value)
{
    std::size_t hostStart = 0;
    if (StartsWithNoCase(value, u"http://"))
        hostStart = 7;
    else if (StartsWithNoCase(value, u"https://"))
        hostStart = 8;
    else
        return std::nullopt;
    std::u16string_view authority = value.substr(hostStart);
    if (authority.ends_with(u'/'))
        authority.remove_suffix(1);
    const std::size_t colon = authority.find(u':');
    const std::u16string_view host = authority.substr(0, colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter))
        return std::nullopt;
    if (colon != std::u16string_view::npos) {
        const std::u16string_view port = authority.substr(colon + 1);
        // The port is checked by its digit count alone, at most five.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
    }
    // The original spelling, scheme case included, up to the end of the authority, which drops a
    // trailing "/".
    return std::u16string(value.substr(0, hostStart + authority.size()));
}

}  // namespace

std::filesystem::path ApplicationPaths::ResourceFolder() const
{
    // Appending "" adds the trailing separator, so the path ends with "/".
    return programFolder / PathFromText(kResourceFolderName) / "";
}

std::optional<std::filesystem::path> RunningProgramFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.is_absolute() || !executable.has_parent_path())
        return std::nullopt;
    return executable.parent_path() / "";
}

Configuration ReadConfiguration(const ProfileFile& config)
{
    Configuration result;
    // Only exactly 1 turns updates on; 0, 2 or any other number turns them off, and a missing key
    // uses the default 1.
    result.autoUpdate = config.GetInt(kConfigSection, kAutoUpdateKey, 1) == 1;
    std::u16string name = config.GetText(kConfigSection, kLanguageFileKey, kDefaultLanguageFile);
    // Cut to the limit before trimming, so surrounding spaces count toward the 259 units.
    name.resize(std::min(name.size(), kLanguageFileNameLimit));
    result.languageFileName = ToLowerAscii(TrimView(name));
    result.language = LanguageOfFile(result.languageFileName);
    // A missing or malformed value leaves updateServer as UpdateServer's default.
    if (const std::optional<std::u16string> server = UpdateServerUrl(config.GetText(kConfigSection, kUpdateServerKey)))
        result.updateServer.baseUrl = *server;
    return result;
}

Configuration ReadConfiguration(const std::filesystem::path& configFile)
{
    ProfileFile config;
    config.Load(configFile);
    return ReadConfiguration(config);
}

UiLanguage LanguageOfFile(std::u16string_view languageFileName)
{
    // A substring match: "my-deutsch.lang.old" is German as well.
    return ToLowerAscii(languageFileName).find(u"deutsch.lang") != std::u16string::npos ? UiLanguage::German
                                                                                        : UiLanguage::English;
}

std::u16string_view LanguageDisplayName(UiLanguage language)
{
    return language == UiLanguage::German ? u"Deutsch (German)" : u"English";
}

std::u16string_view LanguageCode(UiLanguage language)
{
    return language == UiLanguage::German ? u"DE" : u"EN";
}

std::u16string MainWindowTitle(UiLanguage language)
{
    return std::u16string(language == UiLanguage::German ? u"Vardel Corvane Tool" : u"Vardel Corvane") + u" 1.21";
}

bool IsFirstRun(const ProfileFile& config)
{
    // "UNK" is also the default for a missing key, so a missing key, a blank value and a literal
    // "UNK" all count as a first run.
    const std::u16string top = Trim(config.GetText(kMainWindowSection, kFirstRunKey, kNeverSaved));
    return top.empty() || top == kNeverSaved;
}

bool WriteAutoUpdate(const std::filesystem::path& configFile, bool on)
{
    return WriteProfileInt(configFile, kConfigSection, kAutoUpdateKey, on ? 1 : 0);
}

bool WriteLanguageFile(const std::filesystem::path& configFile, std::u16string_view languageFileName)
{
    return WriteProfileText(configFile, kConfigSection, kLanguageFileKey, languageFileName);
}

}  // namespace corvane
