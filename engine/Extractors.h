// Link and metadata extraction from page bodies by plain text search, with the quirks that define
// the program's results (prefix tag matching, first match of an attribute name anywhere in the tag).
// Where browsers read a page differently from the plain search in a way that changes a link (character
// references, quoted values with spaces, script content, a base element), the browsers' reading wins.
// Each function runs on a fetch worker's thread and stops early when `abort` becomes set.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Where a value is written in the body as received (before space normalisation and character-reference
// decoding): its offset in UTF-16 units and its 1-based line (ended by LF, CR LF or CR) and column (in
// characters, a surrogate pair counting as one); and the text a reader sees of the link, whitespace
// collapsed and cut at kMaxLinkTextLength characters: an a element's text, an image's alt text, else empty.
// `text` lives only for the call that hands it on.
struct LinkSource {
    std::size_t offset = 0;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::u16string_view text;
};
inline constexpr std::size_t kMaxLinkTextLength = 100;

// Receives the attribute values, character references decoded, in the order the extraction finds them,
// except those that cannot make a link: a value longer than kMaxRawLinkLength (UriCanonical.h) as written,
// and a value that repeats the one just handed because several tag starts share one attribute.
class RawLinkSink {
public:
    virtual void Add(std::u16string_view raw, const LinkSource& source) = 0;
    // The href of the page's first base element, before any value of the page's links is handed on;
    // relative values resolve against it. Sinks that do not resolve links ignore it.
    virtual void SetBase(std::u16string_view /*href*/) {}

protected:
    ~RawLinkSink() = default;
};

// Title, description and keywords are the text a reader sees (character references decoded); the
// other values are as written.
struct PageMetadata {
    std::u16string title;
    std::u16string charset;
    std::u16string description;
    std::u16string keywords;
    std::u16string robots;
    std::u16string metaRefresh;
};

// The nine tag scans of an HTML body; `canonical` is overwritten by each canonical link tag found.
// Attribute values have their character references decoded; tags inside script elements are not read.
void ExtractHtmlLinks(std::u16string_view body, RawLinkSink& sink, std::u16string& canonical,
                      const std::atomic<bool>& abort);
// The same on a body that is no longer needed: its working text is made in the body's own memory
// (the body is left changed), so a large body is never held twice.
void ExtractHtmlLinksInPlace(std::u16string& body, RawLinkSink& sink, std::u16string& canonical,
                             const std::atomic<bool>& abort);
// Head metadata and the url() references written in the head.
void ExtractMetadata(std::u16string_view body, RawLinkSink& sink, PageMetadata& metadata,
                     const std::atomic<bool>& abort);
// Every url() reference of a style sheet.
void ExtractCssLinks(std::u16string_view body, RawLinkSink& sink, const std::atomic<bool>& abort);
// The same in the body's own memory, which is left changed.
void ExtractCssLinksInPlace(std::u16string& body, RawLinkSink& sink, const std::atomic<bool>& abort);

}  // namespace corvane
