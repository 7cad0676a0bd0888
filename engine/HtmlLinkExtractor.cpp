#include "engine/Extractors.h"

#include "engine/CharScan.h"
#include "engine/ForwardFinder.h"
#include "engine/MarkupText.h"
#include "engine/UriCanonical.h"
#include "text/CharacterReferences.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace corvane {

namespace {

constexpr std::size_t npos = ForwardFinder::npos;

enum class ScanKind {
    Plain,
    Anchor,  // the link's text is the element's content
    Link,    // also records the canonical link
    Image,   // drops sources that call a .php script with a query; the link's text is the alt text
    Style,   // reads the first url( after the attribute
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
    {u"<a", u"href=", ScanKind::Anchor},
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
    bool handOn = true;     // false for a canonical link too long to make a link, kept only as `canonical`
    std::size_t close = 0;  // the tag's ">"
    // An a element's content runs from behind its tag up to the next tag start of the scan (so contents
    // never overlap), or to its end tag before that.
    std::size_t contentEnd = npos;
    std::optional<TextSpan> alt;  // an image's alt value
};

// One of the nine scans: collects its values while the tags are visited in text order.
class TagScan {
public:
    TagScan(std::u16string_view text, const ScanRule& rule)
        : text_(text), rule_(rule), attribute_(text, rule.attribute), url_(text, u"url("),
          canonical_(text, u"rel=\"canonical\""), phpQuery_(text, u".php?"), alt_(text, u"alt="),
          values_(text, rule.kind == ScanKind::Style)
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
        if (rule_.kind == ScanKind::Anchor)
            EndContents(start);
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
        const TextSpan value = TakeAttributeValue(from, close);
        const bool handOn =
            value.end - value.begin <= kMaxRawLinkLength && !(rule_.kind == ScanKind::Image && HasPhpQuery(value));
        if (!handOn && !canonical)
            return;
        found_.push_back({value, canonical, handOn, close, npos, std::nullopt});
        if (rule_.kind == ScanKind::Image)
            found_.back().alt = AltValue(start, close);
        lastFound_ = true;
    }

    // The contents that a tag start at `start` ends.
    void EndContents(std::size_t start)
    {
        for (auto found = found_.rbegin(); found != found_.rend() && found->contentEnd == npos; ++found) {
            if (found->close < start)
                found->contentEnd = start;
        }
    }

    const std::vector<FoundValue>& Found() const { return found_; }
    bool ReadsAnchor() const { return rule_.kind == ScanKind::Anchor; }
    bool ReadsStyle() const { return rule_.kind == ScanKind::Style; }
    bool ReadsImage() const { return rule_.kind == ScanKind::Image; }

private:
    // A quoted attribute value runs to its own closing quote, as browsers read it; one quote's values
    // never overlap, so the search stays linear. A url( target and an unquoted value end at a space.
    TextSpan TakeAttributeValue(std::size_t from, std::size_t close)
    {
        if (rule_.kind != ScanKind::Style) {
            if (const std::optional<TextSpan> quoted = QuotedValue(text_, from, close))
                return *quoted;
        }
        return values_.Take(from, close);
    }

    // Tags that share a ">" share its alt value, which is cut once.
    std::optional<TextSpan> AltValue(std::size_t start, std::size_t close)
    {
        const std::size_t at = alt_.Find(start, close);
        if (at == npos)
            return std::nullopt;
        if (at != lastAltAt_) {
            lastAltAt_ = at;
            lastAlt_ = QuotedValue(text_, at + 4, close).value_or(CutValue(text_, at + 4, close, false));
        }
        return lastAlt_;
    }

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
    ForwardFinder alt_;
    ValueReader values_;
    std::size_t lastAltAt_ = npos;
    TextSpan lastAlt_;
    std::size_t lastFrom_ = npos;
    bool lastFound_ = false;
    std::vector<FoundValue> found_;
};

bool OpensComment(std::u16string_view text, std::size_t start)
{
    return text.substr(start, 4) == u"<!--";
}

