// Where links are written in the pages that hold them: per link its line, column and text, kept for
// the links whose target can still fail, so that a report can say where to fix each failing link.
// LinkSites packs a list of them into one byte block (a few bytes each), as the crawl may hold millions
// while it waits for the targets' answers. Plain data; owned by one record, used by its owner's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Line and column are 1-based; 0 when the link has no place in a page (a redirect's Location).
struct LinkSite {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::u16string text;

    bool operator==(const LinkSite&) const = default;
};

class LinkSites {
public:
    // Appends `site` as entry `index`, with empty entries before it where earlier ones were never given.
    void Set(std::size_t index, std::uint32_t line, std::uint32_t column, std::u16string_view text);
    void Add(std::uint32_t line, std::uint32_t column, std::u16string_view text) { Set(count_, line, column, text); }
    void Add(const LinkSite& site) { Add(site.line, site.column, site.text); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Every entry, in order.
    std::vector<LinkSite> Entries() const;
    // Empties the list and gives its memory back.
    void Release();
    bool operator==(const LinkSites&) const = default;

private:
    std::vector<std::uint8_t> bytes_;  // per entry: line, column, text length in UTF-8 bytes as varints; the text
    std::uint32_t count_ = 0;
};

// A site as one line of text, "LINE,COLUMN,TEXT", with "&", "<" and ">" of the text written as
// character references so that it can stand in a tagged value; and back (0, 0 and empty for a text
// that is no site).
void AppendSiteText(std::u16string& out, const LinkSite& site);
LinkSite ParseSiteText(std::u16string_view text);

}  // namespace corvane
