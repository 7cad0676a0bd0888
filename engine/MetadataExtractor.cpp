#include "engine/Extractors.h"

#include "engine/ForwardFinder.h"
#include "engine/MarkupText.h"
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
    std::u16string_view marker;
    std::u16string PageMetadata::*field;
    bool readable;  // shown to people as text: stored with its character references decoded
};

constexpr std::array<ContentMeta, 4> kContentMetas{{
    {u"name=\"description\"", &PageMetadata::description, true},
    {u"name=\"keywords\"", &PageMetadata::keywords, true},
    {u"name=\"robots\"", &PageMetadata::robots, false},
    {u"http-equiv=\"refresh\"", &PageMetadata::metaRefresh, false},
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

}  // namespace

void ExtractMetadata(std::u16string_view body, RawLinkSink& sink, PageMetadata& metadata,
                     const std::atomic<bool>& abort)
{
    metadata = PageMetadata{};
    if (abort.load(std::memory_order_relaxed))
        return;
    const std::u16string_view head = ReadTextView(body, u"head");
    if (head.empty())
        return;
    const std::u16string normalized = NormalizeSpaces(head, SpaceRules::HtmlHead);
    const std::u16string_view text = normalized;

    metadata.title = ReadableText(ReadTextView(text, u"title"), ReferenceContext::Text);
    EmitUrlReferences(text, sink, abort);

    MetaTagReader reader(text);
    ForwardFinder meta(text, u"<meta");
    ForwardFinder tagEnd(text, u">");
    for (std::size_t start = meta.Find(0); start != npos; start = meta.Find(start + 5)) {
        if (abort.load(std::memory_order_relaxed))
            return;
        const std::size_t close = tagEnd.Find(start);
        if (close == npos)
            return;  // no later meta tag has a ">" either
        reader.Read(start, close, metadata);
    }
}

}  // namespace corvane
