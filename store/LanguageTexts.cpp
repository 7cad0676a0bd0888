#include "store/LanguageTexts.h"

#include "store/TextFileReading.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

// The longest piece of a line taken at a time, line feed included.
constexpr std::size_t kPieceLength = 16383;

std::array<std::u16string, kLanguageTextCount>& Table()
{
    static std::array<std::u16string, kLanguageTextCount> table;
    return table;
}

bool IsAsciiAlphanumeric(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Characters that end a host name in a URL parser (the forbidden host code points) or in prose.
bool EndsHost(char16_t c)
{
    return IsSpace(c) || c == 0 || std::u16string_view(u"/\\?#:@[]^|<>").find(c) != std::u16string_view::npos;
}

bool IsHostCharacter(char16_t c)
{
    return IsAsciiAlphanumeric(c) || c == u'.' || c == u'-';
}

bool IsMakerHost(std::u16string_view host)
{
    if (host.ends_with(u'.'))
        host.remove_suffix(1);
    if (!std::all_of(host.begin(), host.end(), IsHostCharacter))
        return false;
    const std::u16string lower = ToLowerAscii(host);
    const std::u16string_view name(lower);
    for (std::u16string_view maker : kMakerHosts) {
        if (name == maker)
            return true;
        if (name.size() > maker.size() && name.ends_with(maker) && name[name.size() - maker.size() - 1] == u'.')
            return true;
    }
    return false;
}

// Characters after which a URL parser has left the authority for good.
bool EndsAuthority(char16_t c)
{
    return IsSpace(c) || std::u16string_view(u"/\\?#<>").find(c) != std::u16string_view::npos;
}

// The address whose host starts at `start`: a maker host, an optional port of digits, then the end of the
// authority. User information, IPv6 literals and stray characters are refused.
bool IsMakerAuthority(std::u16string_view text, std::size_t start)
{
    std::size_t end = start;
    while (end < text.size() && !EndsHost(text[end]))
        ++end;
    if (!IsMakerHost(text.substr(start, end - start)))
        return false;
    if (end < text.size() && text[end] == u':') {
        ++end;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
            ++end;
    }
    return end == text.size() || EndsAuthority(text[end]);
}

bool IsSlash(char16_t c)
{
    return c == u'/' || c == u'\\';
}

void StoreLine(std::u16string_view piece)
{
    std::u16string line = TrimLeft(piece);
    std::erase(line, u'\n');
    ReplaceAllInPlace(line, u"\\n", u"\n");
    ReplaceAllInPlace(line, u"\\\"", u"\"");
    ReplaceAllInPlace(line, u"\\\\", u"\\");

    if (line.empty() || line.starts_with(u"//") || line.find(u'=') != 4 || line.size() <= 5)
        return;
    const std::int32_t n = ParseInt32(line);
    if (n < 0 || n >= kLanguageTextCount)
        return;
    std::u16string text = line.substr(5);
    if (!PassesAddressCheck(text))
        text = kDamagedAddressText;
    Table()[static_cast<std::size_t>(n)] = std::move(text);
}

}  // namespace

void LoadLanguageBytes(std::string_view bytes)
{
    for (std::u16string& entry : Table())
        entry.clear();
    // Read as text: CR LF becomes LF, a lone CR stays.
    const std::u16string text = ReplaceAll(DecodeTextFileBytes(bytes), u"\r\n", u"\n");
    const std::u16string_view all(text);
    std::size_t pos = 0;
    while (pos < all.size()) {
        // Look for the line feed only inside the piece, so that a long line costs one pass.
        const std::u16string_view window = all.substr(pos, kPieceLength);
        const std::size_t lineFeed = window.find(u'\n');
        const std::u16string_view piece =
            lineFeed == std::u16string_view::npos ? window : window.substr(0, lineFeed + 1);
        StoreLine(piece);
        pos += piece.size();
    }
}

bool LoadLanguageFile(const std::filesystem::path& path)
{
    for (std::u16string& entry : Table())
        entry.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    LoadLanguageBytes(bytes);
    return true;
}

const std::u16string& LanguageText(int n)
{
    static const std::u16string empty;
    if (n < 0 || n >= kLanguageTextCount)
        return empty;
    return Table()[static_cast<std::size_t>(n)];
}

bool PassesAddressCheck(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool schemeSeparator =
            text[i] == u':' && i + 2 < text.size() && IsSlash(text[i + 1]) && IsSlash(text[i + 2]);
        if (schemeSeparator && !IsMakerAuthority(text, i + 3))
            return false;
        if (StartsWithNoCase(text.substr(i), u"www.") && (i == 0 || !IsHostCharacter(text[i - 1])) &&
            !IsMakerAuthority(text, i))
            return false;
    }
    return true;
}

bool IsOpenableMakerAddress(std::u16string_view text)
{
    std::size_t hostStart = 0;
    if (StartsWithNoCase(text, u"http://"))
        hostStart = 7;
    else if (StartsWithNoCase(text, u"https://"))
        hostStart = 8;
    else
        return false;
    // Characters on which URL parsers disagree, or that a launcher could split on, are refused outright.
    for (char16_t c : text) {
        if (c <= 0x20 || c == 0x7F || std::u16string_view(u"\\\"<>`{}|^").find(c) != std::u16string_view::npos)
            return false;
    }
    return IsMakerAuthority(text, hostStart) && PassesAddressCheck(text);
}

}  // namespace corvane
