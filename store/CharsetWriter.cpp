/*
 * Converts UTF-16 text into a named character set through iconv and saves the bytes with
 * WriteFileAtomically. EncodeInCharset lower-cases the name and maps a few aliases. It opens a
 * converter from UTF-16LE and feeds it the text as UTF-16LE bytes, starting with U+FEFF when a
 * mark is wanted and the set is a UTF one. The output buffer grows until both the conversion and a
 * final flush succeed. SaveTextInCharset then reports whether the encoding or the write failed.
 */
#include "store/CharsetWriter.h"

#include "store/AtomicFile.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <utility>

namespace corvane {

namespace {

// Only ASCII letters change, so "UTF-8" becomes "utf-8" and any other byte of a name stays as it
// is.
std::string LowerAscii(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return lower;
}

// Names whose meaning on the original platform differs from iconv's, or that iconv does not know.
std::string IconvName(const std::string& lowerName)
{
    // Keys are compared with the already lowered name, so "ANSI" and "ansi" both map; a name not
    // listed goes to iconv lowered but otherwise unchanged.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kAliases{{
        {"ansi", "WINDOWS-1252"},
        {"unicode", "UTF-16LE"},
        {"utf-16", "UTF-16LE"},
        {"utf-32", "UTF-32LE"},
        {"ks_c_5601-1987", "CP949"},
    }};
    for (const auto& [name, iconvName] : kAliases) {
        if (lowerName == name)
            return std::string(iconvName);
    }
    return lowerName;
}

bool HasByteOrderMark(const std::string& lowerName)
{
    static constexpr std::array<std::string_view, 9> kUnicodeSets{
        "unicode", "utf-8", "utf8", "utf-16", "utf-16le", "utf-16be", "utf-32", "utf-32le", "utf-32be"};
    for (std::string_view name : kUnicodeSets) {
        if (lowerName == name)
            return true;
    }
    return false;
}

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (valid())
            ::iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // iconv_open returns (iconv_t)-1 when it knows no such conversion, which is how an unknown set
    // name shows up here.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

std::string Utf16LeBytes(std::u16string_view text, bool withBom)
{
    std::string bytes;
    // Two bytes per code unit, plus one unit for a possible byte-order mark.
    bytes.reserve((text.size() + 1) * 2);
    auto append = [&bytes](char16_t c) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    };
    // U+FEFF goes in as the first character, so iconv writes the mark in the target set's own
    // encoding.
    if (withBom)
        append(0xFEFF);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        // A high surrogate counts as paired only when a low surrogate follows. For example,
        // "\xD800A" yields U+FFFD then 'A', so iconv never receives a broken pair from here.
        const bool paired = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (paired) {
            append(c);
            append(text[++i]);
        } else {
            append((c >= 0xD800 && c <= 0xDFFF) ? char16_t(0xFFFD) : c);
        }
    }
    return bytes;
}

}  // namespace

std::optional<std::string> EncodeInCharset(std::u16string_view text, std::string_view charset, ByteOrderMark bom)
{
    const std::string lowerName = LowerAscii(charset);
    if (lowerName.empty())
        return std::nullopt;
    const IconvHandle converter(IconvName(lowerName).c_str(), "UTF-16LE");
    if (!converter.valid())
        return std::nullopt;

    std::string input = Utf16LeBytes(text, bom == ByteOrderMark::Write && HasByteOrderMark(lowerName));
    // Sixteen bytes more than the input as a first guess; E2BIG doubles it (10 input bytes give
    // 26, then 52).
    std::string output(input.size() + 16, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    // The first rounds convert the text; the last (a null input) lets stateful sets such as utf-7 and
    // iso-2022-jp close their open shift sequence.
    bool flushing = false;
    for (;;) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        const std::size_t result = flushing ? ::iconv(converter.get(), nullptr, nullptr, &out, &outLeft)
                                            : ::iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        // Saved at once, before any later call can change errno.
        const int error = errno;
        // Taken before the result is checked, so after E2BIG the bytes already produced are kept;
        // in and inLeft have also advanced, and the next round resumes where this one stopped.
        used = output.size() - outLeft;
        if (result == static_cast<std::size_t>(-1)) {
            if (error != E2BIG)
                return std::nullopt;  // EILSEQ: no form in the target set; EINVAL: a cut-off surrogate pair
            output.resize(output.size() * 2);
            continue;
        }
        // iconv counts characters it replaced by an approximation: those are failures here as well.
        if (result != 0)
            return std::nullopt;
        if (flushing)
            break;
        // Reached only after the text converted fully; the flush round may itself hit E2BIG and
        // retry with a larger buffer.
        flushing = true;
    }
    output.resize(used);
    return output;
}

bool SaveTextInCharset(const std::filesystem::path& path, std::u16string_view text, std::string_view charset,
                       ByteOrderMark bom, SaveFailure* failure)
{
    // unconvertible is set when encoding fails. systemError is filled only by a write that was
    // attempted, and *failure is left alone when the save succeeds.
    SaveFailure cause;
    const std::optional<std::string> bytes = EncodeInCharset(text, charset, bom);
    cause.unconvertible = !bytes;
    const bool saved = bytes && WriteFileAtomically(path, *bytes, &cause.systemError);
    if (!saved && failure)
        *failure = cause;
    return saved;
}

}  // namespace corvane
