// The post-crawl analysis and the page checks on a crawled table of n pages with 30 links each and the
// duplicates of a real site: shared titles and descriptions, identical bodies under several URIs,
// query-string variants, index.html twins of folders, soft-404 pages. Both should grow about as
// n log n: compare the 10,000 and 100,000 runs.
#include "report/Analysis.h"
#include "report/PageChecks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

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

// Every 25 pages: a folder and its index.html, a query-string variant of a page; the rest plain.
std::u16string PageUri(std::uint32_t i)
{
    const std::u16string section = u"https://site.test/section" + Number(i % 97) + u"/";
    switch (i % 25) {
    case 0: return section + u"topic" + Number(i) + u"/";
    case 1: return section + u"topic" + Number(i - 1) + u"/index.html";
    case 10: return section + u"page" + Number(i - 1) + u".html?sort=asc";
    default: return section + u"page" + Number(i) + u".html";
    }
}

// What the crawl learned of page i, before its links are merged.
std::unique_ptr<PageRecord> MakePage(std::uint32_t i, std::mt19937& random)
{
    auto page = std::make_unique<PageRecord>();
    page->uri = PageUri(i);
    page->checked = true;
    page->depth = static_cast<std::int32_t>(i % 7);
    const std::uint32_t kind = random() % 100;
    if (kind < 5) {
        page->contentType = u"image/png";
        page->statusCode = 200;
        page->size = 40'000;
        return page;
    }
    if (kind < 6) {
        page->contentType = u"text/html";
        page->statusCode = 404;
        page->statusText = u"Not Found";
        return page;
    }
    if (kind < 8) {
        page->statusCode = 301;
        page->statusText = u"Moved Permanently";
        return page;
    }
    page->statusCode = 200;
    page->statusText = u"OK";
    const bool css = kind < 12;
    page->contentType = css ? u"text/css" : u"text/html; charset=utf-8";
    // A twin or a variant has the title and description of the page before it, and its body half of the time.
    const bool variant = i % 25 == 1 || i % 25 == 10;
    const std::uint32_t own = variant ? i - 1 : i;
    const bool copy = variant && random() % 2 == 0;
    const bool soft404 = kind < 14 && !css;
    page->md5 = u"digest-" + (soft404 ? u"missing" + Number(random() % 40) : Number(copy ? own : i)) + u"==";
    page->size = 20'000 + random() % 10'000;
    if (css) {
        page->body = AnchorTargets::FromBody(u"h2 { margin: 0 }");
        return page;
    }
    const std::uint32_t shared = random() % 100;
    page->title = soft404 ? u"Page not found"
        : shared < 4      ? u"Products overview " + Number(random() % 300)
        : shared < 6      ? u""
                          : u"Page " + Number(own) + u" of the test site";
    page->description = shared < 20 ? u""
        : shared < 30               ? u"Shared description number " + Number(random() % 200)
                                    : u"About page " + Number(own) +
            u": a description as long as the ones search "
            u"engines show in their results.";
    page->keywords = shared < 97 ? u"test, site, page" : std::u16string(300, u'k');
    page->charset = shared < 95 ? u"utf-8" : u"iso-8859-1";
    if (i % 25 == 10)
        page->canonical = PageUri(i - 1);
    if (shared == 50)
        page->metaRefresh = u"0; url=/";
    page->body = AnchorTargets::FromBody(u"<h2 id=\"part1\">One</h2><p>text</p><a name='part2'>Two</a>");
    return page;
}

// A crawled table: every page links to 30 others, every tenth link with a fragment that the target
// defines for two of three names.
PageTable BuildCrawledTable(std::uint32_t count)
{
    std::mt19937 random(42);
    PageTable table;
    std::vector<PageRecord*> pages;
    pages.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        pages.push_back(&table.InsertSorted(MakePage(i, random)));
    std::vector<std::uint32_t> targets;
    for (PageRecord* page : pages) {
        if (page->md5.empty() || page->contentType == u"text/css")
            continue;
        targets.clear();
        while (targets.size() < 30) {
            const std::uint32_t target = random() % count;
            if (std::find(targets.begin(), targets.end(), target) == targets.end())
                targets.push_back(target);
        }
        for (std::size_t k = 0; k < targets.size(); ++k) {
            PageRecord& target = *pages[targets[k]];
            if (k % 10 == 0) {
                const std::u16string fragment = u"#part" + Number(1 + random() % 3);
                target.anchors.push_back(fragment + std::u16string(kAnchorSeparator) + page->uri);
            }
            page->outLinks.Add(&target);  // as the crawl keeps a link whose record it knows
            target.referrers.push_back(page);
        }
    }
    return table;
}

constexpr PageCheck kAllChecks[] = {
    PageCheck::BrokenLinks,      PageCheck::Redirects,        PageCheck::ClientErrors,
    PageCheck::ServerErrors,     PageCheck::DuplicateTitles,  PageCheck::DuplicateDescriptions,
    PageCheck::DuplicateContent, PageCheck::MissingTitles,    PageCheck::MissingDescriptions,
    PageCheck::MetaRedirects,    PageCheck::MissingCharsets,  PageCheck::CharsetConflicts,
    PageCheck::LongTitles,       PageCheck::LongDescriptions, PageCheck::LongKeywords,
};

void BM_AnalysePageTable(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        PageTable table = BuildCrawledTable(count);
        state.ResumeTiming();
        AnalysePageTable(table, u"-");
        state.PauseTiming();
        table.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_AnalysePageTable)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

PageTable& AnalysedTable(std::uint32_t count)
{
    static std::uint32_t builtFor = 0;
    static PageTable table;
    if (builtFor != count) {
        table = BuildCrawledTable(count);
        AnalysePageTable(table, u"-");
        builtFor = count;
    }
    return table;
}

// Every check a report runs, the missing anchors included; the counters show what a report would list.
void BM_AllPageChecks(benchmark::State& state)
{
    PageTable& table = AnalysedTable(static_cast<std::uint32_t>(state.range(0)));
    const WebsiteSettings settings;
    std::size_t listed = 0;
    for (auto _ : state) {
        listed = ListMissingAnchors(table).size();
        for (const PageCheck check : kAllChecks)
            listed += ListPages(check, table, settings).size();
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_AllPageChecks)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The floor under every check: one walk of the table that reads each page's title. At 100,000 pages
// the records no longer fit in the caches, so a walk costs a few memory misses per page.
void BM_WalkReadingTitles(benchmark::State& state)
{
    const PageTable& table = AnalysedTable(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t length = 0;
        for (const PageRecord& page : table)
            length += page.title.empty() ? 0 : page.title.front();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_WalkReadingTitles)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_DuplicateCheck(benchmark::State& state, PageCheck check)
{
    PageTable& table = AnalysedTable(static_cast<std::uint32_t>(state.range(0)));
    const WebsiteSettings settings;
    std::size_t listed = 0;
    for (auto _ : state)
        listed = ListPages(check, table, settings).size();
    state.counters["listed"] = static_cast<double>(listed);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
}
BENCHMARK_CAPTURE(BM_DuplicateCheck, titles, PageCheck::DuplicateTitles)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DuplicateCheck, descriptions, PageCheck::DuplicateDescriptions)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DuplicateCheck, content, PageCheck::DuplicateContent)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
