// Every URI of a host that has a robots.txt is matched against each of its rules before it is
// requested, on the crawl thread. A hostile file of the largest size read (500 KiB) made of star
// rules, against paths as long as a URI may be, must not cost the crawl more than a few milliseconds
// a URI; a typical file costs microseconds.
#include "engine/RobotsTxt.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Star rules that each wait for an octet the path never holds, `ruleLength` octets each, filling
// nearly the whole 500 KiB that is read.
std::string HostileFile(std::size_t ruleLength)
{
    std::string file = "user-agent: *\n";
    const std::string rule = "disallow: /*" + std::string(ruleLength, 'a') + "b\n";
    while (file.size() + rule.size() < 483 * 1024)
        file += rule;
    return file;
}

void BM_HostileStarRules(benchmark::State& state)
{
    const corvane::RobotsRules rules =
        corvane::RobotsRules::Parse(HostileFile(static_cast<std::size_t>(state.range(0))), "VardelCorvane");
    const std::string path = "/" + std::string(2000, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.Allowed(path));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostileStarRules)->Arg(16)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TypicalFile(benchmark::State& state)
{
    const corvane::RobotsRules rules = corvane::RobotsRules::Parse(
        "User-agent: *\nDisallow: /admin/\nDisallow: /cart\nDisallow: /*?sessionid=\nDisallow: /*.pdf$\n"
        "Allow: /admin/help\nDisallow: /search*q=\nDisallow: /tmp/\nCrawl-delay: 1\n",
        "VardelCorvane");
    const std::string path = "/blog/2023/05/an-article-about-links.html?utm_source=feed";
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.Allowed(path));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypicalFile);

}  // namespace

BENCHMARK_MAIN();
