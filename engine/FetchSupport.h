// Small pieces of a fetch: the User-Agent texts, content-type normalisation, and the body digest.
// Pure functions; safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Web page of the product, named in the program's own user agents.
inline constexpr std::u16string_view kProductInfoUrl = u"https://vardel-corvane.example/about/crawler";

// What a desktop browser sends; the re-check of unverified links goes in this guise.
inline constexpr std::u16string_view kBrowserUserAgent =
    u"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Safari/537.36";

// The User-Agent text for a USERAGENT setting ("N" or empty, "M", "GB", "GBM", or any text sent as is).
std::u16string UserAgentText(std::u16string_view setting);

// Lower case, parameters separated by "; ", trimmed; "undefined" for a missing or blank header.
std::u16string NormaliseContentType(const std::optional<std::u16string>& header);

// MD5 of the text's UTF-16LE bytes, Base64 encoded (24 characters); empty for an empty text.
std::u16string Md5Base64(std::u16string_view text);

}  // namespace corvane
