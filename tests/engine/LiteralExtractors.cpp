#include "LiteralExtractors.h"

#include "engine/TagAttributes.h"
#include "text/CharacterReferences.h"
#include "text/TaggedValues.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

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

const std::initializer_list<Replacement> kHtmlPasses = {
    {u"\r\n", u" "}, {u"\n", u" "}, {u"\t", u" "}, {u" =", u"="}, {u"= ", u"="}, {u"     ", u" "}, {u"    ", u" "},
    {u"   ", u" "},  {u"  ", u" "}, {u"  ", u" "}, {u"  ", u" "}, {u" =", u"="}, {u"= ", u"="}};
const std::initializer_list<Replacement> kCssPasses = {{u"\r\n", u" "},  {u"\n", u" "},   {u"\t", u" "},
                                                       {u"     ", u" "}, {u"    ", u" "}, {u"   ", u" "},
                                                       {u"  ", u" "},    {u"  ", u" "},   {u"  ", u" "}};

// A working text with, for each of its units, the body offset of the unit it stands for: a replacement
// stands where the unit of the replaced text that it keeps stood (the "=" of " =", the first of spaces).
struct Tracked {
    std::u16string text;
    std::vector<std::size_t> origins;
};

Tracked Retrack(Tracked out, std::initializer_list<Replacement> passes)
{
    for (const auto& [from, to] : passes) {
        Tracked next;
        const std::size_t found = from.find(to[0]);
        const std::size_t kept = found == npos ? 0 : found;
        for (std::size_t i = 0; i < out.text.size();) {
            if (std::u16string_view(out.text).substr(i, from.size()) == from) {
                next.text += to;
                next.origins.push_back(out.origins[i + kept]);
                i += from.size();
            } else {
                next.text += out.text[i];
                next.origins.push_back(out.origins[i]);
                ++i;
            }
        }
        out = std::move(next);
    }
    return out;
}

Tracked ReplaceTracked(std::u16string_view text, std::size_t origin, std::initializer_list<Replacement> passes)
{
    Tracked out{std::u16string(text), {}};
    for (std::size_t i = 0; i < text.size(); ++i)
        out.origins.push_back(origin + i);
    return Retrack(std::move(out), passes);
}

