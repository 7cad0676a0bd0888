// HTML character references ("&amp;", "&#8211;", "&#x2013;") turned into the characters they stand for,
// as an HTML5 parser reads them in text and in attribute values. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

// One entry of the HTML5 table of named references. Most names end in ";"; the old ones that browsers
// also take without it are in the table twice, with and without.
struct NamedCharacterReference {
    std::string_view name;
    char32_t first;
    char32_t second;  // 0 for the names that stand for one character
};

inline constexpr std::size_t kLongestReferenceName = 32;

// The whole table, sorted by name (byte order).
std::span<const NamedCharacterReference> NamedCharacterReferences();

// Attribute values keep a name without ";" that is followed by "=" or a letter or digit
// ("?a=1&copy=2" stays as written); text decodes it.
enum class ReferenceContext { Text, Attribute };

// `text` with every character reference replaced: the longest name of the table, or a decimal or
// hexadecimal number with or without ";" (0, surrogates and numbers past U+10FFFF give U+FFFD, 128 to
// 159 the Windows-1252 characters). An "&" that starts no reference stays.
std::u16string DecodeCharacterReferences(std::u16string_view text, ReferenceContext context);

}  // namespace corvane
