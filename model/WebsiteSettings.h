// The settings of the current website, each field named by the project-file key that stores it.
// Read by the crawl's threads while a crawl runs; changed only when no crawl runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

struct WebsiteSettings {
    std::u16string projectFilePath;  // empty exactly when no website is current
    std::u16string URI;
    std::u16string NAME;
    std::int32_t MAXRETRIES = 1;
    std::int32_t THREADS = 20;
    std::int32_t REPORTSMAXL = 50;
    std::int32_t MAXDEPTH = 100;
    std::u16string LAST;
    bool SKIPEXTERNAL = true;
    bool HTTPANDS = false;
    std::vector<std::u16string> HPNAMES;
    std::vector<std::u16string> INCLUDES;
    std::vector<std::u16string> EXCLUDES;
    std::vector<std::u16string> BLACKLIST;
    std::int32_t MAXTITLE = 60;
    std::int32_t MAXDESC = 160;
    std::int32_t MAXKEYWORDS = 255;
    std::int32_t TIMEOUT = 5;
    std::u16string USERAGENT = u"N";
    // Crawling manners, in a project-file section of their own. Every default keeps the plain crawl.
    std::int32_t RATE = 0;             // requests per second to one host; 0 is unlimited
    std::int32_t HOSTCONNECTIONS = 0;  // parallel requests to one host; 0 is as many as THREADS
    bool ROBOTS = false;               // obey each host's robots.txt
    bool BACKOFF = false;              // wait and retry on 429 and 503
    bool RECHECK = false;              // re-check unverified external links once at the end
    // Crawl budgets, in the same section; 0 is no limit. When one is reached the
    // crawl stops dispatching, lets the running fetches finish and completes with what it has.
    std::int32_t MAXRECORDS = 0;  // records in the table
    std::int32_t MAXPAGES = 0;    // fetches that got an answer
    std::int32_t MAXTIME = 0;     // seconds of crawling, summed over Start and continue
    // Where a website read from a folder (its URI a file: URI) is deployed; empty for none. Its pages
    // are then recorded under this address, and links to it are links into the folder.
    std::u16string SITEURL;

    WebsiteSettings();
    // Every field back to its default; no website is current afterwards.
    void Reset();

private:
    struct DefaultsTag {};
    explicit WebsiteSettings(DefaultsTag);
};

// Whether the website's start names a folder (a file: URI) rather than a site on the web.
bool IsFolderWebsite(const WebsiteSettings& settings);
// The address the website's pages are recorded under: for a folder website with a SITEURL, that
// address; otherwise the start URI. A folder's address always ends in "/".
std::u16string SiteAddress(const WebsiteSettings& settings);

// Sorts a settings list ascending by UTF-16 code units, as every list is held.
void SortSettingsList(std::vector<std::u16string>& list);

// Adds `entry` to a settings list and keeps it sorted, unless an entry equal to it with ASCII letter case
// ignored is there already (as the list editor adds). Returns whether it was added.
bool AddSettingsListEntry(std::vector<std::u16string>& list, std::u16string entry);

// The 18 default home-page names, sorted.
std::vector<std::u16string> DefaultHomePageNames();

// Bounds that the setting dialogs keep user changes within, and their Default button value.
struct SettingRange {
    std::int32_t least;
    std::int32_t greatest;
    std::int32_t dialogDefault;
    // A value below `least` is refused rather than brought up to it: for budgets, whose 0 means no limit.
    bool refusesBelow = false;
    std::int32_t Clamp(std::int64_t value) const
    {
        return static_cast<std::int32_t>(value < least ? least : (value > greatest ? greatest : value));
    }
};
inline constexpr SettingRange kThreadsRange{1, 50, 20};
inline constexpr SettingRange kTimeoutRange{1, 120, 5};
inline constexpr SettingRange kMaxRetriesRange{0, 10, 1};
inline constexpr SettingRange kMaxDepthRange{0, 500, 100};
inline constexpr SettingRange kMaxTitleRange{1, 255, 60};
inline constexpr SettingRange kMaxDescRange{1, 255, 160};
inline constexpr SettingRange kMaxKeywordsRange{0, 5000, 255};
inline constexpr SettingRange kRateRange{0, 1000, 0};
inline constexpr SettingRange kHostConnectionsRange{0, 50, 0};
inline constexpr SettingRange kBudgetRange{0, 2147483647, 0, true};

}  // namespace corvane
