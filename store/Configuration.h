// The application configuration: the folders the program works in, the keys of config.ini with their
// defaults, the user-interface language and the window title. Read at start-up on the user-interface
// thread; the commands that change a key write it at once.
//
// config.ini is a profile file in the workspace folder, created by the first key written. Besides the
// keys the program writes itself, "UPDATESERVER" in section "CONFIG" may name another update server as
// "http://host[:port]" or "https://host[:port]" (tests point it at a local server); any other value is
// ignored.
#pragma once

#include "store/ProfileFile.h"
#include "store/UpdateCheck.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::u16string_view kConfigSection = u"CONFIG";
inline constexpr std::u16string_view kAutoUpdateKey = u"AUTOUPDATE";
inline constexpr std::u16string_view kLanguageFileKey = u"LANGFILE";
inline constexpr std::u16string_view kCsvDelimiterKey = u"CSVDEL";
inline constexpr std::u16string_view kCsvCharsetKey = u"CSVCHARSET";
inline constexpr std::u16string_view kUpdateServerKey = u"UPDATESERVER";

inline constexpr std::u16string_view kDefaultLanguageFile = u"english.lang";
inline constexpr std::u16string_view kDefaultCsvCharset = u"unicode";
// The longest language file name read from the configuration.
inline constexpr std::size_t kLanguageFileNameLimit = 259;

inline constexpr std::u16string_view kConfigFileName = u"config.ini";
inline constexpr std::u16string_view kResourceFolderName = u"res";

enum class UiLanguage { English, German };

struct ApplicationPaths {
    std::filesystem::path programFolder;    // folder of the running executable, ending with "/"
    std::filesystem::path workspaceFolder;  // ending with "/"
    std::filesystem::path configFile;       // workspace folder + "config.ini"

    // programFolder + "res/": language files, page images, loading page.
    std::filesystem::path ResourceFolder() const;
};

// The options start-up reads from config.ini.
struct Configuration {
    bool autoUpdate = true;                                 // "AUTOUPDATE" is exactly 1; missing means 1
    std::u16string languageFileName{kDefaultLanguageFile};  // "LANGFILE", trimmed and lower-cased
    UiLanguage language = UiLanguage::English;
    UpdateServer updateServer;
};

// The folder of the running executable (from /proc/self/exe), ending with "/"; nullopt when it cannot be found.
std::optional<std::filesystem::path> RunningProgramFolder();

Configuration ReadConfiguration(const ProfileFile& config);
Configuration ReadConfiguration(const std::filesystem::path& configFile);

// German when the lower-cased name contains "deutsch.lang", otherwise English.
UiLanguage LanguageOfFile(std::u16string_view languageFileName);
// "Deutsch (German)" or "English": the name the language command compares against.
std::u16string_view LanguageDisplayName(UiLanguage language);
// "DE" or "EN", for the first-run notification.
std::u16string_view LanguageCode(UiLanguage language);
// The product name of the language followed by " 1.21".
std::u16string MainWindowTitle(UiLanguage language);

// True when "TOP" of section "WINDOW" is missing, empty or "UNK": the main window's position was never saved.
bool IsFirstRun(const ProfileFile& config);

// The writes of the autoupdate and language commands; false when config.ini could not be written.
bool WriteAutoUpdate(const std::filesystem::path& configFile, bool on);
bool WriteLanguageFile(const std::filesystem::path& configFile, std::u16string_view languageFileName);

}  // namespace corvane
