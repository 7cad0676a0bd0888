// The link rules run for every attribute value of every fetched page: turning one raw link into its
// URI must stay in the range of a few hundred nanoseconds. The mix below is what a typical article
// page holds: mostly relative links, some absolute ones, a few fragments, mailto and javascript.
#include "engine/UrlRules.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::u16string_view kPage = u"https://www.example.com/blog/2023/05/an-article-about-links.html";

const std::vector<std::u16string_view> kRawLinks = {
    u"/",
    u"/about/",
    u"/blog/",
    u"/blog/2023/05/",
    u"../../2022/12/older-article.html",
    u"../04/previous-article.html",
    u"next-article.html",
    u"images/figure-1.png",
    u"./images/figure-2.jpg",
    u"/css/site.min.css?v=20230501",
    u"/js/app.js?v=20230501",
    u"#comments",
    u"#top",
    u"?page=2",
    u"//fonts.example-cdn.net/css?family=Sans",
    u"https://www.example.com/contact/",
    u"https://www.example.com/blog/tag/links/",
    u"https://twitter.example/share?url=https%3A%2F%2Fwww.example.com%2Fblog%2F",
    u"https://cdn.example-cdn.net/lib/1.2.3/lib.min.js",
    u"http://partner.example.org/landing?utm_source=blog&utm_medium=link",
    u"HTTPS://Docs.Example.org/guide/./intro/../start.html",
    u"mailto:editor@example.com",
    u"javascript:void(0)",
    u"/search?q=caf\u00E9+cr\u00E8me",
    u"/downloads/Report 2023.pdf",
};

void BM_LinkFromRawText(benchmark::State& state)
{
    corvane::WebsiteSettings settings;
    settings.URI = u"https://www.example.com/";
    settings.BLACKLIST = {u"logout", u"/cart/"};
    for (auto _ : state) {
        for (std::u16string_view raw : kRawLinks)
            benchmark::DoNotOptimize(corvane::LinkFromRawText(raw, kPage, settings));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRawLinks.size()));
}
BENCHMARK(BM_LinkFromRawText);

}  // namespace

BENCHMARK_MAIN();
