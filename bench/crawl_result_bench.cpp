// Saving and loading the crawl result file of n records with 30 links out and about 30 links in each,
// as at the end of a crawl and when a report, the grid or a sitemap needs the pages again.
// Both must grow linearly with the file: compare the 25,000, 50,000 and 100,000 runs.
// BM_ParseLine compares the one-pass line reader with reading the same line once per tag.
#include "BenchFolder.h"
#include "store/CrawlResultFile.h"
#include "store/PathText.h"
#include "support/LiteralCrawlResultLine.h"
#include "text/TaggedValues.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

using namespace corvane;

// Widens each byte to one code unit, so it holds only for ASCII text such as the digits and URIs
// built here.
std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Spreads the pages over 97 section folders; the index also names the file, so distinct indexes
// always give distinct URIs.
std::u16string PageUri(std::uint32_t index)
{
    return Widen("https://site.test/section" + std::to_string(index % 97) + "/page" + std::to_string(index) + ".html");
}

// Apart from id, URI, title, size and depth, every record carries the same texts; its 30 outgoing
// and 30 incoming ids are drawn from 0 to count - 1, so they may repeat and need not agree with
// any other record's lists.
std::unique_ptr<PageRecord> MakeRecord(std::uint32_t index, std::uint32_t count, std::mt19937& random)
{
    auto record = std::make_unique<PageRecord>();
    record->id = static_cast<std::int32_t>(index);
    record->uri = PageUri(index);
    record->statusCode = 200;
    record->statusText = u"OK";
    record->contentType = u"text/html; charset=utf-8";
    record->md5 = u"1B2M2Y8AsgTpgAmY7PhCfg==";
    record->size = 20'000 + index % 5'000;
    record->title = u"Page " + Widen(std::to_string(index)) + u" of the test site";
    record->charset = u"utf-8";
    record->depth = static_cast<std::int32_t>(index % 7);
    record->description = u"A description that is about as long as the ones search engines show in results.";
    record->keywords = u"test, site, page";
    record->robots = u"index, follow";
    // Each record draws 60 numbers from the shared generator, and one more for an anchor, so the
    // records depend on the order in which they are made.
    for (int k = 0; k < 30; ++k) {
        record->linksOut.push_back(random() % count);
        record->linksIn.push_back(random() % count);
    }
    // Every fiftieth record, such as 0, 50 or 100, gets one anchor entry that names a random
    // record id.
    if (index % 50 == 0)
        record->anchors = {u"#missing||LF||" + Widen(std::to_string(random() % count))};
    return record;
}

void FillTable(PageTable& table, std::uint32_t count)
{
    // The fixed seed makes every run build the same table, so file sizes and times compare between
    // runs and arguments.
    std::mt19937 random(42);
    for (std::uint32_t i = 0; i < count; ++i)
        table.InsertSorted(MakeRecord(i, count, random));
}

WebsiteSettings SettingsIn(const BenchFolder& folder)
{
    WebsiteSettings settings;
    // The project file lies in the temporary folder, and the crawl result is found beside it by
    // the added ".root" suffix, as the byte counter below reads it.
    settings.projectFilePath = TextFromPath(folder.Path() / "site.kvel");
    settings.NAME = u"Bench";
    return settings;
}

void BM_SaveCrawlResult(benchmark::State& state)
{
    BenchFolder folder;
    WebsiteSettings settings = SettingsIn(folder);
    PageTable table;
    // The table is built once, outside the timed loop; each iteration writes the whole file again
    // into the same folder.
    FillTable(table, static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        if (!SaveCrawlResult(table, settings, false))
            state.SkipWithError("save failed");
    }
    // The file's size is reported so that runs of different sizes show bytes per record.
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(PathFromText(settings.projectFilePath + u".root")));
}
// One long iteration per repetition; five repetitions give the mean and spread.
BENCHMARK(BM_SaveCrawlResult)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Iterations(1);

void BM_LoadCrawlResult(benchmark::State& state)
{
    BenchFolder folder;
    WebsiteSettings settings = SettingsIn(folder);
    {
        PageTable table;
        FillTable(table, static_cast<std::uint32_t>(state.range(0)));
        SaveCrawlResult(table, settings, false);
    }
    PageTable loaded;
    for (auto _ : state) {
        // The same table object is loaded into on each iteration; a size that differs from the
        // argument counts as a failed load.
        if (!LoadCrawlResult(settings, loaded) || loaded.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadCrawlResult)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Iterations(1);

std::vector<std::u16string> SampleLines(std::uint32_t count)
{
    std::mt19937 random(7);
    std::vector<std::u16string> lines;
    for (std::uint32_t i = 0; i < count; ++i)
        lines.push_back(CrawlResultLine(*MakeRecord(i, 100'000, random)));
    return lines;
}

void BM_ParseLineOnePass(benchmark::State& state)
{
    const auto lines = SampleLines(1'000);
    // One parser serves every line, so its state is reused between parses.
    CrawlResultLineParser parser;
    for (auto _ : state) {
        for (const auto& line : lines)
            benchmark::DoNotOptimize(parser.Parse(line));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000);
}
BENCHMARK(BM_ParseLineOnePass)->Unit(benchmark::kMillisecond);

void BM_ParseLineOnceScanPerTag(benchmark::State& state)
{
    const auto lines = SampleLines(1'000);
    for (auto _ : state) {
        for (const auto& line : lines)
            benchmark::DoNotOptimize(test::LiteralRecordFromLine(line));
    }
    // Both parse benchmarks read the same 1,000 lines and count them alike, so their rates compare
    // directly.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000);
}
BENCHMARK(BM_ParseLineOnceScanPerTag)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
