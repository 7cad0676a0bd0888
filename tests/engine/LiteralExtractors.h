// The extraction rules written out replacement by replacement and search by search, slow on purpose,
// as the reference that the fast extractors are compared with. Test code only; any thread.
#pragma once

#include "engine/Extractors.h"
#include "engine/UriCanonical.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Keeps every raw value in the order it arrives, and the base it was given.
class RecordingSink final : public RawLinkSink {
public:
    void Add(std::u16string_view raw) override { values.emplace_back(raw); }
    void SetBase(std::u16string_view href) override { base = href; }
    std::vector<std::u16string> values;
    std::optional<std::u16string> base;
};

// The values without those that cannot make a link: one longer than the link rules read, and one equal
// to the value kept just before it. The fast extractors do not hand such values on, the literal rules
// do; both are compared on what reaches the link rules. (Attribute values longer than that as written
// are not handed on by either.)
inline std::vector<std::u16string> LinkCandidates(const std::vector<std::u16string>& values)
{
    std::vector<std::u16string> kept;
    for (const std::u16string& value : values) {
        if (value.size() <= kMaxRawLinkLength && (kept.empty() || kept.back() != value))
            kept.push_back(value);
    }
    return kept;
}

}  // namespace corvane

namespace corvane::literal {

// The working texts before the scans: every replacement pass in its order.
std::u16string PrepareHtml(std::u16string_view body);
std::u16string PrepareHead(std::u16string_view head);
std::u16string PrepareCss(std::u16string_view body);

void ExtractHtmlLinks(std::u16string_view body, RawLinkSink& sink, std::u16string& canonical,
                      const std::atomic<bool>& abort);
void ExtractMetadata(std::u16string_view body, RawLinkSink& sink, PageMetadata& metadata,
                     const std::atomic<bool>& abort);
void ExtractCssLinks(std::u16string_view body, RawLinkSink& sink, const std::atomic<bool>& abort);

}  // namespace corvane::literal
