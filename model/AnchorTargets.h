// What a crawled body can answer to the anchor check, without keeping the body: the values of its
// id and name attributes (id="...", ID="...", Id="...", name="...", NAME="...", Name="...") in the
// normalised body, kept as keyed 64-bit hashes (8 bytes a name) and at most kMaxNames of them.
// Built on a fetch worker's thread, then owned by the page record; only valid in this process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Body normalisation of the anchor check: line breaks and tabs to spaces, runs of spaces collapsed,
// spaces around "=" removed, apostrophes turned into double quotes.
std::u16string NormaliseBodyForAnchors(std::u16string_view body);

// True when the normalised body defines the anchor: it holds one of the six attribute forms
// with the anchor's name (the text after its leading "#") as the quoted value.
bool AnchorPresent(std::u16string_view normalisedBody, std::u16string_view anchor);

class AnchorTargets {
public:
    // Distinct names kept of one body. A body with more cannot be checked: its names are dropped
    // and every anchor on it counts as present, so no anchor is reported missing that may be there.
    static constexpr std::size_t kMaxNames = 65536;

    AnchorTargets() = default;
    static AnchorTargets FromBody(std::u16string_view body);

    // Same answer as AnchorPresent(NormaliseBodyForAnchors(body), anchor) for every anchor
    // without a double quote in its name, unless two names share a 64-bit hash under the process's
    // secret key (a chance of about one in 2^64 per name, which no page can raise). A name with a
    // double quote can match only malformed markup such as id="a"b"; it is reported as not present.
    bool Defines(std::u16string_view anchor) const;

    bool Empty() const { return !hasBody_; }
    void Clear();
    std::size_t MemoryBytes() const;

private:
    // Sorts out repeated names; false (and nothing kept) when more than kMaxNames remain.
    bool KeepDistinctNames();

    bool hasBody_ = false;
    bool tooManyNames_ = false;
    std::vector<std::uint64_t> names_;  // hashes of the values, sorted, unique
};

}  // namespace corvane
