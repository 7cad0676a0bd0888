#include "engine/UriCanonical.h"

#include "engine/IdnaHost.h"
#include "text/Utf16Text.h"

#include <array>

namespace corvane {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

constexpr bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
constexpr bool IsSchemeChar(char16_t c)
{
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// Length of the scheme name when `text` begins with "scheme:", else 0.
std::size_t SchemeLength(std::u16string_view text)
{
    if (text.empty() || !IsAsciiLetter(text[0]))
        return 0;
    std::size_t i = 1;
    while (i < text.size() && IsSchemeChar(text[i]))
        ++i;
    return (i < text.size() && text[i] == u':') ? i : 0;
}

bool IsWebScheme(std::u16string_view scheme)
{
    return EqualsNoCase(scheme, u"http") || EqualsNoCase(scheme, u"https");
}

// Browsers read "\" as "/" in the hierarchical part of web URIs; so do we, before anything is split.
// Returns `text` itself unless it has a backslash to turn, in which case the turned copy lives in `scratch`.
std::u16string_view WithWebSlashes(std::u16string_view text, std::u16string& scratch)
{
    // Plain loops here and below: libstdc++ searches char16_t texts one traits call per character,
    // which made these scans the bulk of the link rules' time.
    std::size_t i = 0;
    while (i < text.size() && text[i] != u'\\' && text[i] != u'?' && text[i] != u'#')
        ++i;
    if (i == text.size() || text[i] != u'\\')
        return text;
    scratch.assign(text);
    for (; i < scratch.size() && scratch[i] != u'?' && scratch[i] != u'#'; ++i) {
        if (scratch[i] == u'\\')
            scratch[i] = u'/';
    }
    return scratch;
}

// The five components of RFC 3986 appendix B. A "has" flag tells an empty component from a missing one.
struct UriParts {
    std::u16string_view scheme;  // empty for a relative reference
    bool hasAuthority = false;
    std::u16string_view authority;
    std::u16string_view path;
    bool hasQuery = false;
    std::u16string_view query;
    bool hasFragment = false;
    std::u16string_view fragment;
};

UriParts SplitUri(std::u16string_view text)
{
    UriParts parts;
    if (const std::size_t schemeLength = SchemeLength(text)) {
        parts.scheme = text.substr(0, schemeLength);
        text.remove_prefix(schemeLength + 1);
    }
    std::size_t question = npos;
    std::size_t hash = 0;
    while (hash < text.size() && text[hash] != u'#') {
        if (text[hash] == u'?' && question == npos)
            question = hash;
        ++hash;
    }
    if (hash < text.size()) {
        parts.hasFragment = true;
        parts.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (question != npos) {
        parts.hasQuery = true;
        parts.query = text.substr(question + 1);
        text = text.substr(0, question);
    }
    if (text.starts_with(u"//")) {
        std::size_t pathStart = 2;
        while (pathStart < text.size() && text[pathStart] != u'/')
            ++pathStart;
        parts.hasAuthority = true;
        parts.authority = text.substr(2, pathStart - 2);
        text.remove_prefix(pathStart);
    }
    parts.path = text;
    return parts;
}

constexpr bool EscapedAscii(char16_t c)
{
    switch (c) {
    case u'"':
    case u'<':
    case u'>':
    case u'\\':
    case u'^':
    case u'`':
    case u'{':
    case u'|':
    case u'}': return true;
    default: return c <= u' ' || c == 0x7F;
    }
}

constexpr std::array<bool, 128> kEscapedAscii = [] {
    std::array<bool, 128> table{};
    for (char16_t c = 0; c < 128; ++c)
        table[c] = EscapedAscii(c);
    return table;
}();

constexpr bool NeedsEscape(char16_t c)
{
    return c >= 128 || kEscapedAscii[c];
}

void AppendEscapedByte(unsigned byte, std::u16string& out)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    const char16_t escape[3] = {u'%', kHex[byte >> 4], kHex[byte & 15]};
    out.append(escape, 3);
}

// Appends the character at text[i] escaped as its UTF-8 bytes; returns how many code units it took.
std::size_t AppendEscapedCharacter(std::u16string_view text, std::size_t i, std::u16string& out)
{
    char32_t code = text[i];
    std::size_t used = 1;
    if (code >= 0xD800 && code <= 0xDFFF) {
        const bool pair = code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pair) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            used = 2;
        } else {
            code = 0xFFFD;
        }
    }
    if (code < 0x80) {
        AppendEscapedByte(code, out);
    } else if (code < 0x800) {
        AppendEscapedByte(0xC0 | (code >> 6), out);
        AppendEscapedByte(0x80 | (code & 0x3F), out);
    } else if (code < 0x10000) {
        AppendEscapedByte(0xE0 | (code >> 12), out);
        AppendEscapedByte(0x80 | ((code >> 6) & 0x3F), out);
        AppendEscapedByte(0x80 | (code & 0x3F), out);
    } else {
        AppendEscapedByte(0xF0 | (code >> 18), out);
        AppendEscapedByte(0x80 | ((code >> 12) & 0x3F), out);
        AppendEscapedByte(0x80 | ((code >> 6) & 0x3F), out);
        AppendEscapedByte(0x80 | (code & 0x3F), out);
    }
    return used;
}

