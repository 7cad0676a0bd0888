// Feeds arbitrary robots.txt files to the parser and matches paths against them. Checks that nothing
// crashes or hangs on wildcards, that /robots.txt stays allowed, and that normalising a path twice
// changes nothing more.
#include "engine/RobotsTxt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The last line is the path to match, the rest the file.
    const std::size_t lineStart = input.rfind('\n');
    const std::string_view file = lineStart == std::string_view::npos ? input : input.substr(0, lineStart);
    const std::string_view path =
        lineStart == std::string_view::npos ? std::string_view("/") : input.substr(lineStart + 1);
    const std::string normalised = corvane::NormalisePercentEncoding(path);
    Require(corvane::NormalisePercentEncoding(normalised) == normalised);
    for (const std::string_view token : {"VardelCorvane", "Googlebot", ""}) {
        const corvane::RobotsRules rules = corvane::RobotsRules::Parse(file, token);
        rules.Allowed(normalised);
        Require(rules.Allowed("/robots.txt"));
    }
    return 0;
}
