#include "report/CrawlCompletion.h"

#include "report/Analysis.h"
#include "report/ReportFiles.h"
#include "store/CrawlResultFile.h"
#include "store/LanguageTexts.h"

namespace corvane {

CrawlCompletion CompleteCrawl(PageTable& table, WebsiteSettings& website, bool germanLanguage,
                              std::u16string_view programFolder)
{
    // The mark of an unknown value is stored in the crawl result, so it may not be empty even when
    // no language file was loaded.
    const std::u16string& unknown = LanguageText(511);
    AnalysePageTable(table, unknown.empty() ? u"-" : std::u16string_view(unknown));
    CrawlCompletion completion;
    completion.saved = SaveCrawlResult(table, website, germanLanguage);
    completion.reported = GenerateReportFiles(table, website, programFolder);
    return completion;
}

}  // namespace corvane
