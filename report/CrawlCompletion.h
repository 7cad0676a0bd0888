// What follows a crawl that checked every record (records that a budget left unfetched are given
// their status text first), in this order: the analysis, the crawl result file
// (which also records the date of the crawl in the project file) and the eight report files.
// Runs on the crawl thread at completion, which alone touches the table then.
#pragma once

#include "model/PageTable.h"
#include "model/WebsiteSettings.h"

#include <string_view>

namespace corvane {

struct CrawlCompletion {
    bool websiteDeleted = false;  // the project file was gone: nothing was written
    bool saved = false;           // the crawl result file was written
    bool reported = false;        // all eight report files were written
};

// `programFolder` ends with "/"; `germanLanguage` chooses the form of the crawl date. Only LAST is
// written into the project file, onto the file as it is on disk then.
CrawlCompletion CompleteCrawl(PageTable& table, WebsiteSettings& website, bool germanLanguage,
                              std::u16string_view programFolder);

}  // namespace corvane
