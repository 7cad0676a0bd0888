/*
 * Lists the website settings that the command line can show and change. Each key is mapped to one
 * member pointer of WebsiteSettings, with a kind and an optional number range. Each helper sets
 * exactly one of the text, number, flag and list pointers, and SettingValueText picks the format
 * from whichever is set. FindSettingKey looks keys up case-insensitively, and NumberInRange
 * refuses or clamps numbers against a key's range.
 */
#include "cli/SettingKeys.h"

#include "cli/Arguments.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <cctype>

namespace corvane::cli {

namespace {

using S = WebsiteSettings;

SettingKey Text(const char* key, std::u16string S::*field, SettingKind kind = SettingKind::Text)
{
    return SettingKey{.key = key, .kind = kind, .text = field};
}

SettingKey Number(const char* key, std::int32_t S::*field, std::optional<SettingRange> range)
{
    return SettingKey{.key = key, .kind = SettingKind::Number, .number = field, .range = range};
}

SettingKey Flag(const char* key, bool S::*field)
{
    return SettingKey{.key = key, .kind = SettingKind::Flag, .flag = field};
}

SettingKey List(const char* key, std::vector<std::u16string> S::*field)
{
    return SettingKey{.key = key, .kind = SettingKind::List, .list = field};
}

}  // namespace

const std::vector<SettingKey>& SettingKeys()
{
    // Built once on first use and returned by reference, so pointers from FindSettingKey stay
    // valid for the program's life.
    static const std::vector<SettingKey> keys = {
        Text("NAME", &S::NAME),
        Text("URI", &S::URI, SettingKind::StartUri),
        Number("THREADS", &S::THREADS, kThreadsRange),
        Number("TIMEOUT", &S::TIMEOUT, kTimeoutRange),
        Number("MAXRETRIES", &S::MAXRETRIES, kMaxRetriesRange),
        Number("MAXDEPTH", &S::MAXDEPTH, kMaxDepthRange),
        Flag("SKIPEXTERNAL", &S::SKIPEXTERNAL),
        Flag("HTTPANDS", &S::HTTPANDS),
        List("HPNAMES", &S::HPNAMES),
        List("INCLUDES", &S::INCLUDES),
        List("EXCLUDES", &S::EXCLUDES),
        List("BLACKLIST", &S::BLACKLIST),
        Number("MAXTITLE", &S::MAXTITLE, kMaxTitleRange),
        Number("MAXDESC", &S::MAXDESC, kMaxDescRange),
        Number("MAXKEYWORDS", &S::MAXKEYWORDS, kMaxKeywordsRange),
        Number("REPORTSMAXL", &S::REPORTSMAXL, std::nullopt),
        Text("USERAGENT", &S::USERAGENT),
        Number("RATE", &S::RATE, kRateRange),
        Number("HOSTCONNECTIONS", &S::HOSTCONNECTIONS, kHostConnectionsRange),
        Flag("ROBOTS", &S::ROBOTS),
        Flag("BACKOFF", &S::BACKOFF),
        Flag("RECHECK", &S::RECHECK),
        Number("MAXRECORDS", &S::MAXRECORDS, kBudgetRange),
        Number("MAXPAGES", &S::MAXPAGES, kBudgetRange),
        Number("MAXTIME", &S::MAXTIME, kBudgetRange),
        Text("SITEURL", &S::SITEURL, SettingKind::SiteUrl),
        Text("LAST", &S::LAST, SettingKind::ReadOnly),
    };
    return keys;
}

const SettingKey* FindSettingKey(const std::string& name)
{
    std::string upper = name;
    // Upper-casing makes "threads" match "THREADS"; the comparison after it is exact.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    const auto& keys = SettingKeys();
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const SettingKey& key) { return upper == key.key; });
    return it == keys.end() ? nullptr : &*it;
}

std::string SettingValueText(const WebsiteSettings& settings, const SettingKey& key)
{
    // The pointers are tried in order, and the list is read when none of the other three is set.
    if (key.text)
        return ToUtf8(settings.*key.text);
    if (key.number)
        return std::to_string(settings.*key.number);
    if (key.flag)
        return settings.*key.flag ? "1" : "0";
    std::string joined;
    for (const std::u16string& entry : settings.*key.list)
        joined += (joined.empty() ? "" : ", ") + ToUtf8(entry);
    return joined;
}

std::int32_t NumberInRange(std::string_view name, std::int64_t value, const SettingRange& range, std::ostream& err)
{
    // A typo such as "-100" must not turn a guard into its "no limit".
    if (range.refusesBelow && value < range.least)
        throw CommandError{std::string(name) + " " + std::to_string(value) + " is below " +
                           std::to_string(range.least) + " (0 is no limit)"};
    // When clamping changed the value, the warning shows the range and the value used, and the
    // command goes on.
    const std::int32_t clamped = range.Clamp(value);
    if (clamped != value)
        err << "corvane: " << name << ' ' << value << " is outside " << range.least << ".." << range.greatest
            << "; using " << clamped << '\n';
    return clamped;
}

}  // namespace corvane::cli
