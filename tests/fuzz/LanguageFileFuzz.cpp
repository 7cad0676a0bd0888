// Feeds arbitrary bytes to the language file loader. Checks that nothing crashes, that no entry is
// longer than one piece of a line allows, and that every stored text passes the address check (a
// text with a foreign address must have been replaced).
#include "store/LanguageTexts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace corvane {
namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// A piece holds at most 16383 characters, of which the first five are the number and "=".
constexpr std::size_t kLongestText = 16383 - 5;

}  // namespace
}  // namespace corvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LoadLanguageBytes(bytes);
    for (int n = 0; n < kLanguageTextCount; ++n) {
        const std::u16string& text = LanguageText(n);
        Require(text.size() <= kLongestText);
        Require(PassesAddressCheck(text));
        // What may be handed to the system to open never holds white space or control characters.
        if (IsOpenableMakerAddress(text))
            Require(std::none_of(text.begin(), text.end(), [](char16_t c) { return c <= u' '; }));
    }
    return 0;
}
