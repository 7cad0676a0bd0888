// What a fetched page costs after the transfer: decoding the body bytes to UTF-16 by each decoder
// kind, and the MD5 digest of the text. Throughput counts the body bytes.
#include "engine/CharsetDecoder.h"
#include "engine/FetchSupport.h"

#include <benchmark/benchmark.h>

namespace corvane {
namespace {

std::string Repeat(std::string_view piece, std::size_t size)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes += piece;
    return bytes;
}

constexpr std::size_t kPageBytes = 256 * 1024;

void Decode(benchmark::State& state, const std::string& bytes, std::u16string_view contentType)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeBody(bytes, contentType));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_DecodeAsciiHtml(benchmark::State& state)
{
    Decode(state, Repeat("<p class=\"x\"><a href=\"/a/b.html\">link text</a></p>\n", kPageBytes), u"text/html");
}

void BM_DecodeUtf8Mixed(benchmark::State& state)
{
    Decode(state,
           Repeat("<p>Gr\xC3\xBC\xC3\x9F"
                  "e, \xE2\x82\xAC 5, \xE6\x97\xA5\xE6\x9C\xAC</p>\n",
                  kPageBytes),
           u"text/html; charset=utf-8");
}

void BM_DecodeLatin1AsFallback(benchmark::State& state)
{
    // Undeclared Windows-1252: every accented byte takes the fallback path.
    Decode(state, Repeat("<p>caf\xE9 cr\xE8me br\xFBl\xE9\x65 \x93quoted\x94</p>\n", kPageBytes), u"text/html");
}

void BM_DecodeShiftJisViaIconv(benchmark::State& state)
{
    Decode(state, Repeat("<p>\x93\xFA\x96{\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67</p>\n", kPageBytes),
           u"text/html; charset=Shift_JIS");
}

void BM_Md5Base64(benchmark::State& state)
{
    const std::u16string text = DecodeBody(Repeat("<p>some page text</p>\n", kPageBytes), u"");
    for (auto _ : state)
        benchmark::DoNotOptimize(Md5Base64(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_DecodeAsciiHtml);
BENCHMARK(BM_DecodeUtf8Mixed);
BENCHMARK(BM_DecodeLatin1AsFallback);
BENCHMARK(BM_DecodeShiftJisViaIconv);
BENCHMARK(BM_Md5Base64);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
