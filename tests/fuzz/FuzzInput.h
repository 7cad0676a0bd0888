// Turning a fuzzer's bytes into a UTF-16 text: an even first byte takes the rest as Latin-1 (easy for
// the fuzzer to grow readable tags and URIs), an odd one as UTF-16LE (every code unit, surrogates too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane {

inline std::u16string FuzzText(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    if (size == 0)
        return text;
    if (data[0] % 2 == 0) {
        text.assign(data + 1, data + size);
    } else {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    return text;
}

}  // namespace corvane
