// The grid over a large crawl: building the rows of a refill (plain view, filtered, links view), sorting them
// by a column, and the CSV export. Compare 100,000 with 1,000,000 pages: every step should grow about
// n log n or better. A seventh of the URIs have an upper-case path, so the table's code-unit order is not the
// grid's order and every refill really sorts.
#include "model/PageTable.h"
#include "ui/CsvExport.h"
#include "ui/GridRows.h"
#include "ui/GridSort.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

using namespace corvane;

std::u16string Text(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Built once per size: a million pages take seconds to make.
const PageTable& Crawl(int pages)
{
    static std::map<int, std::unique_ptr<PageTable>> crawls;
    std::unique_ptr<PageTable>& table = crawls[pages];
    if (table)
        return *table;
    table = std::make_unique<PageTable>();
    for (int index = 0; index < pages; ++index) {
        auto page = std::make_unique<PageRecord>();
        const std::string n = std::to_string(index);
        page->uri =
            Text("https://www.example.com/" + std::string(index % 7 == 0 ? "News" : "blog") + "/post-" + n + ".html");
        page->statusCode = index % 50 == 0 ? 404 : (index % 20 == 0 ? 301 : 200);
        page->statusText = page->statusCode == 200 ? u"OK" : u"Other";
        page->contentType = index % 10 == 3 ? u"image/png" : u"text/html; charset=utf-8";
        page->size = (index * 7919LL) % 200'000;
        page->title = Text("Post " + std::to_string((index * 31) % pages) + " - Example, \"the\" blog");
        page->description = Text("About post " + n);
        page->md5 = Text("digest" + n + "==================").substr(0, 24);
        page->depth = index % 9;
        page->linksIn = {static_cast<std::uint32_t>(index / 2), static_cast<std::uint32_t>(index / 3)};
        page->linksOut = {static_cast<std::uint32_t>((index + 1) % pages)};
        table->InsertSorted(std::move(page));
    }
    table->NumberRecords();
    // One page that a thousand pages link to, for the links view.
    PageRecord& popular = *table->begin();
    for (std::uint32_t id = 0; id < 1000; ++id)
        popular.linksIn.push_back(id * 97 % static_cast<std::uint32_t>(pages));
    return *table;
}

void BM_RefillPlainView(benchmark::State& state)
{
    const PageTable& table = Crawl(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildGridRows(table, GridQuery{}));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefillPlainView)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_RefillFiltered(benchmark::State& state)
{
    const PageTable& table = Crawl(static_cast<int>(state.range(0)));
    GridQuery query;
    query.filter.Set(GridToggle::HtmlOnly, true);
    query.filter.Set(GridToggle::Status3xx, false);
    query.filter.search.uri = u"BLOG/POST-1";
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildGridRows(table, query));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefillFiltered)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_RefillLinksView(benchmark::State& state)
{
    const PageTable& table = Crawl(static_cast<int>(state.range(0)));
    GridQuery query;
    query.links = GridLinksView{LinksDirection::In, table.begin()->uri};
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildGridRows(table, query));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefillLinksView)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// One header click on the rows of the plain view.
void BM_SortColumn(benchmark::State& state, GridColumn column, SortDirection direction)
{
    const PageTable& table = Crawl(static_cast<int>(state.range(0)));
    const std::vector<const PageRecord*> plain = BuildGridRows(table, GridQuery{}).rows;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<const PageRecord*> rows = plain;
        state.ResumeTiming();
        SortGridRows(rows, column, direction);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_SortColumn, uri_descending, GridColumn::Uri, SortDirection::Descending)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortColumn, title, GridColumn::Title, SortDirection::Ascending)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortColumn, size, GridColumn::Size, SortDirection::Ascending)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortColumn, status_descending, GridColumn::Status, SortDirection::Descending)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// The CSV text of every row in a character set, without the file write.
void BM_CsvExport(benchmark::State& state, const char16_t* charset)
{
    const PageTable& table = Crawl(static_cast<int>(state.range(0)));
    const std::vector<const PageRecord*> rows = BuildGridRows(table, GridQuery{}).rows;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const bool written = WriteCsv(rows, CsvOptions{u',', charset}, [&bytes](std::string_view piece) {
            bytes += piece.size();
            return true;
        });
        if (!written)
            state.SkipWithError("conversion failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK_CAPTURE(BM_CsvExport, utf8, u"utf-8")->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CsvExport, unicode, u"unicode")->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CsvExport, windows_1252, u"windows-1252")->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
