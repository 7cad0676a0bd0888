#include "engine/Extractors.h"

#include "engine/CharScan.h"
#include "engine/ForwardFinder.h"
#include "engine/MarkupText.h"
#include "engine/UriCanonical.h"
#include "text/Utf16Text.h"

#include <array>
#include <vector>

namespace corvane {

namespace {

constexpr std::size_t npos = ForwardFinder::npos;

enum class ScanKind {
    Plain,
    Link,   // also records the canonical link
    Image,  // drops sources that call a .php script with a query
    Style,  // reads the first url( after the attribute
};

struct ScanRule {
    std::u16string_view tagStart;
    std::u16string_view attribute;
    ScanKind kind;
};

// In output order. Every tag start begins with "<" and the search after an occurrence resumes right
// behind it, so each scan sees exactly the "<" positions whose text starts with its tag start.
constexpr std::array<ScanRule, 9> kScanRules{{
    {u"<link", u"href=", ScanKind::Link},
    {u"<script", u"src=", ScanKind::Plain},
    {u"<a", u"href=", ScanKind::Plain},
    {u"<img", u"src=", ScanKind::Image},
    {u"<iframe", u"src=", ScanKind::Plain},
    {u"<", u"style=", ScanKind::Style},
    {u"<embed", u"data=", ScanKind::Plain},
    {u"<object", u"data=", ScanKind::Plain},
    {u"<source", u"src=", ScanKind::Plain},
}};

struct FoundValue {
    TextSpan value;
    bool canonical = false;
    bool handOn = true;  // false for a canonical link too long to make a link, kept only as `canonical`
};

// One of the nine scans: collects its values while the tags are visited in text order.
class TagScan {
public:
    TagScan(std::u16string_view text, const ScanRule& rule)
        : text_(text), rule_(rule), attribute_(text, rule.attribute), url_(text, u"url("),
          canonical_(text, u"rel=\"canonical\""), phpQuery_(text, u".php?"), values_(text, rule.kind == ScanKind::Style)
    {
    }

    // Whether the text at `start`, a "<", begins with this scan's tag start in any letter case.
    bool Matches(std::size_t start) const
    {
        const std::u16string_view tagStart = rule_.tagStart;
        if (text_.size() - start < tagStart.size())
            return false;
        for (std::size_t i = 1; i < tagStart.size(); ++i) {
            if (AsciiLower(text_[start + i]) != tagStart[i])
                return false;
        }
        return true;
    }

    // Reads the tag text [start, close).
    void Read(std::size_t start, std::size_t close)
    {
        std::size_t from = attribute_.Find(start, close);
        if (from == npos)
            return;
        from += rule_.attribute.size();
        if (rule_.kind == ScanKind::Style) {
            from = url_.Find(from, close);
            if (from == npos)
                return;
            from += 4;
        }
        const bool canonical = rule_.kind == ScanKind::Link && canonical_.Find(start, close) != npos;
        // Tag starts without a ">" of their own share the next one, and with it the attribute: the value
        // is read and handed on once, which keeps such markup linear.
        if (from == lastFrom_) {
            if (lastFound_ && canonical)
                found_.back().canonical = true;
            return;
        }
        lastFrom_ = from;
        lastFound_ = false;
        const TextSpan value = values_.Take(from, close);
        const bool handOn =
            value.end - value.begin <= kMaxRawLinkLength && !(rule_.kind == ScanKind::Image && HasPhpQuery(value));
        if (!handOn && !canonical)
            return;
        found_.push_back({value, canonical, handOn});
        lastFound_ = true;
    }

    const std::vector<FoundValue>& Found() const { return found_; }

private:
    // Values begin in text order, so one forward search serves the whole scan.
    bool HasPhpQuery(const TextSpan& value)
    {
        constexpr std::size_t kLength = 5;  // ".php?"
        return value.end - value.begin >= kLength && phpQuery_.Find(value.begin, value.end - kLength + 1) != npos;
    }

    std::u16string_view text_;
    ScanRule rule_;
    ForwardFinder attribute_;
    ForwardFinder url_;
    ForwardFinder canonical_;
    ForwardFinder phpQuery_;
    ValueReader values_;
    std::size_t lastFrom_ = npos;
    bool lastFound_ = false;
    std::vector<FoundValue> found_;
};

// The nine scans over the normalised text.
void ScanTags(std::u16string_view text, RawLinkSink& sink, std::u16string& canonical, const std::atomic<bool>& abort)
{
    // One pass over the tag starts feeds all nine scans; their values are handed on scan by scan.
    std::vector<TagScan> scans;
    scans.reserve(kScanRules.size());
    for (const ScanRule& rule : kScanRules)
        scans.emplace_back(text, rule);
    ForwardFinder tagEnd(text, u">");
    for (std::size_t start = FindUnit(text.data(), 0, text.size(), u'<'); start < text.size();
         start = FindUnit(text.data(), start + 1, text.size(), u'<')) {
        if (abort.load(std::memory_order_relaxed))
            return;
        const std::size_t close = tagEnd.Find(start);
        if (close == npos)
            break;  // no later tag start has a ">" either
        for (TagScan& scan : scans) {
            if (scan.Matches(start))
                scan.Read(start, close);
        }
    }

    for (const TagScan& scan : scans) {
        for (const FoundValue& found : scan.Found()) {
            if (abort.load(std::memory_order_relaxed))
                return;
            const std::u16string_view value = text.substr(found.value.begin, found.value.end - found.value.begin);
            if (found.handOn)
                sink.Add(value);
            if (found.canonical)
                canonical.assign(value);
        }
    }
}

}  // namespace

void ExtractHtmlLinks(std::u16string_view body, RawLinkSink& sink, std::u16string& canonical,
                      const std::atomic<bool>& abort)
{
    if (abort.load(std::memory_order_relaxed))
        return;
    ScanTags(NormalizeSpaces(body, SpaceRules::Html), sink, canonical, abort);
}

void ExtractHtmlLinksInPlace(std::u16string& body, RawLinkSink& sink, std::u16string& canonical,
                             const std::atomic<bool>& abort)
{
    if (abort.load(std::memory_order_relaxed))
        return;
    NormalizeSpacesInPlace(body, SpaceRules::Html);
    ScanTags(body, sink, canonical, abort);
}

}  // namespace corvane
