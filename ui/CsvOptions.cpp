#include "ui/CsvOptions.h"

#include "text/Utf16Text.h"

namespace corvane {

CsvOptions ReadCsvOptions(const ProfileFile& config, UiLanguage language)
{
    CsvOptions options;
    const std::u16string delimiter = Trim(config.GetText(kConfigSection, kCsvDelimiterKey));
    if (delimiter.empty())
        options.delimiter = language == UiLanguage::German ? u';' : u',';
    else
        options.delimiter = delimiter == u"," ? u',' : u';';
    // An empty stored charset would preselect the first list entry (every name begins with an empty text)
    // and silently export in US-ASCII; it counts as missing instead.
    std::u16string charset = Trim(config.GetText(kConfigSection, kCsvCharsetKey));
    if (!charset.empty())
        options.charset = std::move(charset);
    return options;
}

bool WriteCsvOptions(const std::filesystem::path& configFile, const CsvOptions& options)
{
    return WriteProfileText(configFile, kConfigSection, kCsvDelimiterKey, std::u16string(1, options.delimiter)) &&
        WriteProfileText(configFile, kConfigSection, kCsvCharsetKey, options.charset);
}

std::optional<std::size_t> PreselectedCsvCharset(std::u16string_view charset)
{
    for (std::size_t i = 0; i < kCsvCharsets.size(); ++i) {
        if (StartsWithNoCase(kCsvCharsets[i], charset))
            return i;
    }
    return std::nullopt;
}

std::u16string ChosenCsvCharset(std::optional<std::size_t> selection)
{
    if (!selection || *selection >= kCsvCharsets.size())
        return std::u16string(kDefaultCsvCharset);
    return std::u16string(kCsvCharsets[*selection]);
}

}  // namespace corvane
