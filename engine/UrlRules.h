// Turning raw link texts into URIs and deciding what a URI is to the crawl: canonical form,
// reference resolution (RFC 3986 section 5), the link rules, cutting, classification and the
// scheme gate. Pure functions; safe on any thread.
#pragma once

#include "model/WebsiteSettings.h"
#include "model/WorkerSlot.h"

#include <string>
#include <string_view>

namespace corvane {

// Longest canonical URI, in UTF-16 code units; anything longer canonicalises to an empty text.
inline constexpr std::size_t kMaxUriLength = 2083;

// Canonical form of an absolute URI; empty when it cannot be canonicalised or is too long.
std::u16string Canonicalize(std::u16string_view uri);
// `link` resolved against `pageUri`, then canonicalised; empty on failure.
std::u16string Resolve(std::u16string_view pageUri, std::u16string_view link);

// The link that a raw attribute value found on page `pageUri` yields, or an empty text for none.
std::u16string LinkFromRawText(std::u16string_view raw, std::u16string_view pageUri, const WebsiteSettings& settings);
// LinkFromRawText, then appended to `links` unless empty or already there.
void AddRawLink(std::u16string_view raw, std::u16string_view pageUri, const WebsiteSettings& settings, LinkList& links);

struct CutLinkResult {
    std::u16string uri;
    std::u16string fragment;  // with its "#"; empty when the link has none (or only "#")
};
CutLinkResult CutLink(std::u16string_view link);

// True when `uri` (already cut) lies outside the website.
bool IsExternal(std::u16string_view uri, const WebsiteSettings& settings);

// Whether a record may be created for `uri`: http, https, mailto and ftp only.
bool PassesSchemeGate(std::u16string_view uri);

}  // namespace corvane
