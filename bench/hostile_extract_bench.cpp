// Extraction of pages built so that a naive reading costs the product of two of their dimensions: many
// tag starts sharing one long attribute value, many tags sharing one style url(), nested url( in a
// style sheet, and tags whose values run into each other. Every value found goes through the link
// rules into the page's link list, as in a fetch. The cost must grow linearly: compare the 100 KB and
// 1 MB runs.
#include "engine/Extractors.h"
#include "engine/UrlRules.h"

#include <benchmark/benchmark.h>

#include <string>

namespace corvane {
namespace {

class LinkRulesSink final : public RawLinkSink {
public:
    explicit LinkRulesSink(const WebsiteSettings& settings) : settings_(settings) {}
    void Add(std::u16string_view raw, const LinkSource& source) override
    {
        AddRawLink(raw, u"http://site.test/dir/page.html", settings_, links,
                   LinkSite{source.line, source.column, std::u16string(source.text)});
    }
    LinkList links;

private:
    const WebsiteSettings& settings_;
};

std::u16string Repeat(std::u16string_view unit, std::size_t times)
{
    std::u16string text;
    text.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

enum class Page { SharedHref, SharedStyle, ValuesRunTogether, NestedCssUrl };

// A page of about `size` code units; half of it tag starts, half the value they share where they share one.
std::u16string MakePage(Page page, std::size_t size)
{
    switch (page) {
    case Page::SharedHref: return Repeat(u"<a", size / 4) + u" href=\"" + std::u16string(size / 2, u'x') + u"\">";
    case Page::SharedStyle:
        return Repeat(u"<b", size / 4) + u" style=\"background:url(" + std::u16string(size / 2, u'x') + u")\">";
    case Page::ValuesRunTogether: return Repeat(u"<ahref=", size / 7) + u">";
    case Page::NestedCssUrl: return Repeat(u"url(", size / 4) + u"x)";
    }
    return {};
}

const std::atomic<bool> kNoAbort{false};

void BM_HostilePage(benchmark::State& state, Page kind)
{
    const std::u16string page = MakePage(kind, static_cast<std::size_t>(state.range(0)));
    WebsiteSettings settings;
    settings.URI = u"http://site.test/";
    std::size_t links = 0;
    for (auto _ : state) {
        LinkRulesSink sink(settings);
        if (kind == Page::NestedCssUrl) {
            ExtractCssLinks(page, sink, kNoAbort);
        } else {
            std::u16string canonical;
            ExtractHtmlLinks(page, sink, canonical, kNoAbort);
            PageMetadata metadata;
            ExtractMetadata(page, sink, metadata, kNoAbort);
        }
        links = sink.links.Items().size();
    }
    state.counters["links"] = static_cast<double>(links);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size() * sizeof(char16_t)));
}
BENCHMARK_CAPTURE(BM_HostilePage, shared_href, Page::SharedHref)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HostilePage, shared_style, Page::SharedStyle)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HostilePage, values_run_together, Page::ValuesRunTogether)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HostilePage, nested_css_url, Page::NestedCssUrl)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
