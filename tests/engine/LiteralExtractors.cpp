#include "LiteralExtractors.h"

#include "text/TaggedValues.h"
#include "text/Utf16Text.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>

namespace corvane::literal {

namespace {

constexpr std::size_t npos = std::u16string::npos;

using Replacement = std::pair<std::u16string_view, std::u16string_view>;

std::u16string ReplaceInOrder(std::u16string_view text, std::initializer_list<Replacement> passes)
{
    std::u16string out(text);
    for (const Replacement& pass : passes)
        out = ReplaceAll(out, pass.first, pass.second);
    return out;
}

// Quotes (and the given extra characters) to spaces, three spaces appended, left-trimmed, cut at the
// first space, right-trimmed.
std::u16string TakeValue(std::u16string_view rest, std::u16string_view extraSeparators = {})
{
    std::u16string value(rest);
    for (char16_t& c : value) {
        if (c == u'"' || c == u'\'' || extraSeparators.find(c) != npos)
            c = u' ';
    }
    value += u"   ";
    value = TrimLeft(value);
    value = value.substr(0, value.find(u' '));
    return TrimRight(value);
}

bool Contains(std::u16string_view text, std::u16string_view needle) { return FindNoCase(text, needle) != npos; }

struct Scan {
    std::u16string_view tagStart;
    std::u16string_view attribute;
    std::size_t step;
};

constexpr std::array<Scan, 9> kScans{{
    {u"<link", u"href=", 5},
    {u"<script", u"src=", 7},
    {u"<a", u"href=", 2},
    {u"<img", u"src=", 4},
    {u"<iframe", u"src=", 7},
    {u"<", u"style=", 1},
    {u"<embed", u"data=", 6},
    {u"<object", u"data=", 7},
    {u"<source", u"src=", 7},
}};
constexpr std::size_t kLinkScan = 0;
constexpr std::size_t kImageScan = 3;
constexpr std::size_t kStyleScan = 5;

// The value that scan `s` reads from one tag text, if any.
std::optional<std::u16string> TagValue(std::u16string_view tag, std::size_t s)
{
    const std::size_t attribute = FindNoCase(tag, kScans[s].attribute);
    if (attribute == npos)
        return std::nullopt;
    const std::u16string_view rest = tag.substr(attribute + kScans[s].attribute.size());
    if (s != kStyleScan)
        return TakeValue(rest);
    const std::size_t url = FindNoCase(rest, u"url(");
    if (url == npos)
        return std::nullopt;
    return TakeValue(rest.substr(url + 4), u")");
}

void EmitUrlReferences(const std::u16string& text, RawLinkSink& sink, const std::atomic<bool>& abort)
{
    const std::u16string lower = ToLowerAscii(text);
    std::size_t pos = lower.find(u"url(");
    while (pos != npos) {
        if (abort)
            break;
        const std::size_t close = text.find(u')', pos);
        if (close != npos)
            sink.Add(TakeValue(std::u16string_view(text).substr(pos + 4, close - pos - 4), u")"));
        pos = lower.find(u"url(", pos + 4);
    }
}

// The content value read from the text as the page wrote it: up to the same quote that opened it.
std::u16string ContentValue(std::u16string_view tag, std::u16string_view original)
{
    const std::size_t start = FindNoCase(tag, u"content=\"") + 9;
    const char16_t quote = original[start - 1];
    const std::size_t end = original.find(quote, start);
    if (end == npos)
        return {};
    return Trim(original.substr(start, end - start));
}

void ReadMetaTag(std::u16string_view tag, std::u16string_view original, PageMetadata& metadata)
{
    if (const std::size_t at = FindNoCase(tag, u"<meta charset=\""); at != npos)
        metadata.charset = ToLowerAscii(TakeValue(tag.substr(at + 15)));
    if (metadata.charset.empty() && Contains(tag, u"http-equiv=\"content-type\"")) {
        const std::u16string copy = ReplaceInOrder(tag, {{u" ;", u";"}, {u"; ", u";"}});
        constexpr std::u16string_view declaration = u"content=\"text/html;charset=";
        if (const std::size_t at = FindNoCase(copy, declaration); at != npos)
            metadata.charset = ToLowerAscii(TakeValue(std::u16string_view(copy).substr(at + declaration.size())));
    }
    const bool hasContent = Contains(tag, u"content=\"");
    if (Contains(tag, u"name=\"description\"") && hasContent)
        metadata.description = ContentValue(tag, original);
    if (Contains(tag, u"name=\"keywords\"") && hasContent)
        metadata.keywords = ContentValue(tag, original);
    if (Contains(tag, u"name=\"robots\"") && hasContent)
        metadata.robots = ContentValue(tag, original);
    if (Contains(tag, u"http-equiv=\"refresh\"") && hasContent)
        metadata.metaRefresh = ContentValue(tag, original);
}

}  // namespace

std::u16string PrepareHtml(std::u16string_view body)
{
    return ReplaceInOrder(body, {{u"\r\n", u" "},
                                 {u"\n", u" "},
                                 {u"\t", u" "},
                                 {u" =", u"="},
                                 {u"= ", u"="},
                                 {u"     ", u" "},
                                 {u"    ", u" "},
                                 {u"   ", u" "},
                                 {u"  ", u" "},
                                 {u"  ", u" "},
                                 {u"  ", u" "},
                                 {u" =", u"="},
                                 {u"= ", u"="}});
}

std::u16string PrepareHead(std::u16string_view head) { return ReplaceAll(PrepareHtml(head), u"< ", u"<"); }

std::u16string PrepareCss(std::u16string_view body)
{
    return ReplaceInOrder(body, {{u"\r\n", u" "},
                                 {u"\n", u" "},
                                 {u"\t", u" "},
                                 {u"     ", u" "},
                                 {u"    ", u" "},
                                 {u"   ", u" "},
                                 {u"  ", u" "},
                                 {u"  ", u" "},
                                 {u"  ", u" "}});
}

void ExtractHtmlLinks(std::u16string_view body, RawLinkSink& sink, std::u16string& canonical,
                      const std::atomic<bool>& abort)
{
    const std::u16string text = PrepareHtml(body);
    const std::u16string lower = ToLowerAscii(text);
    for (std::size_t s = 0; s < kScans.size(); ++s) {
        const Scan& scan = kScans[s];
        std::size_t pos = lower.find(scan.tagStart);
        while (pos != npos) {
            if (abort)
                break;
            const std::size_t close = text.find(u'>', pos);
            if (close != npos) {
                const std::u16string_view tag = std::u16string_view(text).substr(pos, close - pos);
                if (const std::optional<std::u16string> value = TagValue(tag, s)) {
                    if (s != kImageScan || !Contains(*value, u".php?"))
                        sink.Add(*value);
                    if (s == kLinkScan && Contains(tag, u"rel=\"canonical\""))
                        canonical = *value;
                }
            }
            pos = lower.find(scan.tagStart, pos + scan.step);
        }
    }
}

void ExtractMetadata(std::u16string_view body, RawLinkSink& sink, PageMetadata& metadata,
                     const std::atomic<bool>& abort)
{
    std::u16string head = ReadText(body, u"head");
    if (head.empty())
        return;
    head = PrepareHead(head);

    metadata.title = ReplaceInOrder(ReadText(head, u"title"),
                                    {{u"&lt;", u"<"}, {u"&gt;", u">"}, {u"<", u"&lt;"}, {u">", u"&gt;"}});

    EmitUrlReferences(head, sink, abort);

    const std::u16string lower = ToLowerAscii(head);
    const std::u16string quoted = ReplaceAll(head, u"'", u"\"");
    std::size_t pos = lower.find(u"<meta");
    while (pos != npos) {
        if (abort)
            break;
        const std::size_t close = quoted.find(u'>', pos);
        if (close != npos) {
            const std::u16string_view tag = std::u16string_view(quoted).substr(pos, close - pos);
            const std::u16string_view original = std::u16string_view(head).substr(pos, close - pos);
            ReadMetaTag(tag, original, metadata);
        }
        pos = lower.find(u"<meta", pos + 5);
    }
}

void ExtractCssLinks(std::u16string_view body, RawLinkSink& sink, const std::atomic<bool>& abort)
{
    EmitUrlReferences(PrepareCss(body), sink, abort);
}

}  // namespace corvane::literal
