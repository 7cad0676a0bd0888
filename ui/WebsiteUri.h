// The URI a user types for a website, made into a start URI: cleaned as the website dialog does and
// then canonicalised. Pure functions; safe on any thread.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Trimmed; ">", "<" and double quotes percent-escaped; "http://" put in front unless the text begins
// with "http://" or "https://" (any letter case).
std::u16string CleanWebsiteUri(std::u16string_view entered);

// The canonical form of the cleaned URI: what a website's URI setting holds.
std::u16string StartUriFromEntry(std::u16string_view entered);

}  // namespace corvane
