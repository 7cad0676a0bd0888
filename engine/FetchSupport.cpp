/*
 * Builds the User-Agent text for a setting, normalises a Content-Type header and computes the
 * Base64 MD5 of a body through OpenSSL's EVP interface. The functions keep no state between calls,
 * and any OpenSSL failure in the digest gives an empty result, as an empty text does.
 */
#include "engine/FetchSupport.h"

#include "text/Utf16Text.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>

namespace corvane {

namespace {

constexpr std::u16string_view kOwnAgentProduct = u"VardelCorvane/1.2.1";
constexpr std::u16string_view kMobilePlatform =
    u"Mozilla/5.0 (Linux; Android 4.4) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36";
constexpr std::u16string_view kGooglebotDesktop =
    u"Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)";
constexpr std::u16string_view kGooglebotSmartphone =
    u"Mozilla/5.0 (iPhone; CPU iPhone OS 6_0 like Mac OS X) AppleWebKit/536.26 (KHTML, like Gecko) "
    u"Version/6.0 Mobile/10A5376e Safari/8536.25 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)";

// Wraps the program's product token and info page after the given platform prefix, e.g.
// OwnAgent(u"Mozilla/5.0 ") gives "Mozilla/5.0 (compatible; " + product + "; +" + info page + ")".
std::u16string OwnAgent(std::u16string_view prefix)
{
    std::u16string text(prefix);
    text += u"(compatible; ";
    text += kOwnAgentProduct;
    text += u"; +";
    text += kProductInfoUrl;
    text += u")";
    return text;
}

std::u16string Base64(const unsigned char* data, int length)
{
    // Room for the Base64 of the largest digest OpenSSL can produce, 4 characters per 3 bytes
    // rounded up, plus the terminating NUL that EVP_EncodeBlock writes; `length` must not exceed
    // EVP_MAX_MD_SIZE.
    std::array<unsigned char, 4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1> encoded{};
    const int written = EVP_EncodeBlock(encoded.data(), data, length);
    // `written` excludes the NUL, so the string holds only the encoded characters.
    return std::u16string(encoded.begin(), encoded.begin() + written);
}

}  // namespace

std::u16string UserAgentText(std::u16string_view setting)
{
    // Settings are compared exactly, so "n" or "gb" is sent verbatim as agent text; only the
    // empty, "N" and "M" texts carry the program's own token.
    if (setting.empty() || setting == u"N")
        return OwnAgent(u"Mozilla/5.0 ");
    if (setting == u"M")
        return OwnAgent(std::u16string(kMobilePlatform) + u" ");
    if (setting == u"GB")
        return std::u16string(kGooglebotDesktop);
    if (setting == u"GBM")
        return std::u16string(kGooglebotSmartphone);
    return std::u16string(setting);
}

std::u16string NormaliseContentType(const std::optional<std::u16string>& header)
{
    if (!header)
        return u"undefined";
    // Collapsing "; " to ";" first and then expanding every ";" to "; " gives one spacing, e.g.
    // "Text/HTML;charset=UTF-8" and "text/html; charset=utf-8" both become "text/html;
    // charset=utf-8".
    std::u16string type = ReplaceAll(*header, u"; ", u";");
    type = ToLowerAscii(ReplaceAll(type, u";", u"; "));
    type = Trim(type);
    // A header of only spaces trims to empty and is reported like a missing one.
    return type.empty() ? u"undefined" : type;
}

std::u16string Md5Base64(std::u16string_view text)
{
    if (text.empty())
        return {};
    // The deleter frees the context on every return path below, including the early failures.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        return {};
    // UTF-16LE bytes in slices, so a large body is never copied whole.
    std::array<unsigned char, 64 * 1024> bytes;
    std::size_t done = 0;
    while (done < text.size()) {
        // At most 32768 units per slice fill the 64 KiB buffer; e.g. 100000 units go as 32768,
        // 32768, 32768 and 1696.
        const std::size_t count = std::min(text.size() - done, bytes.size() / 2);
        for (std::size_t i = 0; i < count; ++i) {
            const char16_t c = text[done + i];
            // Low byte first, so the digest is that of the UTF-16LE bytes whatever the machine's
            // byte order; surrogate halves are written as separate units.
            bytes[2 * i] = static_cast<unsigned char>(c & 0xFF);
            bytes[2 * i + 1] = static_cast<unsigned char>(c >> 8);
        }
        if (EVP_DigestUpdate(context.get(), bytes.data(), 2 * count) != 1)
            return {};
        done += count;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &digestLength) != 1)
        return {};
    // An MD5 digest is 16 bytes, which encode to 24 characters ending in "==".
    return Base64(digest.data(), static_cast<int>(digestLength));
}

}  // namespace corvane
