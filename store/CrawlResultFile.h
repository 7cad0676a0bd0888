// The crawl result file: the analysed page table of a website kept between runs, one line of tagged
// values per record, in the file P + ".root" beside the project file P. Save runs on the crawl thread at
// the end of a completed crawl, Load on the user-interface thread while no crawl runs; neither locks the table.
#pragma once

#include "model/PageRecord.h"
#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "store/TaggedLineReader.h"

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

// The line of one record without its line end: ID, then ISE (value 1) for an external record or ISEXT
// (value 0) for an internal one, URI, SIN, STX, CON, MD5, SIZ, ERR, the lists LIN and LOU, the text list
// ANC (empty entries left out), TIT, CHR, DEP, DSC, KYW, MRD, ROB, CAN, NTS (the
// record's notes) only when it has any, and the text list LIS only for a record whose links can fail:
// per entry of LIN where that page writes the link (AppendSiteText). A missing anchor's entry of ANC
// carries its link's site behind a third separator. Older files have neither and load with no sites.
// Values are written as they are,
// except that a line feed in a text becomes a space, so that no value can split its line.
std::u16string CrawlResultLine(const PageRecord& record);

// Builds records from lines; reuse one parser for many lines.
class CrawlResultLineParser {
public:
    CrawlResultLineParser();
    // A record from one line without its line end, checked and not in progress. Fields missing from the
    // line are empty texts, 0 and empty lists; the id is taken as it stands.
    std::unique_ptr<PageRecord> Parse(std::u16string_view line);

private:
    TaggedLineReader tags_;
    TaggedListReader lists_;
    TextList sites_;
};

// LAST text of a local time: "%d.%m.%Y %H:%M:%S" for a German user interface, "%m/%d/%Y %H:%M:%S" otherwise.
std::u16string FormatLastText(const std::tm& local, bool germanLanguage);

// Writes the table to the crawl result file of `settings` (UTF-16LE with a byte-order mark, CR LF), replacing
// the old file atomically, which becomes the previous crawl result (one generation is kept); then sets LAST
// to the current local time and writes LAST alone into the project file as it is on disk (SaveLast), or saves
// every setting when there is no project file yet.
// False, with no file written and LAST unchanged, when the table is empty, the project file path is empty or
// the file cannot be written.
bool SaveCrawlResult(const PageTable& table, WebsiteSettings& settings, bool germanLanguage);

// Clears the table and fills it from the crawl result file of `settings`, each record checked and not in
// progress, in uri order with the ids as stored. A line that holds nothing is passed over; text after the
// last line end is dropped. False with the table untouched when the project file path is empty; false with
// the table empty when the file cannot be opened; false with the records read so far when reading fails.
bool LoadCrawlResult(const WebsiteSettings& settings, PageTable& table);

// The same for the previous crawl result, the one that the last completed crawl replaced.
bool LoadPreviousCrawlResult(const WebsiteSettings& settings, PageTable& table);

}  // namespace corvane
