// Link and metadata extraction on a realistic article page and style sheet, and on hostile markup
// that must stay linear. Throughput counts the UTF-8 size of the input files.
#include "engine/Extractors.h"
#include "text/Utf16Text.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvane {
namespace {

std::string ReadData(const char* name)
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CountingSink final : public RawLinkSink {
public:
    void Add(std::u16string_view raw, const LinkSource& source) override
    {
        ++count;
        characters += raw.size() + source.text.size();
    }
    std::size_t count = 0;
    std::size_t characters = 0;
};

const std::atomic<bool> kNoAbort{false};

void RunPage(benchmark::State& state, const std::string& utf8, bool links, bool metadata)
{
    const std::u16string body = FromUtf8(utf8);
    if (body.empty()) {
        state.SkipWithError("missing page");
        return;
    }
    CountingSink sink;
    for (auto _ : state) {
        std::u16string canonical;
        PageMetadata meta;
        if (links)
            ExtractHtmlLinks(body, sink, canonical, kNoAbort);
        if (metadata)
            ExtractMetadata(body, sink, meta, kNoAbort);
        benchmark::DoNotOptimize(canonical);
        benchmark::DoNotOptimize(meta);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
    state.counters["values"] = static_cast<double>(sink.count) / static_cast<double>(state.iterations());
}

void BM_HtmlLinksAndMetadata(benchmark::State& state)
{
    RunPage(state, ReadData("page30k.html"), true, true);
}
void BM_HtmlLinks(benchmark::State& state)
{
    RunPage(state, ReadData("page30k.html"), true, false);
}
void BM_Metadata(benchmark::State& state)
{
    RunPage(state, ReadData("page30k.html"), false, true);
}

// As a fetch runs it, in the body's own memory; each round first copies the page back into a
// string that keeps its capacity, which the fetch does not need.
void BM_HtmlLinksInPlace(benchmark::State& state)
{
    const std::string utf8 = ReadData("page30k.html");
    const std::u16string page = FromUtf8(utf8);
    std::u16string body;
    CountingSink sink;
    for (auto _ : state) {
        body.assign(page);
        std::u16string canonical;
        ExtractHtmlLinksInPlace(body, sink, canonical, kNoAbort);
        benchmark::DoNotOptimize(canonical);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
    state.counters["values"] = static_cast<double>(sink.count) / static_cast<double>(state.iterations());
}

void BM_CssLinks(benchmark::State& state)
{
    const std::string utf8 = ReadData("site.css");
    const std::u16string body = FromUtf8(utf8);
    CountingSink sink;
    for (auto _ : state)
        ExtractCssLinks(body, sink, kNoAbort);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
}

// Many tag starts that share one far ">" and one attribute whose value starts after a long run of quotes:
// the literal rules read the whole rest for every tag start.
void BM_HostileSharedTagEnd(benchmark::State& state)
{
    const auto starts = static_cast<std::size_t>(state.range(0));
    std::string page = "<head>";
    for (std::size_t i = 0; i < starts; ++i)
        page += "<meta <a <img ";
    page += "name='description' http-equiv='content-type' content='text/html;charset=" + std::string(starts, '"') +
        "' href=" + std::string(starts, '\'') + "x style=url(" + std::string(starts, ' ') + "y></head>";
    RunPage(state, page, true, true);
}

BENCHMARK(BM_HtmlLinksAndMetadata);
BENCHMARK(BM_HtmlLinks);
BENCHMARK(BM_HtmlLinksInPlace);
BENCHMARK(BM_Metadata);
BENCHMARK(BM_CssLinks);
BENCHMARK(BM_HostileSharedTagEnd)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
