/*
 * Reads a whole file into bytes and decodes text files to UTF-16. A UTF-16LE byte-order mark
 * selects little-endian decoding. Otherwise any UTF-8 mark is dropped and the bytes go through the
 * lenient UTF-8 or Windows-1252 decoder.
 */
#include "store/TextFileReading.h"

#include "text/LenientUtf8.h"

#include <bit>
#include <cstring>
#include <fstream>

namespace corvane {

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
    // The file size only sets the reservation; the read loop decides the length, so a size error
    // still allows reading.
    if (!error)
        bytes.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    // The last partial block fails read() but has gcount() > 0, so it is still appended.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Only a real input error clears the bytes; reaching the end of the file is the normal stop.
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    return true;
}

bool StartsWithUtf16LeBom(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE;
}

bool StartsWithUtf8Bom(std::string_view bytes)
{
    return bytes.starts_with("\xEF\xBB\xBF");
}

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
    // An odd trailing byte is dropped.
    const std::size_t units = bytes.size() / 2;
    const std::size_t start = out.size();
    out.resize(start + units);
    // On little-endian hosts the bytes already have the layout of char16_t and are copied as they
    // are.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data() + start, bytes.data(), units * 2);
    } else {
        const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
        for (std::size_t i = 0; i < units; ++i)
            out[start + i] = static_cast<char16_t>(s[2 * i] | (s[2 * i + 1] << 8));
    }
}

}  // namespace corvane
