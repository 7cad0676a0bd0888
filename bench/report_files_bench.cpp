// Writing the eight report files of an analysed crawl of n pages with 30 links out (and so about 30
// links in) each, with findings in every section: broken links, redirects, errors, duplicate and
// missing titles and descriptions, duplicate bodies, charset problems, long texts, meta refreshes and
// missing anchors. Compare the 10,000 and 100,000 runs: the work must grow linearly.
// BM_MainReport builds the main report's text alone, the part with the most fill steps.
#include "BenchFolder.h"
#include "report/MainReport.h"
#include "report/ReportFiles.h"
#include "store/PathText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

using namespace corvane;

std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}
std::u16string Number(std::uint32_t n)
{
    return Widen(std::to_string(n));
}

void MakeInternal(PageRecord& page, std::uint32_t i, std::mt19937& random)
{
    page.uri = u"https://site.test/section" + Number(i % 97) + u"/page" + Number(i) + u".html";
    if (i % 40 == 1)
        page.uri += u"?sort=" + Number(i % 3);
    const std::uint32_t roll = random() % 1000;
    page.statusCode = roll < 20 ? 404 : roll < 30 ? 301 : roll < 40 ? 302 : roll < 45 ? 410 : roll < 48 ? 500 : 200;
    page.statusText = page.statusCode == 200 ? u"OK" : page.statusCode == 404 ? u"Not Found" : u"Other";
    page.contentType = i % 10 == 9 ? u"image/png" : i % 50 == 3 ? u"text/html" : u"text/html; charset=utf-8";
    page.size = 2'000 + random() % 60'000;
    page.depth = static_cast<std::int32_t>(i % 9);
    if (page.statusCode != 200 || page.contentType == u"image/png")
        return;
    // Bodies, titles and descriptions with realistic repeats: shared bodies, shared or missing texts.
    page.md5 = i % 50 == 7 ? u"c2hhcmVkIGJvZHkgb2YgYSBwYWdl" + Number(i % 11) : u"bWQ1IG9mIHBhZ2U" + Number(i) + u"==";
    page.title = i % 20 == 5 ? u""
        : i % 20 == 6        ? u"Shared title " + Number(i % 37)
        : i % 20 == 8        ? u"A title that goes on for far longer than any search engine shows " + Number(i)
                             : u"Page " + Number(i) + u" of the test site";
    page.description = i % 10 == 4 ? u""
        : i % 20 == 3              ? u"Shared description " + Number(i % 29)
                                   : u"What page " + Number(i) + u" is about, in one sentence or two.";
    page.keywords = i % 100 == 11 ? std::u16string(300, u'k') : u"test, site, page";
    page.charset = i % 50 == 3 ? u"" : i % 100 == 13 ? u"iso-8859-1" : u"utf-8";
    if (i % 200 == 17)
        page.metaRefresh = u"0; url=/moved.html";
}

void MakeExternal(PageRecord& page, std::uint32_t i, std::mt19937& random)
{
    page.uri = u"https://elsewhere" + Number(i % 300) + u".test/item" + Number(i) + u".html";
    page.external = true;
    // Unrequested while external links are skipped; the rest answered a HEAD.
    if (i % 2 == 0)
        return;
    page.statusCode = random() % 20 == 0 ? 404 : 200;
    page.statusText = page.statusCode == 200 ? u"OK" : u"Not Found";
    page.contentType = u"text/html; charset=utf-8";
    page.size = random() % 100'000;
}

void FillTable(PageTable& table, std::uint32_t count)
{
    std::mt19937 random(42);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto page = std::make_unique<PageRecord>();
        page->checked = true;
        if (i % 5 == 4)
            MakeExternal(*page, i, random);
        else
            MakeInternal(*page, i, random);
        table.InsertSorted(std::move(page));
    }
    table.NumberRecords();
    std::vector<PageRecord*> pages;
    for (PageRecord& page : table)
        pages.push_back(&page);
    for (PageRecord* page : pages) {
        if (page->external)
            continue;
        for (int k = 0; k < 30; ++k) {
            const std::uint32_t target = random() % count;
            page->linksOut.push_back(target);
            pages[target]->linksIn.push_back(static_cast<std::uint32_t>(page->id));
        }
        if (page->id % 50 == 21)
            pages[random() % count]->anchors.push_back(u"#section" + Number(random() % 5) + u"||LF||" +
                                                       Number(static_cast<std::uint32_t>(page->id)));
    }
}

WebsiteSettings Settings(const BenchFolder& folder)
{
    WebsiteSettings settings;
    settings.projectFilePath = TextFromPath(folder.Path() / "site.kvel");
    settings.NAME = u"Bench";
    settings.URI = u"https://site.test/";
    settings.LAST = u"01/02/2024 10:00:00";
    return settings;
}

// The files beside the project file, or the portable pages in a folder of their own (the same pages
// rewritten on their way to disk).
void BM_GenerateReportFiles(benchmark::State& state, bool portable)
{
    BenchFolder folder;
    const WebsiteSettings settings = Settings(folder);
    const std::filesystem::path portableFolder = folder.Path() / "portable";
    PageTable table;
    FillTable(table, static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        const bool written = portable ? GeneratePortableReportFiles(table, settings, u"/opt/corvane/", portableFolder)
                                      : GenerateReportFiles(table, settings, u"/opt/corvane/");
        if (!written)
            state.SkipWithError("writing failed");
    }
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(portable ? portableFolder : folder.Path()))
        bytes += entry.is_regular_file() ? entry.file_size() : 0;
    state.counters["bytes"] = static_cast<double>(bytes);
}
const bool kReportFilesRegistered = [] {
    for (const auto& [name, portable] :
         {std::pair{"BM_GenerateReportFiles/desktop", false}, std::pair{"BM_GenerateReportFiles/portable", true}})
        benchmark::RegisterBenchmark(name, BM_GenerateReportFiles, portable)
            ->Arg(10'000)
            ->Arg(100'000)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    return true;
}();

void BM_MainReport(benchmark::State& state)
{
    BenchFolder folder;
    const WebsiteSettings settings = Settings(folder);
    PageTable table;
    FillTable(table, static_cast<std::uint32_t>(state.range(0)));
    std::size_t length = 0;
    for (auto _ : state)
        length = BuildMainReport(table, settings, u"/opt/corvane/").Text().size();
    state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_MainReport)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
