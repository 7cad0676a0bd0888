// The CSV export's options: the field delimiter and the character set, remembered in config.ini as
// "CSVDEL" and "CSVCHARSET", and the options dialog's list of character sets with its preselection.
// User-interface thread (config.ini is read and written whole).
#pragma once

#include "store/Configuration.h"
#include "store/ProfileFile.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The options dialog's character sets, in its order. "unicode" is UTF-16LE.
inline constexpr std::array<std::u16string_view, 38> kCsvCharsets{
    u"us-ascii",     u"unicode",      u"utf-8",        u"iso-8859-1",   u"iso-8859-2",   u"iso-8859-3",
    u"iso-8859-4",   u"iso-8859-5",   u"iso-8859-6",   u"iso-8859-7",   u"iso-8859-8",   u"iso-8859-9",
    u"iso-8859-13",  u"iso-8859-15",  u"windows-874",  u"windows-1250", u"windows-1251", u"windows-1252",
    u"windows-1253", u"windows-1254", u"windows-1255", u"windows-1256", u"windows-1257", u"windows-1258",
    u"utf-7",        u"utf-32",       u"utf-32be",     u"shift_jis",    u"gb2312",       u"ks_c_5601-1987",
    u"big5",         u"iso-2022-jp",  u"iso-2022-kr",  u"euc-jp",       u"euc-kr",       u"cp875",
    u"koi8-r",       u"koi8-u"};

struct CsvOptions {
    char16_t delimiter = u',';
    std::u16string charset{kDefaultCsvCharset};
    bool operator==(const CsvOptions&) const = default;
};

// The stored options, trimmed. "CSVDEL": "," is a comma, any other text a semicolon, and a missing or
// empty value the language's default (a semicolon for German, a comma otherwise). "CSVCHARSET": as
// stored; missing or empty gives "unicode".
CsvOptions ReadCsvOptions(const ProfileFile& config, UiLanguage language);

// Writes both keys; false when config.ini could not be written.
bool WriteCsvOptions(const std::filesystem::path& configFile, const CsvOptions& options);

// The list position the options dialog selects for `charset`: the first name that begins with it, ASCII
// letters compared without case; nullopt when none does.
std::optional<std::size_t> PreselectedCsvCharset(std::u16string_view charset);

// The charset the export uses for the dialog's selection: the selected name, or "unicode" without one.
std::u16string ChosenCsvCharset(std::optional<std::size_t> selection);

}  // namespace corvane
