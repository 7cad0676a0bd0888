// What a crawled body can answer to the anchor check, without keeping the body: the values of its
// id and name attributes, read as a browser reads them (any letter case of the name, white space
// around "=", double, single or no quotes, character references decoded), kept as keyed 64-bit hashes
// (8 bytes a name) and at most kMaxNames of them.
// Built on a fetch worker's thread, then owned by the page record; only valid in this process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class AnchorTargets {
public:
    // Distinct names kept of one body. A body with more cannot be checked: its names are dropped
    // and every anchor on it counts as present, so no anchor is reported missing that may be there.
    static constexpr std::size_t kMaxNames = 65536;

    AnchorTargets() = default;
    static AnchorTargets FromBody(std::u16string_view body);

    // Whether the fragment (with its leading "#") leads somewhere on the page in a browser: an element
    // whose id or name equals the fragment as written or percent-decoded as UTF-8 (exact comparison,
    // letter case included), or the top of the page for "#top" in any letter case. Two names could share a 64-bit hash
    // under the process's secret key only by a chance of about one in 2^64 per name, which no page can raise.
    bool Defines(std::u16string_view anchor) const;

    bool Empty() const { return !hasBody_; }
    void Clear();
    std::size_t MemoryBytes() const;

private:
    // Sorts out repeated names; false (and nothing kept) when more than kMaxNames remain.
    bool KeepDistinctNames();
    bool HasName(std::u16string_view name) const;

    bool hasBody_ = false;
    bool tooManyNames_ = false;
    std::vector<std::uint64_t> names_;  // hashes of the values, sorted, unique
};

}  // namespace corvane
