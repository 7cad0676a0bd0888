// The exchange record between the crawl thread and one fetch worker. The crawl thread fills the
// request fields and hands the slot over; the worker writes only result fields and sets `finished`
// last (release); the crawl thread reads results only after seeing `finished` (acquire).
#pragma once

#include "model/AnchorTargets.h"
#include "model/FetchFailure.h"
#include "model/LinkSites.h"
#include "text/KeyedHash.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvane {

// Links of one page in order of discovery, each text at most once (exact comparison), with where the
// first of them is written.
class LinkList {
public:
    // Appends unless an equal text is already present; returns whether it was appended.
    bool Add(std::u16string link, LinkSite site = {})
    {
        if (!seen_.insert(link).second)
            return false;
        items_.push_back(std::move(link));
        sites_.push_back(std::move(site));
        return true;
    }
    void Clear()
    {
        items_.clear();
        sites_.clear();
        seen_.clear();
    }
    const std::vector<std::u16string>& Items() const { return items_; }
    const std::vector<LinkSite>& Sites() const { return sites_; }  // one per item
    std::vector<std::u16string> Take()
    {
        seen_.clear();
        return std::move(items_);
    }
    std::vector<LinkSite> TakeSites() { return std::move(sites_); }

private:
    std::vector<std::u16string> items_;
    std::vector<LinkSite> sites_;
    std::unordered_set<std::u16string, KeyedTextHasher> seen_;
};

struct WorkerSlot {
    std::atomic<bool> busy{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> abort{false};
    bool external = false;
    std::u16string uri;
    std::u16string statusText;
    std::int32_t statusCode = 0;
    std::int64_t size = 0;
    std::u16string contentType;
    AnchorTargets body;  // what the anchor check needs of the body, when one was read
    std::u16string md5;
    std::u16string charset;
    std::u16string description;
    std::u16string keywords;
    std::u16string metaRefresh;
    std::u16string robots;
    std::u16string canonical;
    LinkList links;
    std::int32_t errorCount = 0;
    FetchFailure failure = FetchFailure::None;  // why the last attempt got no response
    std::u16string failureText;                 // said instead of the failure's own text when not empty
    std::u16string title;
    std::int32_t linkDepth = 0;
    std::u16string retryAfter;  // the answer's Retry-After value, when it sent one
    bool challenge = false;     // the answer announced a bot challenge in a header
    int requestsSent = 0;       // HTTP requests of this fetch: the HEAD, and the GET when one was needed

    // Empties every result field before a new fetch.
    void ClearResults()
    {
        statusText.clear();
        statusCode = 0;
        size = 0;
        contentType.clear();
        body.Clear();
        md5.clear();
        charset.clear();
        description.clear();
        keywords.clear();
        metaRefresh.clear();
        robots.clear();
        canonical.clear();
        links.Clear();
        title.clear();
        retryAfter.clear();
        challenge = false;
        requestsSent = 0;
        failure = FetchFailure::None;
        failureText.clear();
    }
};

}  // namespace corvane
