// The extraction rules written out replacement by replacement and search by search, slow on purpose,
// as the reference that the fast extractors are compared with. Test code only; any thread.
#pragma once

#include "engine/Extractors.h"
#include "engine/UriCanonical.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Where a value was found, as a sink receives it.
struct RecordedSource {
    std::size_t offset = 0;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::u16string text;
    bool operator==(const RecordedSource&) const = default;
};

// Keeps every raw value in the order it arrives with where it was found, and the base it was given.
class RecordingSink final : public RawLinkSink {
public:
    void Add(std::u16string_view raw, const LinkSource& source) override
    {
        values.emplace_back(raw);
        sources.push_back({source.offset, source.line, source.column, std::u16string(source.text)});
    }
    void SetBase(std::u16string_view href) override { base = href; }
    std::vector<std::u16string> values;
    std::vector<RecordedSource> sources;  // one per value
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

// LinkCandidates with where each was found. An empty value makes no link, so where it stands is left out
// (the fast and the literal rules place it differently, and no report ever shows it).
struct SourcedValue {
    std::u16string value;
    RecordedSource source;
    bool operator==(const SourcedValue&) const = default;
};
inline std::vector<SourcedValue> SourcedCandidates(const RecordingSink& sink)
{
    std::vector<SourcedValue> kept;
    for (std::size_t i = 0; i < sink.values.size(); ++i) {
        const std::u16string& value = sink.values[i];
        if (value.size() <= kMaxRawLinkLength && (kept.empty() || kept.back().value != value))
            kept.push_back({value, value.empty() ? RecordedSource{} : sink.sources[i]});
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
