/*
 * Decodes body bytes to UTF-16. DecodeBody first looks for a byte-order mark. If there is none, it
 * reads the charset parameter with CharsetParameter and hands it to DecodeDeclared. DecodeDeclared
 * uses built-in decoders for the common labels and iconv for other plausible names. Every path
 * that cannot decode a byte either maps it with Windows1252Char or ends in
 * DecodeUtf8OrWindows1252.
 */
#include "engine/CharsetDecoder.h"

#include "text/LenientUtf8.h"
#include "text/Utf16Text.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <optional>

namespace corvane {

namespace {

std::u16string DecodeWindows1252(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out.push_back(Windows1252Char(static_cast<unsigned char>(c)));
    return out;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string out;
    // One unit per two bytes, plus one for a trailing odd byte.
    out.reserve(bytes.size() / 2 + 1);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Example: the bytes 0x41 0x00 give u'A' when read as little-endian and 0x4100 when read
        // as big-endian.
        out.push_back(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    }
    // An odd final byte has no partner; it is kept as a Windows-1252 character.
    if (i < bytes.size())
        out.push_back(Windows1252Char(static_cast<unsigned char>(bytes[i])));
    return out;
}

void AppendUtf16Le(std::u16string& out, const char* data, std::size_t length)
{
    // Reads the scratch buffer as little-endian pairs, the byte order that iconv_open asked for.
    for (std::size_t i = 0; i + 1 < length; i += 2)
        out.push_back(char16_t(static_cast<unsigned char>(data[i + 1]) << 8 | static_cast<unsigned char>(data[i])));
}

// nullopt when iconv does not know the charset.
std::optional<std::u16string> DecodeWithIconv(std::string_view bytes, const std::string& charset)
{
    iconv_t cd = iconv_open("UTF-16LE", charset.c_str());
    // iconv_open reports a charset it does not know as (iconv_t)-1; this becomes nullopt, so the
    // caller falls back to lenient UTF-8.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::u16string out;
    out.reserve(bytes.size());
    // Output goes through a fixed 16 KB buffer that is appended after each call, so a long body
    // takes several passes.
    char buffer[16384];
    // iconv takes a non-const input pointer, which it only advances.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        AppendUtf16Le(out, buffer, static_cast<std::size_t>(outPtr - buffer));
        // A successful call, or E2BIG after some output, only means the buffer filled up, so the
        // loop runs again with an emptied buffer.
        if (rc != static_cast<std::size_t>(-1) || (errno == E2BIG && outPtr != buffer))
            continue;
        // EILSEQ or EINVAL (or a full buffer that took nothing): keep the byte and step over it,
        // so every pass consumes input and the loop ends.
        out.push_back(Windows1252Char(static_cast<unsigned char>(*in)));
        ++in;
        --inLeft;
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // A call with null input writes out any pending shift state of a stateful encoding.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    AppendUtf16Le(out, buffer, static_cast<std::size_t>(outPtr - buffer));
    iconv_close(cd);
    return out;
}

// Names iconv may see: short, ASCII letters, digits and a few marks. Anything else ("//IGNORE"
// suffixes, spaces, non-ASCII) is no charset name.
bool IsPlausibleCharsetName(std::u16string_view name)
{
    // An empty name, or one longer than 40 units, is rejected before iconv sees it.
    if (name.empty() || name.size() > 40)
        return false;
    for (const char16_t c : name) {
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum && c != u'-' && c != u'_' && c != u'.' && c != u':' && c != u'+')
            return false;
    }
    return true;
}

bool IsOneOf(std::u16string_view label, std::initializer_list<std::u16string_view> names)
{
    for (const std::u16string_view name : names) {
        if (label == name)
            return true;
    }
    return false;
}

std::u16string DecodeDeclared(std::string_view bytes, std::u16string_view charset)
{
    // Labels are compared in lower case, so "UTF-8" and "Utf-8" match the same entry.
    const std::u16string label = ToLowerAscii(charset);
    if (IsOneOf(label, {u"utf-8", u"utf8", u"unicode-1-1-utf-8"}))
        return DecodeUtf8OrWindows1252(bytes);
    // These decoders turn every byte into exactly one unit, so these labels cannot fail.
    if (IsOneOf(label,
                {u"windows-1252", u"cp1252", u"x-cp1252", u"iso-8859-1", u"iso8859-1", u"iso88591", u"iso_8859-1",
                 u"iso_8859-1:1987", u"latin1", u"l1", u"cp819", u"ibm819", u"csisolatin1", u"iso-ir-100", u"us-ascii",
                 u"ascii", u"ansi_x3.4-1968"}))
        return DecodeWindows1252(bytes);
    // A bare "utf-16" or "unicode" without a mark is taken as little-endian.
    if (IsOneOf(label, {u"utf-16", u"utf-16le", u"utf16", u"utf16le", u"unicode"}))
        return DecodeUtf16(bytes, false);
    if (IsOneOf(label, {u"utf-16be", u"utf16be", u"unicodefffe"}))
        return DecodeUtf16(bytes, true);
    // Only a plausible name reaches iconv; "utf-8//IGNORE", for example, fails the check and falls
    // through to the lenient UTF-8 decoder.
    if (IsPlausibleCharsetName(label)) {
        // After the check the label is ASCII, so narrowing each unit to char keeps it intact.
        if (std::optional<std::u16string> text = DecodeWithIconv(bytes, std::string(label.begin(), label.end())))
            return std::move(*text);
    }
    return DecodeUtf8OrWindows1252(bytes);
}

bool StartsWith(std::string_view bytes, std::string_view prefix)
{
    // substr is clamped to the view's length, so a body shorter than the prefix simply compares
    // unequal.
    return bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::u16string CharsetParameter(std::u16string_view contentTypeHeader)
{
    // The media type before the first ';' is skipped. Each pass takes the text up to the next ';'
    // or up to the end.
    std::size_t separator = contentTypeHeader.find(u';');
    while (separator != std::u16string_view::npos) {
        const std::size_t next = contentTypeHeader.find(u';', separator + 1);
        const std::u16string_view parameter = TrimView(contentTypeHeader.substr(
            separator + 1, next == std::u16string_view::npos ? std::u16string_view::npos : next - separator - 1));
        const std::size_t equals = parameter.find(u'=');
        // Example: "text/html; Charset = 'utf-8'" gives the parameter "Charset = 'utf-8'", whose
        // name matches without case and whose value becomes utf-8 after trimming and quote
        // removal.
        if (equals != std::u16string_view::npos && EqualsNoCase(TrimView(parameter.substr(0, equals)), u"charset")) {
            std::u16string_view value = TrimView(parameter.substr(equals + 1));
            if (!value.empty() && (value.front() == u'"' || value.front() == u'\'')) {
                const char16_t quote = value.front();
                value.remove_prefix(1);
                // An opening quote without a matching closing quote is dropped on its own, so
                // "\"utf-8" still gives utf-8.
                if (!value.empty() && value.back() == quote)
                    value.remove_suffix(1);
            }
            // The first charset parameter wins; any later ones are ignored.
            return Trim(value);
        }
        separator = next;
    }
    return {};
}

std::u16string DecodeBody(std::string_view bytes, std::u16string_view contentTypeHeader)
{
    // The mark is removed before decoding: three bytes for UTF-8, two for UTF-16.
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return DecodeUtf8OrWindows1252(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE"))
        return DecodeUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"))
        return DecodeUtf16(bytes.substr(2), true);
    const std::u16string charset = CharsetParameter(contentTypeHeader);
    if (charset.empty())
        return DecodeUtf8OrWindows1252(bytes);
    return DecodeDeclared(bytes, charset);
}

}  // namespace corvane
