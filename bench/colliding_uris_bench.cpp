// One page whose links were chosen so that the standard library's string hash gives all of them the
// same value, merged into the page table as the crawl thread does. With a fixed public hash these
// links pile into one probe cluster and the merge grows with the square of their number; with a keyed
// hash they spread like any others.
#include "engine/LinkIntegration.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using corvane::PageRecord;
using corvane::PageTable;

// libstdc++ hashes a text as the 64-bit Murmur variant over its bytes with this seed and multiplier;
// every step of it can be inverted, so the last 8 bytes of a text can be solved for any hash value.
constexpr std::uint64_t kSeed = 0xc70f6907UL;
constexpr std::uint64_t kMul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;

std::uint64_t ShiftMix(std::uint64_t v)
{
    return v ^ (v >> 47);
}  // its own inverse

std::uint64_t Inverse(std::uint64_t odd)
{
    std::uint64_t inverse = odd;
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - odd * inverse;
    return inverse;
}

std::uint64_t Block(const char16_t* units)
{
    std::uint64_t block;
    std::memcpy(&block, units, sizeof block);
    return block;
}

// Texts of 32 code units: a distinct 28-unit prefix, then 4 units solved so that the state after the
// last block, and therefore the hash, is the same for all.
std::vector<std::u16string> CollidingUris(std::size_t count)
{
    constexpr std::size_t kUnits = 32;
    const std::uint64_t inverse = Inverse(kMul);
    constexpr std::uint64_t kState = 0x0123456789abcdefULL;
    std::vector<std::u16string> uris;
    uris.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char prefix[48];
        std::snprintf(prefix, sizeof prefix, "http://site.test/c/%09zu", i);
        std::u16string uri(prefix, prefix + 28);
        std::uint64_t state = kSeed ^ (kUnits * 2 * kMul);
        for (std::size_t at = 0; at < 28; at += 4)
            state = (state ^ (ShiftMix(Block(uri.data() + at) * kMul) * kMul)) * kMul;
        const std::uint64_t last = ShiftMix(((kState * inverse) ^ state) * inverse) * inverse;
        uri.resize(kUnits);
        std::memcpy(uri.data() + 28, &last, sizeof last);
        uris.push_back(std::move(uri));
    }
    const std::hash<std::u16string_view> hash;
    if (hash(uris.front()) != hash(uris.back())) {
        std::fprintf(stderr, "this standard library hashes texts differently; the links do not collide\n");
        std::abort();
    }
    return uris;
}

void BM_MergeCollidingLinks(benchmark::State& state)
{
    const auto links = CollidingUris(static_cast<std::size_t>(state.range(0)));
    corvane::WebsiteSettings settings;
    settings.URI = u"http://site.test/";
    for (auto _ : state) {
        auto table = std::make_unique<PageTable>();
        auto start = std::make_unique<PageRecord>();
        start->uri = settings.URI;
        PageRecord& page = table->InsertSorted(std::move(start));
        corvane::IntegrateLinks(*table, links, page, 0, settings);
        benchmark::DoNotOptimize(table->begin()->uri.size());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MergeCollidingLinks)->Arg(20'000)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