// Line and column of a body offset, counted from the start: LF, CR LF and CR end a line, and a
// surrogate pair is one character.
LinkSource PlaceInBody(std::u16string_view body, std::size_t offset)
{
    std::uint32_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (body[i] == u'\n' || (body[i] == u'\r' && (i + 1 == body.size() || body[i + 1] != u'\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    std::uint32_t column = 1;
    for (std::size_t i = lineStart; i < offset; ++i) {
        const bool secondHalf = i > lineStart && (body[i] & 0xFC00) == 0xDC00 && (body[i - 1] & 0xFC00) == 0xD800;
        if (!secondHalf)
            ++column;
    }
    return {offset, line, column, {}};
}

// The readable text of a link: references decoded, every white space a space, runs of them one, trimmed,
// and the first kMaxLinkTextLength characters of that, trimmed again.
std::u16string ReadableText(std::u16string_view written, ReferenceContext context)
{
    std::u16string text = DecodeCharacterReferences(written, context);
    for (char16_t& c : text) {
        if (IsSpace(c))
            c = u' ';
    }
    while (text.find(u"  ") != npos)
        text = ReplaceAll(text, u"  ", u" ");
    text = Trim(text);
    std::size_t units = 0;
    for (std::size_t characters = 0; units < text.size() && characters < kMaxLinkTextLength; ++characters) {
        const bool pair =
            (text[units] & 0xFC00) == 0xD800 && units + 1 < text.size() && (text[units + 1] & 0xFC00) == 0xDC00;
        units += pair ? 2 : 1;
    }
    return TrimRight(text.substr(0, units));
}

// Quotes (and the given extra characters) to spaces, three spaces appended, left-trimmed, cut at the
// first space, right-trimmed.
std::u16string CutValue(std::u16string_view rest, std::u16string_view extraSeparators = {})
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

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

// An attribute value or url() target. Cut as a word, an empty quoted value would become the attribute
// written after it (href="" target="_top" gave "target="), so "" and '' give the empty value; every
// other value is cut as before.
std::u16string TakeValue(std::u16string_view rest, std::u16string_view extraSeparators = {})
{
    const std::u16string trimmed = TrimLeft(rest);
    if (trimmed.size() >= 2 && IsQuote(trimmed[0]) && trimmed[1] == trimmed[0])
        return {};
    return CutValue(rest, extraSeparators);
}

bool Contains(std::u16string_view text, std::u16string_view needle)
{
    return FindNoCase(text, needle) != npos;
}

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
constexpr std::size_t kAnchorScan = 2;
constexpr std::size_t kImageScan = 3;
constexpr std::size_t kStyleScan = 5;

// An attribute value: one in quotes runs to the same quote (or the end of the tag) and is trimmed;
// any other is cut as a word.
std::u16string AttributeValue(std::u16string_view rest)
{
    const std::u16string trimmed = TrimLeft(rest);
    if (trimmed.empty() || !IsQuote(trimmed[0]))
        return TakeValue(rest);
    const std::size_t close = trimmed.find(trimmed[0], 1);
    return Trim(std::u16string_view(trimmed).substr(1, close == npos ? npos : close - 1));
}

// Where the value that AttributeValue or TakeValue reads from `rest` begins (for a value that is not empty).
std::size_t ValueStart(std::u16string_view rest, bool quotedRuns, std::u16string_view extraSeparators = {})
{
    const std::u16string trimmed = TrimLeft(rest);
    const std::size_t lead = rest.size() - trimmed.size();
    if (quotedRuns && !trimmed.empty() && IsQuote(trimmed[0])) {
        const std::u16string_view inner = std::u16string_view(trimmed).substr(1);
        return lead + 1 + (inner.size() - TrimLeft(inner).size());
    }
    std::size_t start = 0;
    while (start < rest.size() &&
           (IsSpace(rest[start]) || IsQuote(rest[start]) || extraSeparators.find(rest[start]) != npos))
        ++start;
    return start;
}

struct ScanValue {
    std::u16string written;  // as the page wrote it
    std::u16string value;    // with its character references decoded
    std::size_t start = 0;   // where `written` begins in the tag
};

// The value that scan `s` reads from one tag text, if any.
std::optional<ScanValue> TagValue(std::u16string_view tag, std::size_t s)
{
    const std::size_t attribute = FindNoCase(tag, kScans[s].attribute);
    if (attribute == npos)
        return std::nullopt;
    const std::size_t restAt = attribute + kScans[s].attribute.size();
    const std::u16string_view rest = tag.substr(restAt);
    if (s != kStyleScan) {
        std::u16string written = AttributeValue(rest);
        return ScanValue{written, DecodeCharacterReferences(written, ReferenceContext::Attribute),
                         restAt + ValueStart(rest, true)};
    }
    const std::size_t url = FindNoCase(rest, u"url(");
    if (url == npos)
        return std::nullopt;
    std::u16string written = TakeValue(rest.substr(url + 4), u")");
    return ScanValue{written, TakeValue(DecodeCharacterReferences(written, ReferenceContext::Attribute), u")"),
                     restAt + url + 4 + ValueStart(rest.substr(url + 4), false, u")")};
}

// The content of an a element whose tag ends at `close`, up to `end` (the next tag start of the scan):
// the text outside tags (a "<" to the next ">") before its end tag.
std::u16string AnchorContent(std::u16string_view text, std::size_t close, std::size_t end)
{
    std::u16string content;
    std::size_t at = close + 1;
    while (at < end) {
        if (text[at] != u'<') {
            content += text[at++];
            continue;
        }
        const bool endTag = at + 3 < end && text[at + 1] == u'/' && (text[at + 2] | 0x20) == u'a' &&
            (text[at + 3] == u'>' || text[at + 3] == u'/' || IsSpace(text[at + 3]));
        const std::size_t tagEnd = text.substr(0, end).find(u'>', at);
        if (endTag || tagEnd == npos)
            break;
        at = tagEnd + 1;
    }
    return content;
}

// The alt text of an image tag.
std::u16string AltText(std::u16string_view tag)
{
    const std::size_t alt = FindNoCase(tag, u"alt=");
    return alt == npos ? std::u16string()
                       : ReadableText(AttributeValue(tag.substr(alt + 4)), ReferenceContext::Attribute);
}

// Whether `lower` (a lower-case text) has the start tag of element `name` at `pos`.
bool StartTagOf(std::u16string_view lower, std::size_t pos, std::u16string_view name)
{
    const std::u16string open = u"<" + std::u16string(name);
    if (lower.substr(pos, open.size()) != open || pos + open.size() >= lower.size())
        return false;
    const char16_t next = lower[pos + open.size()];
    return IsSpace(next) || next == u'/' || next == u'>';
}

// Where tag starts are read, and which of them open an element. The walk goes from tag start to tag
// start, past a comment (from "<!--" to behind the next "-->") and past the content of a script element
// (from the ">" of its start tag to the next "</script"), where no tag start is read at all.
struct Elements {
    std::vector<bool> read;
    std::vector<std::size_t> starts;  // the tag starts that the walk stopped at
};

Elements WalkElements(const std::u16string& text, const std::u16string& lower)
{
    Elements elements{std::vector<bool>(text.size(), true), {}};
    std::size_t pos = lower.find(u'<');
    while (pos != npos) {
        const std::size_t close = text.find(u'>', pos);
        if (close == npos)
            break;
        elements.starts.push_back(pos);
        if (lower.compare(pos, 4, u"<!--") == 0) {
            const std::size_t end = lower.find(u"-->", pos + 2);
            if (end == npos)
                break;
            pos = lower.find(u'<', end + 3);
            continue;
        }
        if (StartTagOf(lower, pos, u"script")) {
            const std::size_t end = lower.find(u"</script", close + 1);
            std::fill(elements.read.begin() + static_cast<std::ptrdiff_t>(close) + 1,
                      end == npos ? elements.read.end() : elements.read.begin() + static_cast<std::ptrdiff_t>(end),
                      false);
            if (end == npos)
                break;
            pos = end;
            continue;
        }
        pos = lower.find(u'<', pos + 1);
    }
    return elements;
}

// The href of the first base element whose tag has one.
std::optional<std::u16string> BaseHref(const std::u16string& text, const std::u16string& lower,
                                       const Elements& elements)
{
    for (const std::size_t pos : elements.starts) {
        if (!StartTagOf(lower, pos, u"base"))
            continue;
        const std::u16string_view tag = std::u16string_view(text).substr(pos, text.find(u'>', pos) - pos);
        if (const std::size_t href = FindNoCase(tag, u"href="); href != npos)
            return DecodeCharacterReferences(AttributeValue(tag.substr(href + 5)), ReferenceContext::Attribute);
    }
    return std::nullopt;
}

void EmitUrlReferences(std::u16string_view body, const Tracked& tracked, RawLinkSink& sink,
                       const std::atomic<bool>& abort)
{
    const std::u16string& text = tracked.text;
    const std::u16string lower = ToLowerAscii(text);
    std::size_t pos = lower.find(u"url(");
    while (pos != npos) {
        if (abort)
            break;
        const std::size_t close = text.find(u')', pos);
        if (close != npos) {
            const std::u16string_view rest = std::u16string_view(text).substr(pos + 4, close - pos - 4);
            const std::size_t start = pos + 4 + ValueStart(rest, false, u")");
            sink.Add(TakeValue(rest, u")"), PlaceInBody(body, start < text.size() ? tracked.origins[start] : 0));
        }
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

// The charset parameter of the first content value that has one after a ";", whatever its media
// type; npos when none has. The tag's quotes are all double quotes here.
std::size_t CharsetParameterEnd(std::u16string_view copy)
{
    constexpr std::u16string_view parameter = u";charset=";
    for (std::size_t at = FindNoCase(copy, u"content=\""); at != npos; at = FindNoCase(copy, u"content=\"", at + 1)) {
        const std::size_t start = at + 9;
        const std::u16string_view value = copy.substr(start, copy.find(u'"', start) - start);
        if (const std::size_t found = FindNoCase(value, parameter); found != npos)
            return start + found + parameter.size();
    }
    return npos;
}

// The charset of a content-type declaration. The text/html form with the charset as its first
// parameter is the one checked for at first; it is read first so that the pages it recognises keep
// their value. Pages that declare another media type (XHTML ones write text/xhtml or
// application/xhtml+xml), or parameters before the charset, were listed as missing a charset they
// declare; their charset parameter is read as well.
std::u16string DeclaredCharset(std::u16string_view tag)
{
    const std::u16string copy = ReplaceInOrder(tag, {{u" ;", u";"}, {u"; ", u";"}});
    const std::u16string_view text = copy;
    constexpr std::u16string_view declaration = u"content=\"text/html;charset=";
    if (const std::size_t at = FindNoCase(text, declaration); at != npos)
        return ToLowerAscii(CutValue(text.substr(at + declaration.size())));
    if (const std::size_t end = CharsetParameterEnd(text); end != npos)
        return ToLowerAscii(CutValue(text.substr(end)));
    return {};
}

// Title, description and keywords as a reader sees them: references decoded, line breaks and tabs
// that they stood for made spaces.
std::u16string Readable(std::u16string_view written, ReferenceContext context)
{
    return Trim(
        ReplaceInOrder(DecodeCharacterReferences(written, context), {{u"\r", u" "}, {u"\n", u" "}, {u"\t", u" "}}));
}

void ReadMetaTag(std::u16string_view tag, std::u16string_view original, PageMetadata& metadata)
{
    if (const std::size_t at = FindNoCase(tag, u"<meta charset=\""); at != npos) {
        // charset="" declares nothing, as an empty href names no other page.
        const std::u16string_view rest = tag.substr(at + 15);
        metadata.charset = rest.starts_with(u'"') ? std::u16string() : ToLowerAscii(CutValue(rest));
    }
    if (metadata.charset.empty() && Contains(tag, u"http-equiv=\"content-type\""))
        metadata.charset = DeclaredCharset(tag);
    const bool hasContent = Contains(tag, u"content=\"");
    if (Contains(tag, u"name=\"description\"") && hasContent)
        metadata.description = Readable(ContentValue(tag, original), ReferenceContext::Attribute);
    if (Contains(tag, u"name=\"keywords\"") && hasContent)
        metadata.keywords = Readable(ContentValue(tag, original), ReferenceContext::Attribute);
    if (Contains(tag, u"name=\"robots\"") && hasContent)
        metadata.robots = ContentValue(tag, original);
    if (Contains(tag, u"http-equiv=\"refresh\"") && hasContent)
        metadata.metaRefresh = ContentValue(tag, original);
}

// Whether `lower` has a start tag of `name` at `pos`, and where its ">" is (npos when none).
std::size_t StartTagClose(std::u16string_view lower, std::size_t pos, std::u16string_view name)
{
    return StartTagOf(lower, pos, name) ? lower.find(u'>', pos) : npos;
}

// Where a bare head start tag and its end tag give no head, the browser's head: behind the first head
// start tag (or from the start, `tagged` false), up to "</head", else the first body start tag, else the end.
std::u16string BrowserHead(std::u16string_view body, bool& tagged, std::size_t& headAt)
{
    const std::u16string lower = ToLowerAscii(body);
    std::size_t from = 0;
    tagged = false;
    for (std::size_t pos = lower.find(u"<head"); pos != npos; pos = lower.find(u"<head", pos + 1)) {
        if (!StartTagOf(lower, pos, u"head"))
            continue;
        const std::size_t close = StartTagClose(lower, pos, u"head");
        if (close == npos)
            return {};
        from = close + 1;
        tagged = true;
        break;
    }
    std::size_t to = lower.find(u"</head", from);
    for (std::size_t pos = lower.find(u"<body", from); to == npos; pos = lower.find(u"<body", pos + 1)) {
        if (pos == npos)
            to = lower.size();
        else if (StartTagOf(lower, pos, u"body"))
            to = pos;
    }
    headAt = from;
    return std::u16string(body.substr(from, to - from));
}

// A bare title start tag as the plain rules read it, else the first title start tag with attributes.
std::u16string TitleOf(const std::u16string& head)
{
    const std::u16string lower = ToLowerAscii(head);
    if (lower.find(u"<title>") != npos)
        return ReadText(head, u"title");
    for (std::size_t pos = lower.find(u"<title"); pos != npos; pos = lower.find(u"<title", pos + 1)) {
        const std::size_t close = StartTagClose(lower, pos, u"title");
        if (!StartTagOf(lower, pos, u"title"))
            continue;
        const std::size_t end = close == npos ? npos : lower.find(u"</title", close);
        return end == npos ? std::u16string() : Trim(std::u16string_view(head).substr(close + 1, end - close - 1));
    }
    return {};
}

// The charset of a content value, by the browsers' algorithm: after "charset", white space and "=", in
// quotes (none when not closed) or up to white space or ";".
std::u16string CharsetOfContent(std::u16string_view content)
{
    const std::u16string lower = ToLowerAscii(content);
    for (std::size_t at = lower.find(u"charset"); at != npos; at = lower.find(u"charset", at + 1)) {
        std::u16string rest = TrimLeft(lower.substr(at + 7));
        if (rest.empty() || rest[0] != u'=')
            continue;
        rest = TrimLeft(std::u16string_view(rest).substr(1));
        if (!rest.empty() && IsQuote(rest[0])) {
            const std::size_t close = rest.find(rest[0], 1);
            return close == npos ? std::u16string() : Trim(std::u16string_view(rest).substr(1, close - 1));
        }
        return rest.substr(0, rest.find_first_of(u" \t\n\v\f\r;"));
    }
    return {};
}

// The fields left empty, filled from the meta tag's attributes as a browser reads them.
void FillEmptyFields(std::u16string_view attributeText, PageMetadata& metadata)
{
    const TagAttributes attributes(attributeText);
    const auto value = [&](std::u16string_view name) {
        return std::u16string(attributes.Value(name).value_or(std::u16string_view()));
    };
    const auto fill = [](std::u16string& field, const std::u16string& text) {
        if (field.empty())
            field = text;
    };
    fill(metadata.charset, ToLowerAscii(Trim(value(u"charset"))));
    if (!attributes.Value(u"content"))
        return;
    const std::u16string content = value(u"content");
    const std::u16string name = ToLowerAscii(Trim(value(u"name")));
    const std::u16string httpEquiv = ToLowerAscii(Trim(value(u"http-equiv")));
    if (httpEquiv == u"content-type")
        fill(metadata.charset, CharsetOfContent(content));
    if (name == u"description")
        fill(metadata.description, Readable(content, ReferenceContext::Attribute));
    if (name == u"keywords")
        fill(metadata.keywords, Readable(content, ReferenceContext::Attribute));
    if (name == u"robots")
        fill(metadata.robots, Trim(content));
    if (httpEquiv == u"refresh")
        fill(metadata.metaRefresh, Trim(content));
}

}  // namespace

std::u16string PrepareHtml(std::u16string_view body)
{
    return ReplaceInOrder(body, kHtmlPasses);
}

std::u16string PrepareHead(std::u16string_view head)
{
    return ReplaceAll(PrepareHtml(head), u"< ", u"<");
}

std::u16string PrepareCss(std::u16string_view body)
{
    return ReplaceInOrder(body, kCssPasses);
}

void ExtractHtmlLinks(std::u16string_view body, RawLinkSink& sink, std::u16string& canonical,
                      const std::atomic<bool>& abort)
{
    const Tracked tracked = ReplaceTracked(body, 0, kHtmlPasses);
    const std::u16string& text = tracked.text;
    const std::u16string lower = ToLowerAscii(text);
    const Elements elements = WalkElements(text, lower);
    // The tag starts that each scan reads, for the end of an a element's content.
    const auto nextStart = [&](std::size_t s, std::size_t after) {
        for (std::size_t pos = lower.find(kScans[s].tagStart, after + 1); pos != npos;
             pos = lower.find(kScans[s].tagStart, pos + 1)) {
            if (text.find(u'>', pos) == npos)
                return text.size();
            if (elements.read[pos])
                return pos;
        }
        return text.size();
    };
    if (const std::optional<std::u16string> base = BaseHref(text, lower, elements))
        sink.SetBase(*base);
    for (std::size_t s = 0; s < kScans.size(); ++s) {
        const Scan& scan = kScans[s];
        std::size_t pos = lower.find(scan.tagStart);
        while (pos != npos) {
            if (abort)
                break;
            const std::size_t close = text.find(u'>', pos);
            if (close != npos && elements.read[pos]) {
                const std::u16string_view tag = std::u16string_view(text).substr(pos, close - pos);
                if (const std::optional<ScanValue> found = TagValue(tag, s)) {
                    // A value too long as written to be a link is not read as one, whatever it decodes to.
                    if (found->written.size() <= kMaxRawLinkLength &&
                        (s != kImageScan || !Contains(found->value, u".php?"))) {
                        const std::size_t start = pos + found->start;
                        LinkSource source = PlaceInBody(body, start < text.size() ? tracked.origins[start] : 0);
                        std::u16string linkText;
                        if (s == kAnchorScan)
                            linkText =
                                ReadableText(AnchorContent(text, close, nextStart(s, close)), ReferenceContext::Text);
                        else if (s == kImageScan)
                            linkText = AltText(tag);
                        source.text = linkText;
                        sink.Add(found->value, source);
                    }
                    if (s == kLinkScan && Contains(tag, u"rel=\"canonical\""))
                        canonical = found->value;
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
    std::size_t headAt = static_cast<std::size_t>(ReadTextView(body, u"head").data() - body.data());
    bool tagged = true;
    if (head.empty())
        head = BrowserHead(body, tagged, headAt);
    if (head.empty())
        return;
    const Tracked tracked = Retrack(ReplaceTracked(head, headAt, kHtmlPasses), {{u"< ", u"<"}});
    head = tracked.text;

    metadata.title = Readable(TitleOf(head), ReferenceContext::Text);

    if (tagged)
        EmitUrlReferences(body, tracked, sink, abort);

    const std::u16string lower = ToLowerAscii(head);
    const std::u16string quoted = ReplaceAll(head, u"'", u"\"");
    // Meta starts that share a ">" give their attributes once, those of the first start, after the
    // plain rules have read them all.
    std::vector<std::pair<std::size_t, std::size_t>> starts;  // start, ">"
    for (std::size_t pos = lower.find(u"<meta"); pos != npos && !abort; pos = lower.find(u"<meta", pos + 5)) {
        if (const std::size_t close = quoted.find(u'>', pos); close != npos)
            starts.emplace_back(pos, close);
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto [pos, close] = starts[i];
        ReadMetaTag(std::u16string_view(quoted).substr(pos, close - pos),
                    std::u16string_view(head).substr(pos, close - pos), metadata);
        if (i + 1 < starts.size() && starts[i + 1].second == close)
            continue;
        std::size_t first = i;
        while (first > 0 && starts[first - 1].second == close)
            --first;
        FillEmptyFields(std::u16string_view(head).substr(starts[first].first + 5, close - starts[first].first - 5),
                        metadata);
    }
}

void ExtractCssLinks(std::u16string_view body, RawLinkSink& sink, const std::atomic<bool>& abort)
{
    EmitUrlReferences(body, ReplaceTracked(body, 0, kCssPasses), sink, abort);
}

}  // namespace corvane::literal
