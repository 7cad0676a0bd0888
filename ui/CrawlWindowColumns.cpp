/*
 * Reads and writes the two remembered widths of the crawl window's worker list in the config file,
 * and each call loads or writes the file on its own. Reading falls back to the WorkerColumnWidths
 * default for each width separately. Saving writes both keys and reports success only when both
 * writes succeeded.
 */
#include "ui/CrawlWindowColumns.h"

#include "store/ProfileFile.h"
#include "store/WindowPlacement.h"

namespace corvane {

namespace {

constexpr std::u16string_view kNumberColumnKey = u"C1";
constexpr std::u16string_view kActivityColumnKey = u"C2";
// Narrower columns would be next to invisible, so they are taken for damaged values.
constexpr std::int32_t kNarrowestStoredWidth = 51;

std::int32_t StoredOr(const ProfileFile& config, std::u16string_view key, std::int32_t fallback)
{
    // A missing key reads as 0, which is below the threshold and so takes the fallback; a stored
    // 50 also gives the default, while 51 is kept.
    const std::int32_t stored = config.GetInt(kCrawlWindowSection, key, 0);
    return stored >= kNarrowestStoredWidth ? stored : fallback;
}

}  // namespace

WorkerColumnWidths ReadWorkerColumnWidths(const std::filesystem::path& configFile)
{
    ProfileFile config;
    config.Load(configFile);
    const WorkerColumnWidths defaults;
    return {StoredOr(config, kNumberColumnKey, defaults.number),
            StoredOr(config, kActivityColumnKey, defaults.activity)};
}

bool SaveWorkerColumnWidths(const std::filesystem::path& configFile, const WorkerColumnWidths& widths)
{
    // Both writes run before the results are combined, so a failed first write does not skip the
    // second.
    const bool number = WriteProfileInt(configFile, kCrawlWindowSection, kNumberColumnKey, widths.number);
    const bool activity = WriteProfileInt(configFile, kCrawlWindowSection, kActivityColumnKey, widths.activity);
    return number && activity;
}

}  // namespace corvane
