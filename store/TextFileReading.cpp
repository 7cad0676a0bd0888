#include "store/TextFileReading.h"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>

namespace corvane {

namespace {

// Windows-1252 for 0x80..0x9F; the five unassigned bytes stand for the C1 control of the same number.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Windows1252(unsigned char byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? kWindows1252High[byte - 0x80] : char16_t(byte);
}

// Length of the valid UTF-8 sequence at s[i] and its code point; 0 when none starts there.
std::size_t Utf8Sequence(const unsigned char* s, std::size_t n, std::size_t i, char32_t& cp)
{
    const unsigned char c = s[i];
    std::size_t length = 0;
    char32_t minimum = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2, cp = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, cp = c & 0x0F, minimum = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, cp = c & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > n)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes)
{
    bytes.clear();
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const auto size = std::filesystem::file_size(path, error);
    if (!error)
        bytes.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    return true;
}

bool StartsWithUtf16LeBom(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE;
}

bool StartsWithUtf8Bom(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

std::u16string DecodeTextFileBytes(std::string_view bytes)
{
    std::u16string text;
    if (StartsWithUtf16LeBom(bytes)) {
        AppendUtf16Le(bytes.substr(2), text);
    } else {
        if (StartsWithUtf8Bom(bytes))
            bytes.remove_prefix(3);
        AppendUtf8OrWindows1252(bytes, text);
    }
    return text;
}

void AppendUtf16Le(std::string_view bytes, std::u16string& out)
{
    const std::size_t units = bytes.size() / 2;
    const std::size_t start = out.size();
    out.resize(start + units);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data() + start, bytes.data(), units * 2);
    } else {
        const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
        for (std::size_t i = 0; i < units; ++i)
            out[start + i] = static_cast<char16_t>(s[2 * i] | (s[2 * i + 1] << 8));
    }
}

void AppendUtf8OrWindows1252(std::string_view bytes, std::u16string& out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    out.reserve(out.size() + n);
    std::size_t i = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            out.push_back(s[i++]);
            continue;
        }
        char32_t cp = 0;
        const std::size_t length = Utf8Sequence(s, n, i, cp);
        if (length == 0) {
            out.push_back(Windows1252(s[i++]));
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            i += length;
        } else {
            out.push_back(static_cast<char16_t>(cp));
            i += length;
        }
    }
}

}  // namespace corvane