// The href of a base tag [start, close), if it has one.
std::optional<TextSpan> BaseHref(std::u16string_view text, std::size_t start, std::size_t close)
{
    const std::u16string_view tag = text.substr(0, close);
    const std::size_t href = FindNoCase(tag, u"href=", start);
    if (href == std::u16string_view::npos)
        return std::nullopt;
    const std::size_t from = href + 5;
    return QuotedValue(text, from, close).value_or(CutValue(text, from, close, false));
}

// A value as the page means it: character references decoded (into `decoded`, when it has any). A url(
// target decoded from a style attribute is cut again, since a reference may have stood for its quotes.
std::u16string_view DecodedValue(std::u16string_view value, bool style, std::u16string& decoded)
{
    if (FindUnit(value.data(), 0, value.size(), u'&') == value.size())
        return value;
    decoded = DecodeCharacterReferences(value, ReferenceContext::Attribute);
    if (!style)
        return decoded;
    const TextSpan cut = TakeValue(decoded, 0, decoded.size(), true);
    return std::u16string_view(decoded).substr(cut.begin, cut.end - cut.begin);
}

bool ContainsPhpQuery(std::u16string_view value)
{
    return FindNoCase(value, u".php?") != std::u16string_view::npos;
}

// What the page says outside its tags: the content of a script element is script, not markup, and its
// first base element sets the address its links resolve against. Tags are visited in text order; those
// inside a script or base tag, a comment or script content open no element of their own.
class ElementTracker {
public:
    explicit ElementTracker(std::u16string_view text)
        : text_(text), scriptEnd_(text, u"</script"), commentEnd_(text, u"-->")
    {
    }

    // Notes the element that the tag [start, close) opens.
    void Visit(std::size_t start, std::size_t close)
    {
        if (start < elementsFrom_)
            return;
        elementsFrom_ = start + 1;
        // Most tags are none of the three: one look at the letter after "<" tells.
        const char16_t first = start + 1 < text_.size() ? AsciiLower(text_[start + 1]) : u'\0';
        if (first != u'!' && first != u's' && first != u'b')
            return;
        if (OpensComment(text_, start)) {
            const std::size_t end = commentEnd_.Find(start + 2);
            elementsFrom_ = end == npos ? npos : end + 3;
        } else if (OpensElement(text_, start, u"script")) {
            scriptFrom_ = close + 1;
            scriptTo_ = std::min(scriptEnd_.Find(scriptFrom_), text_.size());
            elementsFrom_ = scriptTo_;
        } else if (!base_ && OpensElement(text_, start, u"base")) {
            base_ = BaseHref(text_, start, close);
        }
    }

    // The first tag start at or after `from` outside script content; the text's size when there is none.
    std::size_t NextTagStart(std::size_t from) const
    {
        std::size_t start = FindUnit(text_.data(), from, text_.size(), u'<');
        if (start >= scriptFrom_ && start < scriptTo_)
            start = scriptTo_;
        return start;
    }

    const std::optional<TextSpan>& Base() const { return base_; }

private:
    std::u16string_view text_;
    ForwardFinder scriptEnd_;
    ForwardFinder commentEnd_;
    std::size_t elementsFrom_ = 0;
    std::size_t scriptFrom_ = npos;
    std::size_t scriptTo_ = npos;
    std::optional<TextSpan> base_;
};

// Whether the text at `at`, a "<", is the end tag of an a element.
bool ClosesAnchor(std::u16string_view text, std::size_t at)
{
    if (text.size() - at < 4 || text[at + 1] != u'/' || AsciiLower(text[at + 2]) != u'a')
        return false;
    const char16_t next = text[at + 3];
    return next == u'>' || next == u'/' || IsSpace(next);
}

// The text of an element's content [from, to) up to its end tag, without tags (a "<" to the next ">").
std::u16string ElementContent(std::u16string_view text, std::size_t from, std::size_t to)
{
    std::u16string content;
    while (from < to) {
        const std::size_t tag = FindUnit(text.data(), from, to, u'<');
        content.append(text.substr(from, tag - from));
        if (tag == to || ClosesAnchor(text.substr(0, to), tag))
            break;
        from = FindUnit(text.data(), tag, to, u'>') + 1;
    }
    return content;
}

