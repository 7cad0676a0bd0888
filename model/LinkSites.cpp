/*
 * Packs link sites into one byte block of varints and UTF-8 text, unpacks them in order, and
 * converts a single site to and from the "LINE,COLUMN,TEXT" form with character references.
 */
#include "model/LinkSites.h"

#include "text/CharacterReferences.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

// Base-128 with the low seven bits first and the high bit set on every byte but the last; 300
// becomes 0xAC, 0x02.
void PutVarint(std::vector<std::uint8_t>& bytes, std::uint64_t value)
{
    while (value >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
}

std::uint64_t GetVarint(const std::vector<std::uint8_t>& bytes, std::size_t& at)
{
    std::uint64_t value = 0;
    // Stops at the block's end or after ten bytes, so a truncated varint yields the bits read so
    // far instead of reading past the block.
    for (int shift = 0; at < bytes.size() && shift < 64; shift += 7) {
        const std::uint8_t byte = bytes[at++];
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    return value;
}

}  // namespace

void LinkSites::Set(std::size_t index, std::uint32_t line, std::uint32_t column, std::u16string_view text)
{
    // An index that is already filled is left unchanged: entries are only ever appended.
    if (index < count_)
        return;
    for (; count_ < index; ++count_)
        bytes_.insert(bytes_.end(), {0, 0, 0});
    PutVarint(bytes_, line);
    PutVarint(bytes_, column);
    const std::string utf8 = ToUtf8(text);
    PutVarint(bytes_, utf8.size());
    bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
    ++count_;
}

std::vector<LinkSite> LinkSites::Entries() const
{
    std::vector<LinkSite> sites;
    sites.reserve(count_);
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count_; ++i) {
        LinkSite site;
        site.line = static_cast<std::uint32_t>(GetVarint(bytes_, at));
        site.column = static_cast<std::uint32_t>(GetVarint(bytes_, at));
        // The stored length is clamped to the bytes left, so a bad length cannot read past the
        // block.
        const std::size_t length = std::min<std::size_t>(GetVarint(bytes_, at), bytes_.size() - at);
        site.text = FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes_.data() + at), length));
        at += length;
        sites.push_back(std::move(site));
    }
    return sites;
}

void AppendSiteText(std::u16string& out, const LinkSite& site)
{
    out += ToText(site.line);
    out += u',';
    out += ToText(site.column);
    out += u',';
    // Commas in the text are left as they are, since ParseSiteText splits only at the first two
    // commas.
    for (const char16_t c : site.text) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else
            out += c;
    }
}

LinkSite ParseSiteText(std::u16string_view text)
{
    const std::size_t first = text.find(u',');
    const std::size_t second = first == std::u16string_view::npos ? first : text.find(u',', first + 1);
    if (second == std::u16string_view::npos)
        return {};
    const std::int64_t line = ParseInt64(text.substr(0, first));
    const std::int64_t column = ParseInt64(text.substr(first + 1, second - first - 1));
    // A line or column of zero or less, or beyond 32 bits, gives the empty site.
    if (line <= 0 || column <= 0 || line > UINT32_MAX || column > UINT32_MAX)
        return {};
    return {static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(column),
            DecodeCharacterReferences(text.substr(second + 1), ReferenceContext::Text)};
}

void LinkSites::Release()
{
    // Swapping with an empty vector gives the capacity back, which clear() would keep.
    std::vector<std::uint8_t>().swap(bytes_);
    count_ = 0;
}

}  // namespace corvane
