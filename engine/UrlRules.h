// Turning raw link texts into URIs and deciding what a URI is to the crawl: the link rules, cutting,
// classification and the scheme gate, on top of the canonical form and reference resolution of
// engine/UriCanonical.h. Pure functions; safe on any thread.
#pragma once

#include "engine/UriCanonical.h"
#include "model/WebsiteSettings.h"
#include "model/WorkerSlot.h"

#include <string>
#include <string_view>

namespace corvane {

// The link that a raw attribute value found on page `pageUri` yields, or an empty text for none.
// After trimming, in this order: empty or "data:..." gives none; a text containing a BLACKLIST entry
// (case-sensitive, so an empty entry drops everything) gives none; "mailto:" and "ftp://" (any case)
// give the lower-case prefix plus the rest as written, none when the rest is empty; "http://" and
// "https://" (any case) give the canonical form; anything else is resolved against `pageUri`, so
// "javascript:" and "tel:" links come back as themselves for the scheme gate to drop.
std::u16string LinkFromRawText(std::u16string_view raw, std::u16string_view pageUri, const WebsiteSettings& settings);
// `link` resolved against `pageUri`, canonical; on a page read from a folder without a deployed address
// (a file: page of a file: website), a link that begins with one "/" means the folder's root, never the
// file system's.
std::u16string ResolveOnSite(std::u16string_view pageUri, std::u16string_view link, const WebsiteSettings& settings);
// LinkFromRawText, then appended to `links` unless empty or already there.
void AddRawLink(std::u16string_view raw, std::u16string_view pageUri, const WebsiteSettings& settings, LinkList& links,
                LinkSite site = {});

// The text to look a link up by: trimmed, without its fragment, without one trailing "?".
// Both parts view the text passed in; they live as long as it does.
struct CutLinkResult {
    std::u16string_view uri;
    std::u16string_view fragment;  // with its "#"; empty when the link has none (or only "#")
};
CutLinkResult CutLink(std::u16string_view link);

// True when `uri` (already cut) lies outside the website: mailto: and ftp:// always; otherwise
// EXCLUDES (substring of `uri`) wins, then the start URI as a plain text prefix (with "http://" and
// then "https://" removed from both when HTTPANDS is set), then INCLUDES (substring of `uri`).
bool IsExternal(std::u16string_view uri, const WebsiteSettings& settings);

// Whether a record may be created for `uri`: http, https, mailto and ftp only.
bool PassesSchemeGate(std::u16string_view uri);
// Whether `uri` is a file: URI: a page read from a folder, or a link of one that leaves the folder.
bool IsFileUri(std::u16string_view uri);

}  // namespace corvane
