// One record of the page table: everything a crawl learned about one distinct URI.
// Plain data; owned by the PageTable. Only the crawl thread touches records while a crawl runs.
#pragma once

#include "model/AnchorTargets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

using TextList = std::vector<std::u16string>;
using IdList = std::vector<std::uint32_t>;

// Separator between the fragment and the referring page in an anchor entry.
inline constexpr std::u16string_view kAnchorSeparator = u"||LF||";

struct PageRecord {
    std::u16string uri;  // the table's key: never change it while the record is in a table
    bool checked = false;
    bool inProgress = false;
    bool external = false;
    std::int64_t size = 0;
    std::u16string contentType;
    std::u16string md5;
    std::int32_t statusCode = 0;
    std::u16string statusText;
    std::int32_t errorCount = 0;
    std::u16string title;
    std::u16string charset;
    TextList anchors;
    std::int32_t depth = 0;
    std::u16string description;
    std::u16string keywords;
    std::u16string metaRefresh;
    std::u16string robots;
    std::u16string canonical;
    // Crawl time only.
    TextList referrerUris;
    TextList outLinkUris;
    // What the anchor check needs of the downloaded body (the body itself is not kept).
    AnchorTargets body;
    // After analysis.
    std::int32_t id = 0;
    IdList linksIn;
    IdList linksOut;
};

}  // namespace corvane
