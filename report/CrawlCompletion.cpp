#include "report/CrawlCompletion.h"

#include "report/Analysis.h"
#include "report/ReportFiles.h"
#include "store/CrawlResultFile.h"
#include "store/LanguageTexts.h"
#include "store/ProjectFile.h"

namespace corvane {

CrawlCompletion CompleteCrawl(PageTable& table, WebsiteSettings& website, bool germanLanguage,
                              std::u16string_view programFolder)
{
    // The mark of an unknown value is stored in the crawl result, so it may not be empty even when
    // no language file was loaded.
    const std::u16string& unknown = LanguageText(511);
    // Records that a crawl budget left unfetched say so where a reason phrase stands.
    const std::u16string& notFetched = LanguageText(880);
    for (PageRecord& record : table) {
        if (record.neverFetched)
            record.statusText = notFetched.empty() ? u"not fetched" : notFetched;
    }
    AnalysePageTable(table, unknown.empty() ? u"-" : std::u16string_view(unknown));
    CrawlCompletion completion;
    // A website deleted during its crawl must not come back as a crawl result and reports without a project file.
    if (!ProjectFileExists(website)) {
        completion.websiteDeleted = true;
        return completion;
    }
    completion.saved = SaveCrawlResult(table, website, germanLanguage);
    completion.reported = GenerateReportFiles(table, website, programFolder);
    return completion;
}

}  // namespace corvane