// What a reader sees of that content. Without references it is read straight from the text and the walk
// stops once the text is full; a reference is decoded with the whole content, as it may span a tag.
std::u16string ElementText(std::u16string_view text, std::size_t from, std::size_t to)
{
    LinkTextBuilder builder;
    for (std::size_t at = from; at < to;) {
        const std::size_t tag = FindUnit(text.data(), at, to, u'<');
        if (FindUnit(text.data(), at, tag, u'&') != tag)
            return ReadableLinkText(ElementContent(text, from, to), ReferenceContext::Text);
        for (std::size_t i = at; i < tag; ++i) {
            if (!builder.Add(text[i]))
                return builder.Take();
        }
        if (tag == to || ClosesAnchor(text.substr(0, to), tag))
            break;
        at = FindUnit(text.data(), tag, to, u'>') + 1;
    }
    return builder.Take();
}

// What a reader sees of the link of `found`; the last one is kept, as values that share a tag share it.
class LinkTexts {
public:
    explicit LinkTexts(std::u16string_view text) : text_(text) {}
    std::u16string_view Of(const FoundValue& found, bool anchor)
    {
        if (!anchor && !found.alt)
            return {};
        if (found.close != close_) {
            close_ = found.close;
            if (anchor) {
                const std::size_t end = std::min(found.contentEnd, text_.size());
                text_of_ = ElementText(text_, found.close + 1, end);
            } else {
                text_of_ = ReadableLinkText(text_.substr(found.alt->begin, found.alt->end - found.alt->begin),
                                            ReferenceContext::Attribute);
            }
        }
        return text_of_;
    }

private:
    std::u16string_view text_;
    std::size_t close_ = npos;
    std::u16string text_of_;
};

// The nine scans over the normalised text.
void ScanTags(std::u16string_view text, const SourceMap& map, RawLinkSink& sink, std::u16string& canonical,
              const std::atomic<bool>& abort)
{
    // One pass over the tag starts feeds all nine scans; their values are handed on scan by scan.
    std::vector<TagScan> scans;
    scans.reserve(kScanRules.size());
    for (const ScanRule& rule : kScanRules)
        scans.emplace_back(text, rule);
    ForwardFinder tagEnd(text, u">");
    ElementTracker elements(text);
    for (std::size_t start = elements.NextTagStart(0); start < text.size(); start = elements.NextTagStart(start + 1)) {
        if (abort.load(std::memory_order_relaxed))
            return;
        const std::size_t close = tagEnd.Find(start);
        if (close == npos)
            break;  // no later tag start has a ">" either
        for (TagScan& scan : scans) {
            if (scan.Matches(start))
                scan.Read(start, close);
        }
        elements.Visit(start, close);
    }

    std::u16string decoded;
    if (const std::optional<TextSpan>& base = elements.Base())
        sink.SetBase(DecodedValue(text.substr(base->begin, base->end - base->begin), false, decoded));
    for (const TagScan& scan : scans) {
        LinkTexts texts(text);
        for (const FoundValue& found : scan.Found()) {
            if (abort.load(std::memory_order_relaxed))
                return;
            const std::u16string_view written = text.substr(found.value.begin, found.value.end - found.value.begin);
            const std::u16string_view value = DecodedValue(written, scan.ReadsStyle(), decoded);
            // A reference can spell out ".php?" (&#46;php?): the counter rule reads what the page means.
            if (found.handOn && !(scan.ReadsImage() && value.data() != written.data() && ContainsPhpQuery(value))) {
                LinkSource source = map.Locate(found.value.begin);
                source.text = texts.Of(found, scan.ReadsAnchor());
                sink.Add(value, source);
            }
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
    SourceMap map;
    const std::u16string text = NormalizeSpaces(body, SpaceRules::Html, &map);
    ScanTags(text, map, sink, canonical, abort);
}

void ExtractHtmlLinksInPlace(std::u16string& body, RawLinkSink& sink, std::u16string& canonical,
                             const std::atomic<bool>& abort)
{
    if (abort.load(std::memory_order_relaxed))
        return;
    SourceMap map;
    NormalizeSpacesInPlace(body, SpaceRules::Html, &map);
    ScanTags(body, map, sink, canonical, abort);
}

}  // namespace corvane
