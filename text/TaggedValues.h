// Writers and readers of tagged values: "<TAG>value</TAG>", and lists made of a NUM count and
// numbered entries ID0, ID1, ... Pure functions; safe on any thread.
// ReadText matches tags without regard to ASCII letter case; ReadInt and ReadInt64 match exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

std::u16string TagText(std::u16string_view tag, std::u16string_view text);
std::u16string TagInt(std::u16string_view tag, std::int32_t value);
std::u16string TagInt64(std::u16string_view tag, std::int64_t value);
std::u16string TagIntList(std::u16string_view listTag, const std::vector<std::uint32_t>& entries);
// Empty entries are left out and the rest numbered consecutively.
std::u16string TagTextList(std::u16string_view listTag, const std::vector<std::u16string>& entries);

// The trimmed text between the first "<tag>" and the first "</tag>" after it; empty when absent.
std::u16string_view ReadTextView(std::u16string_view text, std::u16string_view tag);
std::u16string ReadText(std::u16string_view text, std::u16string_view tag);
std::int32_t ReadInt(std::u16string_view text, std::u16string_view tag);
std::int64_t ReadInt64(std::u16string_view text, std::u16string_view tag);
// Empty the list, fill it, and return the number of entries.
std::size_t ReadIntList(std::u16string_view text, std::u16string_view listTag, std::vector<std::uint32_t>& entries);
std::size_t ReadTextList(std::u16string_view text, std::u16string_view listTag, std::vector<std::u16string>& entries);

}  // namespace corvane
