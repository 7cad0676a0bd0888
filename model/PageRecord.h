// One record of the page table: everything a crawl learned about one distinct URI.
// Plain data; owned by the PageTable. Only the crawl thread touches records while a crawl runs.
#pragma once

#include "model/AnchorTargets.h"
#include "model/LinkSites.h"
#include "model/OutLinks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvane {

using TextList = std::vector<std::u16string>;
using IdList = std::vector<std::uint32_t>;

// Separator between the fragment and the referring page in an anchor entry.
inline constexpr std::u16string_view kAnchorSeparator = u"||LF||";

// After the analysis, a missing anchor's entry is "FRAGMENT||LF||REFERRER-ID", followed by "||LF||" and
// the site of its link (AppendSiteText) where that is known.
inline void AppendAnchorSite(std::u16string& entry, const LinkSite& site)
{
    entry += kAnchorSeparator;
    AppendSiteText(entry, site);
}

struct PageRecord;

// What the crawl noted about a record beyond its answer, as bits of PageRecord::notes.
enum RecordNote : std::uint8_t {
    kNoteRobotsExcluded = 1,  // not requested: the host's robots.txt disallows it
    kNoteChallenge = 2,       // the answer was a bot challenge, recognised by a header
    kNoteRechecked = 4,       // requested once more at the end of the crawl as a browser would
};

// Look-up sets for a record's crawl-time lists (referrers, anchors), so that adding an entry to a
// list that thousands of pages feed does not compare it with every entry before it.
// Kept by link integration; a copy of a record starts without them.
class CrawlListIndex {
public:
    struct Hashes {
        std::vector<std::uint64_t> inOrder;        // one per list entry
        std::unordered_set<std::uint64_t> lookup;  // filled once the list is long
    };
    using ReferrerSet = std::unordered_set<const PageRecord*>;

    CrawlListIndex() = default;
    CrawlListIndex(const CrawlListIndex&) {}
    CrawlListIndex& operator=(const CrawlListIndex&)
    {
        referrers_.reset();
        anchors_.reset();
        return *this;
    }
    CrawlListIndex(CrawlListIndex&&) = default;
    CrawlListIndex& operator=(CrawlListIndex&&) = default;

    ReferrerSet& Referrers() { return Get(referrers_); }
    Hashes& Anchors() { return Get(anchors_); }
    void Clear()
    {
        referrers_.reset();
        anchors_.reset();
    }

private:
    template <typename Index>
    static Index& Get(std::unique_ptr<Index>& index)
    {
        if (!index)
            index = std::make_unique<Index>();
        return *index;
    }
    std::unique_ptr<ReferrerSet> referrers_;
    std::unique_ptr<Hashes> anchors_;
};

// The fields that link integration touches for every link come first and share the first two cache
// lines, so that merging a link into a large table costs as few memory loads as possible.
struct PageRecord {
    std::u16string uri;  // the table's key: never change it while the record is in a table
    // Crawl time only. The pages that link here, each once, in order of discovery: records of the
    // same table (a linking page is always one), so that neither their URIs are copied nor looked up.
    std::vector<const PageRecord*> referrers;
    std::int32_t depth = 0;
    bool checked = false;
    bool inProgress = false;
    bool external = false;
    // Crawl time only: this page's links were merged into the table, so it may stand in referrer lists.
    bool linksMerged = false;
    std::uint8_t notes = 0;  // RecordNote bits
    // The crawl ended at a budget (or was finished early) before this record was fetched.
    bool neverFetched = false;
    TextList anchors;
    CrawlListIndex crawlIndex;  // look-up sets for referrers and anchors
    std::int64_t size = 0;
    std::u16string contentType;
    std::u16string md5;
    std::int32_t statusCode = 0;
    std::u16string statusText;
    std::int32_t errorCount = 0;
    std::u16string title;
    std::u16string charset;
    std::u16string description;
    std::u16string keywords;
    std::u16string metaRefresh;
    std::u16string robots;
    std::u16string canonical;
    OutLinks outLinks;  // crawl time only
    // What the anchor check needs of the downloaded body (the body itself is not kept).
    AnchorTargets body;
    // After analysis.
    std::int32_t id = 0;
    IdList linksIn;
    IdList linksOut;
    // Where the links to this record are written, one entry per referrer (linksIn after the analysis), and
    // one per anchor entry; kept only while the record can still fail (LinkCanStillFail).
    LinkSites referrerSites;
    LinkSites anchorSites;
};

// Whether following a link to `record` may still end in a finding: it was not answered yet, or answered
// with a redirect or an error status. A missing anchor is a finding of its own, kept with the anchors.
inline bool LinkCanStillFail(const PageRecord& record)
{
    return !record.checked || record.inProgress || (record.statusCode >= 300 && record.statusCode <= 599);
}

}  // namespace corvane
