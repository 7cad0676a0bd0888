// What a crawled body can answer to the anchor check, without keeping the body: the values of its
// id and name attributes (id="...", ID="...", Id="...", name="...", NAME="...", Name="...") in the
// normalised body. Built on a fetch worker's thread, then owned by the page record.
#pragma once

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
    AnchorTargets() = default;
    static AnchorTargets FromBody(std::u16string_view body);

    // Same answer as AnchorPresent(NormaliseBodyForAnchors(body), anchor) for every anchor
    // without a double quote in its name. A name with a double quote can match only malformed
    // markup such as id="a"b"; it is reported as not present.
    bool Defines(std::u16string_view anchor) const;

    bool Empty() const { return !hasBody_; }
    void Clear();
    std::size_t MemoryBytes() const;

private:
    bool hasBody_ = false;
    std::vector<std::u16string> values_;  // sorted, unique
};

}  // namespace corvane
