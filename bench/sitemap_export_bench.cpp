// The sitemap of a crawl of n pages (a tenth of them duplicates, a tenth not HTML), built and
// converted to its charset, and language files loaded: a full one of 2000 texts and one long line.
// Both costs should grow linearly: compare the 10,000 and 100,000 pages, the 1 and 10 million characters.
#include "model/PageTable.h"
#include "store/AtomicFile.h"
#include "store/CharsetWriter.h"
#include "store/LanguageTexts.h"
#include "store/SitemapExport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using corvane::PageRecord;
using corvane::PageTable;

std::u16string Text(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

PageTable MakeCrawl(int pages)
{
    PageTable table;
    for (int index = 0; index < pages; ++index) {
        auto page = std::make_unique<PageRecord>();
        page->uri = Text("https://site.test/section" + std::to_string(index % 97) + "/page" + std::to_string(index) +
                         ".html?a=1&b=2");
        page->statusCode = 200;
        page->contentType = index % 10 == 3 ? u"text/css" : u"text/html; charset=utf-8";
        page->md5 = Text("digest" + std::to_string(index % 10 == 7 ? index - 1 : index));
        table.InsertSorted(std::move(page));
    }
    return table;
}

void BM_SitemapText(benchmark::State& state, corvane::SitemapKind kind, const char* charset)
{
    const PageTable table = MakeCrawl(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto uris = corvane::SitemapUris(table, u"https://site.test/");
        const std::u16string text =
            kind == corvane::SitemapKind::Xml ? corvane::BuildXmlSitemap(uris) : corvane::BuildUriLines(uris);
        benchmark::DoNotOptimize(corvane::EncodeInCharset(text, charset));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_SitemapText, xml_utf8, corvane::SitemapKind::Xml, "utf-8")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SitemapText, text_ansi, corvane::SitemapKind::Text, "ansi")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

void BM_LoadLanguageFile(benchmark::State& state)
{
    std::u16string file;
    for (int n = 0; n < corvane::kLanguageTextCount; ++n) {
        const std::string number = std::to_string(10000 + n).substr(1);
        file += Text(number + "=Text number " + std::to_string(n) +
                     " with a \\\"quote\\\", a line\\nbreak and https://www.vardel.example/page\r\n");
    }
    const std::string bytes = corvane::EncodeUtf16LeWithBom(file);
    for (auto _ : state)
        corvane::LoadLanguageBytes(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadLanguageFile)->Unit(benchmark::kMicrosecond);

// One line of n characters without a line end: read in pieces, each looked at once.
void BM_LoadLanguageFileLongLine(benchmark::State& state)
{
    const std::string bytes = corvane::EncodeUtf16LeWithBom(std::u16string(state.range(0), u'x'));
    for (auto _ : state)
        corvane::LoadLanguageBytes(bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadLanguageFileLongLine)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
