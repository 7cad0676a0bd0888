#include "engine/Extractors.h"

#include "engine/ForwardFinder.h"
#include "engine/MarkupText.h"
#include "engine/TagAttributes.h"
#include "text/CharacterReferences.h"
#include "text/TaggedValues.h"
#include "text/Utf16Text.h"

#include <array>

namespace corvane {

namespace {

constexpr std::size_t npos = ForwardFinder::npos;

// Attribute values written in single quotes count as double-quoted, so every '"' in these needles
// also matches '\''.
constexpr std::u16string_view kShortCharset = u"<meta charset=\"";
constexpr std::u16string_view kContentType = u"http-equiv=\"content-type\"";
constexpr std::u16string_view kDeclarationStart = u"content=\"text/html";
constexpr std::u16string_view kContent = u"content=\"";
constexpr std::u16string_view kCharsetParameter = u"charset=";

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

// A space next to a ";" is dropped from the content-type declaration before it is read.
bool IsDroppedSpace(std::u16string_view tag, std::size_t at)
{
    return tag[at] == u' ' && ((at > 0 && tag[at - 1] == u';') || (at + 1 < tag.size() && tag[at + 1] == u';'));
}

// Length of ";charset=" after the declaration start at `at`, allowing one dropped space on each side
// of the ";"; 0 when it does not follow.
std::size_t CharsetMarkLength(std::u16string_view text, std::size_t at)
{
    std::size_t pos = at + kDeclarationStart.size();
    if (pos < text.size() && text[pos] == u' ')
        ++pos;
    if (pos >= text.size() || text[pos] != u';')
        return 0;
    ++pos;
    if (pos < text.size() && text[pos] == u' ')
        ++pos;
    if (!StartsWithNoCase(text.substr(pos), kCharsetParameter))
        return 0;
    return pos + kCharsetParameter.size() - at;
}

bool IsCharsetDeclaration(std::u16string_view text, std::size_t at)
{
    return CharsetMarkLength(text, at) != 0;
}

// Length from a content=" at `at` to the end of the first "charset=" in its value that follows a ";"
// (allowing one dropped space after the ";"), whatever the media type; 0 when there is none. Values
// end at a quote, so the values of successive occurrences never overlap and each is walked once.
std::size_t CharsetParameterLength(std::u16string_view text, std::size_t at)
{
    for (std::size_t pos = at + kContent.size(); pos < text.size() && !IsQuote(text[pos]) && text[pos] != u'>'; ++pos) {
        if (text[pos] != u';')
            continue;
        std::size_t name = pos + 1;
        if (name < text.size() && text[name] == u' ')
            ++name;
        if (StartsWithNoCase(text.substr(name), kCharsetParameter))
            return name + kCharsetParameter.size() - at;
    }
    return 0;
}

bool HasCharsetParameter(std::u16string_view text, std::size_t at)
{
    return CharsetParameterLength(text, at) != 0;
}

// The charset that starts at `pos` in `tag`, read as if the spaces next to ";" had been removed.
std::u16string DeclaredCharset(std::u16string_view tag, std::size_t pos)
{
    while (pos < tag.size() && (IsSpace(tag[pos]) || IsQuote(tag[pos])))
        ++pos;
    std::u16string value;
    for (; pos < tag.size() && !IsQuote(tag[pos]); ++pos) {
        if (IsDroppedSpace(tag, pos))
            continue;
        if (tag[pos] == u' ')
            break;
        value += AsciiLower(tag[pos]);
    }
    while (!value.empty() && IsSpace(value.back()))
        value.pop_back();
    return value;
}

std::u16string ShortCharset(std::u16string_view tag, std::size_t at)
{
    // charset="" declares nothing; the word behind it is no charset.
    if (at + kShortCharset.size() < tag.size() && IsQuote(tag[at + kShortCharset.size()]))
        return {};
    const TextSpan value = CutValue(tag, at + kShortCharset.size(), tag.size(), false);
    return ToLowerAscii(tag.substr(value.begin, value.end - value.begin));
}

// The text a reader sees: character references decoded, and the line breaks and tabs that some
// references stand for made spaces as written ones were, so that no stored value holds a line break.
std::u16string ReadableText(std::u16string_view written, ReferenceContext context)
{
    std::u16string text = DecodeCharacterReferences(written, context);
    for (char16_t& c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return Trim(text);
}

// Up to the same quote character that opens the value, so that a value in double quotes may
// contain an apostrophe and one in single quotes a double quote.
std::u16string ContentValue(std::u16string_view tag, std::size_t at)
{
    const std::size_t start = at + kContent.size();
    const std::size_t end = tag.find(tag[start - 1], start);
    if (end == npos)
        return {};
    return Trim(tag.substr(start, end - start));
}

// A metadata field together with the position its value was read from. Meta starts without a ">"
// of their own share the next one, and with it the attribute: reading and copying that value once
// keeps such markup linear.
class FieldWriter {
public:
    template <typename Read>
    void Set(std::u16string& field, std::size_t at, Read read)
    {
        if (at == source_)
            return;
        source_ = at;
        field = read();
    }

private:
    std::size_t source_ = npos;
};

struct ContentMeta {
    std::u16string_view marker;     // as the plain rules look for it
    std::u16string_view attribute;  // the same as a browser reads it: attribute and value
    std::u16string_view value;
    std::u16string PageMetadata::*field;
    bool readable;  // shown to people as text: stored with its character references decoded
};

constexpr std::array<ContentMeta, 4> kContentMetas{{
    {u"name=\"description\"", u"name", u"description", &PageMetadata::description, true},
    {u"name=\"keywords\"", u"name", u"keywords", &PageMetadata::keywords, true},
    {u"name=\"robots\"", u"name", u"robots", &PageMetadata::robots, false},
    {u"http-equiv=\"refresh\"", u"http-equiv", u"refresh", &PageMetadata::metaRefresh, false},
}};

class MetaTagReader {
public:
    explicit MetaTagReader(std::u16string_view text)
        : text_(text), shortCharset_(text, kShortCharset, QuoteMatch::EitherQuote),
          contentType_(text, kContentType, QuoteMatch::EitherQuote),
          declaration_(text, kDeclarationStart, QuoteMatch::EitherQuote, IsCharsetDeclaration),
          parameter_(text, kContent, QuoteMatch::EitherQuote, HasCharsetParameter),
          content_(text, kContent, QuoteMatch::EitherQuote),
          markers_{{{text, kContentMetas[0].marker, QuoteMatch::EitherQuote},
                    {text, kContentMetas[1].marker, QuoteMatch::EitherQuote},
                    {text, kContentMetas[2].marker, QuoteMatch::EitherQuote},
                    {text, kContentMetas[3].marker, QuoteMatch::EitherQuote}}}
    {
    }

    // Applies the meta tag text [start, close).
    void Read(std::size_t start, std::size_t close, PageMetadata& metadata)
    {
        const std::u16string_view tag = text_.substr(0, close);
        if (const std::size_t at = shortCharset_.Find(start, close); at != npos)
            charset_.Set(metadata.charset, at, [&] { return ShortCharset(tag, at); });
        if (metadata.charset.empty() && contentType_.Find(start, close) != npos)
            ReadDeclaredCharset(start, close, metadata.charset);
        const std::size_t content = content_.Find(start, close);
        if (content == npos)
            return;
        for (std::size_t i = 0; i < kContentMetas.size(); ++i) {
            if (markers_[i].Find(start, close) == npos)
                continue;
            contents_[i].Set(metadata.*kContentMetas[i].field, content, [&] {
                return kContentMetas[i].readable ? ReadableText(ContentValue(tag, content), ReferenceContext::Attribute)
                                                 : ContentValue(tag, content);
            });
        }
    }

private:
    // A text/html declaration with the charset as its first parameter comes first, so that the pages
    // it has always recognised keep their value; otherwise the charset parameter of any media type
    // (XHTML pages declare text/xhtml or application/xhtml+xml).
    void ReadDeclaredCharset(std::size_t start, std::size_t close, std::u16string& charset)
    {
        const std::u16string_view tag = text_.substr(0, close);
        if (const std::size_t at = declaration_.Find(start, close); at != npos) {
            charset_.Set(charset, at, [&] { return DeclaredCharset(tag, at + CharsetMarkLength(tag, at)); });
        } else if (const std::size_t any = parameter_.Find(start, close); any != npos) {
            charset_.Set(charset, any, [&] { return DeclaredCharset(tag, any + CharsetParameterLength(tag, any)); });
        }
    }

    std::u16string_view text_;
    ForwardFinder shortCharset_;
    ForwardFinder contentType_;
    ForwardFinder declaration_;
    ForwardFinder parameter_;
    ForwardFinder content_;
    std::array<ForwardFinder, kContentMetas.size()> markers_;
    FieldWriter charset_;
    std::array<FieldWriter, kContentMetas.size()> contents_;
};

// The first start tag of element `name` at or after `from` (see OpensElement); npos when there is none.
std::size_t FindStartTag(std::u16string_view text, std::u16string_view name, std::size_t from = 0)
{
    const std::u16string open = u"<" + std::u16string(name);
    for (std::size_t at = FindNoCase(text, open, from); at != npos; at = FindNoCase(text, open, at + open.size())) {
        if (OpensElement(text, at, name))
            return at;
    }
    return npos;
}

struct Head {
    std::u16string_view text;
    bool tagged = false;  // begins at a head start tag (without one, the page's start stands in)
};

// The head as the plain rules find it (a bare head start tag and its end tag). Where they find none, the
// head as a browser finds it: from behind the first head start tag, with any attributes, or from the
// page's start when there is none, to the head end tag, else the body start tag, else the page's end.
Head FindHead(std::u16string_view body)
{
    if (const std::u16string_view head = ReadTextView(body, u"head"); !head.empty())
        return {head, true};
    std::size_t from = 0;
    const std::size_t start = FindStartTag(body, u"head");
    if (start != npos) {
        from = body.find(u'>', start);
        if (from == npos)
            return {};
        ++from;
    }
    std::size_t to = FindNoCase(body, u"</head", from);
    if (to == npos)
        to = std::min(FindStartTag(body, u"body", from), body.size());
    return {body.substr(from, to - from), start != npos};
}

// The title as the plain rules read it; where the head has no bare title start tag, the content of the
// first one with attributes or white space before its ">".
std::u16string_view TitleText(std::u16string_view head)
{
    if (FindNoCase(head, u"<title>") != npos)
        return ReadTextView(head, u"title");
    const std::size_t start = FindStartTag(head, u"title");
    const std::size_t close = start == npos ? npos : head.find(u'>', start);
    const std::size_t end = close == npos ? npos : FindNoCase(head, u"</title", close + 1);
    if (end == npos)
        return {};
    return TrimView(head.substr(close + 1, end - close - 1));
}

// The charset parameter of a content-type value as browsers take it: after "charset", white space and
// "=", in quotes or up to a space or ";".
std::u16string ContentCharset(std::u16string_view content)
{
    for (std::size_t at = FindNoCase(content, u"charset"); at != npos; at = FindNoCase(content, u"charset", at + 7)) {
        std::size_t pos = at + 7;
        while (pos < content.size() && IsSpace(content[pos]))
            ++pos;
        if (pos == content.size() || content[pos] != u'=')
            continue;
        ++pos;
        while (pos < content.size() && IsSpace(content[pos]))
            ++pos;
        std::size_t end = pos;
        if (pos < content.size() && IsQuote(content[pos])) {
            ++pos;
            end = content.find(content[pos - 1], pos);
            if (end == npos)
                return {};
        } else {
            while (end < content.size() && !IsSpace(content[end]) && content[end] != u';')
                ++end;
        }
        return ToLowerAscii(TrimView(content.substr(pos, end - pos)));
    }
    return {};
}

// What a meta tag says to a browser, for the fields the plain rules left empty: they keep every value
// they read, and a page whose metadata a browser sees is never listed as missing it.
void FillFromAttributes(const TagAttributes& meta, PageMetadata& metadata)
{
    if (metadata.charset.empty()) {
        if (const std::optional<std::u16string_view> charset = meta.Value(u"charset"))
            metadata.charset = ToLowerAscii(TrimView(*charset));
    }
    const std::optional<std::u16string_view> content = meta.Value(u"content");
    if (!content)
        return;
    if (metadata.charset.empty() && meta.Has(u"http-equiv", u"content-type"))
        metadata.charset = ContentCharset(*content);
    for (const ContentMeta& kind : kContentMetas) {
        std::u16string& field = metadata.*kind.field;
        if (!field.empty() || !meta.Has(kind.attribute, kind.value))
            continue;
        field =
            kind.readable ? ReadableText(*content, ReferenceContext::Attribute) : std::u16string(TrimView(*content));
    }
}

}  // namespace

void ExtractMetadata(std::u16string_view body, RawLinkSink& sink, PageMetadata& metadata,
                     const std::atomic<bool>& abort)
{
    metadata = PageMetadata{};
    if (abort.load(std::memory_order_relaxed))
        return;
    const Head head = FindHead(body);
    if (head.text.empty())
        return;
    const std::size_t headAt = static_cast<std::size_t>(head.text.data() - body.data());
    SourceMap map(body, headAt);
    const std::u16string normalized = NormalizeSpaces(head.text, SpaceRules::HtmlHead, &map);
    const std::u16string_view text = normalized;

    metadata.title = ReadableText(TitleText(text), ReferenceContext::Text);
    // Without a head start tag the stand-in may be running text: "url(" in it is no style of the page.
    if (head.tagged)
        EmitUrlReferences(text, map, sink, abort);

    MetaTagReader reader(text);
    ForwardFinder meta(text, u"<meta");
    ForwardFinder tagEnd(text, u">");
    // Meta starts without a ">" of their own share the next one: the attributes of such a group are read
    // once, from its first start, after the plain rules have read every start of it.
    std::size_t groupStart = npos;
    std::size_t groupClose = npos;
    const auto fillGroup = [&] {
        if (groupStart != npos)
            FillFromAttributes(TagAttributes(text.substr(groupStart + 5, groupClose - groupStart - 5)), metadata);
    };
    for (std::size_t start = meta.Find(0); start != npos; start = meta.Find(start + 5)) {
        if (abort.load(std::memory_order_relaxed))
            return;
        const std::size_t close = tagEnd.Find(start);
        if (close == npos)
            break;  // no later meta tag has a ">" either
        if (close != groupClose) {
            fillGroup();
            groupStart = start;
            groupClose = close;
        }
        reader.Read(start, close, metadata);
    }
    fillGroup();
}

}  // namespace corvane
