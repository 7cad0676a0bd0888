// Canonical form of absolute URIs and reference resolution after RFC 3986, the two URI operations
// that the link rules stand on. Pure functions; safe on any thread. Results are owned texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

// Longest canonical URI, in UTF-16 code units; anything longer canonicalises to an empty text.
inline constexpr std::size_t kMaxUriLength = 2083;
// Longest raw link text the link rules read; a longer one gives no link unread. Resolution only
// shortens a text by its dot segments, and no real link loses half of itself to them.
inline constexpr std::size_t kMaxRawLinkLength = 2 * kMaxUriLength;

// Canonical form of an absolute URI; empty when it has no scheme or the result is too long.
//
// - White space (tab, line feed, vertical tab, form feed, carriage return, space) is trimmed at both
//   ends. The text must then begin with a scheme: a letter, then letters, digits, "+", "-" or ".",
//   then ":".
// - The scheme is lower-cased. Nothing else changes case: hosts, paths and escapes stay as written,
//   so URIs that differ in host letter case stay different texts.
// - http and https only: a host with characters beyond ASCII, raw or percent-escaped, is written in
//   its IDNA ASCII form (IdnaHost.h), so "bücher.example", "B%C3%BCcher.example" and
//   "xn--bcher-kva.example" are one text; a host that is no valid international name is escaped.
// - http and https only: every "\" before the first "?" or "#" is read as "/" (as browsers do), and
//   a non-empty host with an empty path gets the path "/" ("http://host" -> "http://host/").
// - Dot segments are removed (RFC 3986 5.2.4) from a path that follows an authority or begins with
//   "/". Other paths (mailto:, javascript:, tel:, ...) are opaque and keep their dots. A path without
//   authority that would come out beginning with "//" is written "/.//..." so it is not re-read as
//   an authority.
// - Query and fragment are kept as written apart from escaping; "?" and "#" inside them stay.
// - Escaped, in every part after the scheme, as "%" and two upper-case hex digits per byte:
//     U+0000-U+0020 (control characters and space), U+007F, and  "  <  >  \  ^  `  {  |  }
//     every code point from U+0080 up, as the bytes of its UTF-8 form (an unpaired surrogate as
//     U+FFFD, %EF%BF%BD).
//   Nothing else is escaped and nothing is decoded: "%" stays "%" whether or not an escape follows,
//   and "[", "]", "'", "@", ":" and the other reserved characters stay raw.
// The same input always gives the same text, and a canonical URI canonicalises to itself.
std::u16string Canonicalize(std::u16string_view uri);

// `link` resolved against `pageUri` (RFC 3986 5.2.2, strict: a link with its own scheme is taken as
// it is, so "http:g" stays "http:g"), then canonicalised; empty when `pageUri` has no scheme while
// `link` needs a base, or when the result is too long. Both texts are trimmed first. A fragment of
// `pageUri` plays no part. For an http or https target, "\" in the link before "?" or "#" counts
// as "/" before resolution, so "..\a.html" climbs a folder.
std::u16string Resolve(std::u16string_view pageUri, std::u16string_view link);

}  // namespace corvane
