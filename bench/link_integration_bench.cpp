// Merging the links of n fetched pages (30 links each) into the page table, as the crawl thread
// does when it collects results. Cost must grow as n log n: compare the 10,000 and 100,000 runs, and
// the growth of the look-ups alone on this machine.
#include "engine/LinkIntegration.h"
#include "engine/UrlRules.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using corvane::PageRecord;
using corvane::PageTable;

std::u16string PageUri(std::uint32_t index)
{
    const std::string text =
        "http://site.test/section" + std::to_string(index % 97) + "/page" + std::to_string(index) + ".html";
    return std::u16string(text.begin(), text.end());
}

std::vector<std::vector<std::u16string>> MakeLinks(std::uint32_t pages)
{
    std::mt19937 random(42);
    std::vector<std::vector<std::u16string>> links(pages);
    for (std::uint32_t page = 0; page < pages; ++page) {
        for (int k = 0; k < 30; ++k) {
            const std::uint32_t target = random() % pages;
            std::u16string link = PageUri(target);
            if (k % 10 == 0)
                link += u"#part" + std::u16string(1, char16_t(u'a' + k % 3));
            if (k == 29)
                link = u"http://elsewhere.test/ref" + PageUri(target).substr(16);
            links[page].push_back(std::move(link));
        }
    }
    return links;
}

// The record of page `page`, as in a crawl: a page is fetched, so it is a record, before its links are merged.
PageRecord& LinkingPage(PageTable& table, std::uint32_t page)
{
    std::u16string uri = PageUri(page);
    if (PageRecord* record = table.Find(uri))
        return *record;
    auto record = std::make_unique<PageRecord>();
    record->uri = std::move(uri);
    return table.InsertSorted(std::move(record));
}

void BM_IntegrateLinks(benchmark::State& state)
{
    const auto pages = static_cast<std::uint32_t>(state.range(0));
    const auto links = MakeLinks(pages);
    corvane::WebsiteSettings settings;
    settings.URI = u"http://site.test/";
    for (auto _ : state) {
        auto tablePtr = std::make_unique<PageTable>();
        PageTable& table = *tablePtr;
        auto start = std::make_unique<PageRecord>();
        start->uri = settings.URI;
        table.InsertSorted(std::move(start));
        for (std::uint32_t page = 0; page < pages; ++page)
            corvane::IntegrateLinks(table, links[page], LinkingPage(table, page), 1 + static_cast<int>(page % 5),
                                    settings);
        // The walk in URI order that follows every crawl (analysis, save) is part of the cost.
        std::size_t deepPages = 0;
        for (const PageRecord& record : table)
            deepPages += record.depth > 3;
        benchmark::DoNotOptimize(deepPages);
        // Releasing the table is not part of merging links; it happens when the next crawl starts.
        state.PauseTiming();
        tablePtr.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pages * 30);
}
BENCHMARK(BM_IntegrateLinks)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor under the merge: only finding every link's record by its exact URI and updating its depth,
// in a table that holds every target already, with the loads of many look-ups overlapping. How much
// this grows from 10,000 to 100,000 pages is what the memory of the machine charges per look-up.
void BM_LookUpsAlone(benchmark::State& state)
{
    const auto pages = static_cast<std::uint32_t>(state.range(0));
    const auto links = MakeLinks(pages);
    corvane::WebsiteSettings settings;
    settings.URI = u"http://site.test/";
    PageTable table;
    std::vector<std::u16string_view> uris;
    for (std::uint32_t page = 0; page < pages; ++page) {
        corvane::IntegrateLinks(table, links[page], LinkingPage(table, page), 1, settings);
        for (const std::u16string& link : links[page])
            uris.push_back(corvane::CutLink(link).uri);
    }
    constexpr std::size_t kAhead = 16;
    std::vector<std::uint64_t> hashes(uris.size());
    for (auto _ : state) {
        for (std::size_t step = 0; step < uris.size() + 2 * kAhead; ++step) {
            if (step < uris.size()) {
                hashes[step] = PageTable::UriHash(uris[step]);
                table.PrefetchSlot(hashes[step]);
            }
            if (step >= kAhead && step - kAhead < uris.size()) {
                if (const PageRecord* record = table.SlotRecordHint(hashes[step - kAhead])) {
                    __builtin_prefetch(record);
                    __builtin_prefetch(record->uri.data());
                }
            }
            if (step >= 2 * kAhead) {
                const std::size_t link = step - 2 * kAhead;
                PageRecord* record = table.Find(uris[link], hashes[link]);
                record->depth = static_cast<std::int32_t>(link % 5);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * pages * 30);
}
BENCHMARK(BM_LookUpsAlone)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
