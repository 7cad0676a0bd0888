// A website read from a folder of this machine: the folder is the root of the site, its files are
// answered as a static web server answers them, and nothing is requested over the network. Built once
// per crawl; Read is const and safe on any number of worker threads at once.
#pragma once

#include "engine/BodyBudget.h"
#include "model/WebsiteSettings.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Status texts of the answers that only a folder gives.
inline constexpr std::u16string_view kNotFoundOnDiskText = u"Not found on disk";
inline constexpr std::u16string_view kOutsideSiteText = u"Outside the site folder, not read";
// Begins the status text of a file that could not be read; the system's reason follows.
inline constexpr std::u16string_view kUnreadableFilePrefix = u"Cannot read the file: ";

// `url` as a folder's deployed address (the SITEURL setting): canonical, with the path ending in "/"; empty when it is
// no http or https URI.
std::u16string SiteUrlSetting(std::u16string_view url);

// The local path a file: URI names: escapes decoded, query and fragment left out.
std::filesystem::path PathOfFileUri(std::u16string_view uri);

// What reading one address from the folder gave. A status of 0 is a failure (statusText says why).
struct FolderAnswer {
    std::int32_t statusCode = 0;
    std::u16string statusText;
    std::u16string contentType;
    std::int64_t size = 0;
    std::u16string location;        // a 301's target
    std::string bytes;              // the content of an HTML or CSS file, up to the body limit
    bool truncated = false;         // the file was longer than the body limit
    BodyBudget::Ticket bodyTicket;  // held while bytes are larger than a fetch may hold on its own
};

class SiteFolder {
public:
    // The folder of a folder website, or nullopt for a website on the web. The folder need not exist:
    // every address of a missing folder is then not found.
    static std::optional<SiteFolder> Of(const WebsiteSettings& settings);

    const std::u16string& Address() const { return address_; }
    const std::filesystem::path& Root() const { return root_; }
    // Whether `uri` lies under the folder's address, so that Read answers it from disk.
    bool Serves(std::u16string_view uri) const { return uri.starts_with(address_); }

    // Answers `uri` (one Serves accepts) as a static host would:
    // 1. the path (query and fragment left out, escapes decoded) names a file: that file, 200;
    // 2. it names a folder: without a final "/" a 301 to the address with it; with one, the first of
    //    the website's home-page names that is a file in it, else 404;
    // 3. nothing of that name: the path with ".html" appended when that is a file, else 404.
    // A path or symbolic link that leads out of the folder is never read: 404 with kOutsideSiteText, so
    // that it counts as broken wherever the link is. Only HTML and CSS
    // files are read (up to `maxBytes`, with a ticket of `budget` beyond its free share); the others
    // only have their size taken.
    FolderAnswer Read(std::u16string_view uri, std::size_t maxBytes, BodyBudget* budget,
                      const std::atomic<bool>& abort) const;

    // The path, relative to the folder, of the file Read would answer `uri` with (the home page of a
    // folder, the ".html" file of a pretty address); empty when it would answer no file.
    std::string ServedFile(std::u16string_view uri) const;

    // Files under the folder with a web type (FileTypes.h) that are not in `served` (paths as
    // ServedFile gives them), relative to the folder in byte order. Folders that cannot be read, and
    // what symbolic links lead to, are passed over.
    std::vector<std::string> Orphans(const std::vector<std::string>& served) const;

private:
    SiteFolder(std::filesystem::path root, std::u16string address, std::vector<std::string> homePageNames)
        : root_(std::move(root)), address_(std::move(address)), homePageNames_(std::move(homePageNames))
    {
    }
    struct Location;
    Location Locate(std::u16string_view uri) const;
    std::optional<std::filesystem::path> Inside(const std::filesystem::path& path) const;

    std::filesystem::path root_;  // without symbolic links, when the folder exists
    std::u16string address_;
    std::vector<std::string> homePageNames_;
};

}  // namespace corvane