void AppendEscaped(std::u16string_view text, std::u16string& out)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t safeEnd = i;
        while (safeEnd < text.size() && !NeedsEscape(text[safeEnd]))
            ++safeEnd;
        out.append(text.data() + i, safeEnd - i);
        if (safeEnd == text.size())
            return;
        i = safeEnd + AppendEscapedCharacter(text, safeEnd, out);
    }
}

// remove_dot_segments of RFC 3986 5.2.4 for a path that begins with "/", done segment by segment
// straight into `out`, each kept segment escaped. Escaping never makes or removes a "." or "/", so
// removing dots before escaping gives the same text as after.
void AppendPathWithoutDotSegments(std::u16string_view path, std::u16string& out)
{
    const std::size_t root = out.size();
    std::size_t slash = 0;
    while (slash < path.size()) {
        std::size_t next = slash + 1;
        while (next < path.size() && path[next] != u'/')
            ++next;
        const bool last = next == path.size();
        const std::u16string_view segment = path.substr(slash + 1, next - slash - 1);
        if (segment == u"..") {
            // Every segment written so far begins with "/" and escaped text holds no "/".
            if (out.size() > root)
                out.resize(out.rfind(u'/'));
            if (last)
                out += u'/';
        } else if (segment == u".") {
            if (last)
                out += u'/';
        } else {
            out += u'/';
            AppendEscaped(segment, out);
        }
        slash = next;
    }
}

// Writes the canonical text of `parts` (which must have a scheme) into `out`; false when too long.
bool AppendCanonical(const UriParts& parts, std::u16string& out)
{
    for (const char16_t c : parts.scheme)
        out += AsciiLower(c);
    out += u':';
    if (parts.hasAuthority) {
        out += u"//";
        const std::optional<std::u16string> ascii =
            IsWebScheme(parts.scheme) ? AuthorityWithAsciiHost(parts.authority) : std::nullopt;
        AppendEscaped(ascii ? *ascii : parts.authority, out);
    }
    if (parts.hasAuthority || parts.path.starts_with(u'/')) {
        const std::size_t pathStart = out.size();
        AppendPathWithoutDotSegments(parts.path, out);
        if (!parts.hasAuthority && out.compare(pathStart, 2, u"//") == 0)
            out.insert(pathStart, u"/.");
        if (parts.path.empty() && !parts.authority.empty() && IsWebScheme(parts.scheme))
            out += u'/';
    } else {
        AppendEscaped(parts.path, out);
    }
    if (parts.hasQuery) {
        out += u'?';
        AppendEscaped(parts.query, out);
    }
    if (parts.hasFragment) {
        out += u'#';
        AppendEscaped(parts.fragment, out);
    }
    return out.size() <= kMaxUriLength;
}

std::u16string CanonicalText(const UriParts& parts, std::size_t sizeHint)
{
    std::u16string out;
    out.reserve(sizeHint + 8);
    if (!AppendCanonical(parts, out))
        return {};
    return out;
}

}  // namespace

std::u16string Canonicalize(std::u16string_view uri)
{
    uri = TrimView(uri);
    const std::size_t schemeLength = SchemeLength(uri);
    if (schemeLength == 0)
        return {};
    std::u16string scratch;
    if (IsWebScheme(uri.substr(0, schemeLength)))
        uri = WithWebSlashes(uri, scratch);
    return CanonicalText(SplitUri(uri), uri.size());
}

std::u16string Resolve(std::u16string_view pageUri, std::u16string_view link)
{
    link = TrimView(link);
    std::u16string linkScratch;
    if (const std::size_t schemeLength = SchemeLength(link)) {
        if (IsWebScheme(link.substr(0, schemeLength)))
            link = WithWebSlashes(link, linkScratch);
        return CanonicalText(SplitUri(link), link.size());
    }

    pageUri = TrimView(pageUri);
    const std::size_t baseSchemeLength = SchemeLength(pageUri);
    if (baseSchemeLength == 0)
        return {};
    std::u16string baseScratch;
    if (IsWebScheme(pageUri.substr(0, baseSchemeLength))) {
        pageUri = WithWebSlashes(pageUri, baseScratch);
        link = WithWebSlashes(link, linkScratch);
    }
    const UriParts base = SplitUri(pageUri);
    const UriParts reference = SplitUri(link);

    // RFC 3986 5.2.2 for a reference without scheme; dot segments go when the target is canonicalised.
    UriParts target = reference;
    target.scheme = base.scheme;
    std::u16string mergedPath;
    if (!reference.hasAuthority) {
        target.hasAuthority = base.hasAuthority;
        target.authority = base.authority;
        if (reference.path.empty()) {
            target.path = base.path;
            if (!reference.hasQuery) {
                target.hasQuery = base.hasQuery;
                target.query = base.query;
            }
        } else if (!reference.path.starts_with(u'/')) {
            // 5.2.3 merge: the reference replaces the last segment of the base path.
            if (base.hasAuthority && base.path.empty()) {
                mergedPath.reserve(1 + reference.path.size());
                mergedPath += u'/';
            } else {
                const std::size_t lastSlash = base.path.rfind(u'/');
                const std::size_t keep = lastSlash == npos ? 0 : lastSlash + 1;
                mergedPath.reserve(keep + reference.path.size());
                mergedPath.append(base.path.substr(0, keep));
            }
            mergedPath.append(reference.path);
            target.path = mergedPath;
        }
    }
    return CanonicalText(target, pageUri.size() + link.size());
}

}  // namespace corvane
