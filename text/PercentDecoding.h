// Percent-escapes turned back into the bytes they stand for. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The UTF-8 bytes of `text` with every "%" and two hex digits decoded; a "%" without them stays.
std::string PercentDecodedBytes(std::u16string_view text);

}  // namespace corvane
