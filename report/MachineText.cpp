/*
 * Escapes text for JSON string literals, XML text, Markdown table cells and Markdown code spans.
 * Each function escapes one UTF-16 code unit at a time. Only whole runs or the whole result are
 * converted to UTF-8, so a surrogate pair is never split before conversion.
 */
#include "report/MachineText.h"

#include "text/RequestUri.h"
#include "text/Utf16Text.h"

namespace corvane {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendHex4(std::string& out, unsigned value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

bool IsAsciiPunctuation(char16_t c)
{
    return (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') || (c >= u'{' && c <= u'~');
}

}  // namespace

void AppendJsonString(std::string& out, std::u16string_view text)
{
    out += '"';
    // Unescaped characters are copied in runs. A run ends only at a character below U+0020, a
    // quote or a backslash, and none of these is a surrogate, so both halves of a pair reach
    // ToUtf8 together.
    std::size_t plain = 0;  // start of the run that needs no escape
    auto flush = [&](std::size_t end) { out += ToUtf8(text.substr(plain, end - plain)); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        flush(i);
        plain = i + 1;
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        default: AppendHex4(out, c);
        }
    }
    flush(text.size());
    out += '"';
}

void AppendJsonString(std::string& out, std::string_view ascii)
{
    // Each byte becomes the code unit of the same value, so only ASCII text keeps its meaning.
    AppendJsonString(out, std::u16string(ascii.begin(), ascii.end()));
}

void AppendXmlText(std::string& out, std::u16string_view text)
{
    std::u16string safe;
    safe.reserve(text.size());
    for (char16_t c : text) {
        switch (c) {
        case u'&': safe += u"&amp;"; break;
        case u'<': safe += u"&lt;"; break;
        case u'>': safe += u"&gt;"; break;
        case u'"': safe += u"&quot;"; break;
        case u'\'': safe += u"&apos;"; break;
        default:
            if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF)
                safe += kReplacement;
            else
                safe += c;
        }
    }
    out += ToUtf8(safe);
}

void AppendMarkdownText(std::string& out, std::u16string_view text)
{
    std::u16string safe;
    safe.reserve(text.size());
    // Controls are made visible before the punctuation loop runs, so the marker's own characters
    // are escaped too: "<U+XXXX>" is written as "\<U\+XXXX\>", which renders as the marker.
    for (char16_t c : ShowInvisibleControls(text)) {
        if (c == u'\n' || c == u'\r' || c == u'\t') {
            safe += u' ';
        } else {
            if (IsAsciiPunctuation(c))
                safe += u'\\';
            safe += c;
        }
    }
    out += ToUtf8(safe);
}

void AppendMarkdownUri(std::string& out, std::u16string_view uri)
{
    out += '`';
    for (const char c : RequestUriBytes(uri)) {
        switch (c) {
        case '`': out += "%60"; break;
        case '<': out += "%3C"; break;
        case '>': out += "%3E"; break;
        case '|': out += "%7C"; break;
        default:
            // The host keeps its characters beyond ASCII in the request form; here they are escaped too.
            if (static_cast<unsigned char>(c) >= 0x80) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                out += '%';
                out += kHex[static_cast<unsigned char>(c) >> 4];
                out += kHex[static_cast<unsigned char>(c) & 0x0F];
            } else {
                out += c;
            }
        }
    }
    out += '`';
}

}  // namespace corvane
