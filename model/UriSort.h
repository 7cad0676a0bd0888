// Sorting texts in code-unit order for large tables whose texts lie scattered in memory: a radix sort
// on keys of three code units at a time, so most steps compare numbers held in the array instead of
// reading both texts. Pure function; any thread.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace corvane {

struct SortedText {
    std::u16string_view text;
    std::size_t position;  // ties (equal texts) keep ascending positions
};

// Sorts ascending by text (code units), equal texts by position.
void SortTexts(std::span<SortedText> texts);

}  // namespace corvane
