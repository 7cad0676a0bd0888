/*
 * Writes values as "<TAG>value</TAG>" and lists as a NUM count followed by ID0, ID1, ... entries,
 * and reads them back. Every reader goes through Between, which finds the first opening tag and
 * the first closing tag after it. Text reads ignore ASCII case; number reads do not. ReadList
 * locates all list entries in one scan and then reads each one from its own opening tag.
 */
#include "text/TaggedValues.h"

#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

std::u16string OpenTag(std::u16string_view tag)
{
    std::u16string out;
    out.reserve(tag.size() + 2);
    out += u'<';
    out += tag;
    out += u'>';
    return out;
}

std::u16string CloseTag(std::u16string_view tag)
{
    std::u16string out;
    out.reserve(tag.size() + 3);
    out += u"</";
    out += tag;
    out += u'>';
    return out;
}

// Returns an empty view when either tag is missing. The result is trimmed and points into text, so
// it is valid only as long as text is.
std::u16string_view Between(std::u16string_view text, std::u16string_view tag, bool ignoreCase)
{
    const std::u16string open = OpenTag(tag);
    const std::u16string close = CloseTag(tag);
    const std::size_t start = ignoreCase ? FindNoCase(text, open) : text.find(open);
    if (start == std::u16string_view::npos)
        return {};
    // The closing tag is searched from where the opening tag starts, so "<a></a>" and "<a>" + "</a>" agree.
    const std::size_t end = ignoreCase ? FindNoCase(text, close, start) : text.find(close, start);
    if (end == std::u16string_view::npos || end < start + open.size())
        return {};
    return TrimView(text.substr(start + open.size(), end - start - open.size()));
}

std::u16string EntryTag(std::size_t index)
{
    // EntryTag(12) gives "ID12", the tag of the thirteenth list entry.
    return u"ID" + ToText(static_cast<std::int64_t>(index));
}

}  // namespace

std::u16string TagText(std::u16string_view tag, std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size() + 2 * tag.size() + 5);
    out += OpenTag(tag);
    out += text;
    out += CloseTag(tag);
    return out;
}

std::u16string TagInt(std::u16string_view tag, std::int32_t value)
{
    return TagText(tag, ToText(value));
}

std::u16string TagInt64(std::u16string_view tag, std::int64_t value)
{
    return TagText(tag, ToText(value));
}

std::u16string TagIntList(std::u16string_view listTag, const std::vector<std::uint32_t>& entries)
{
    // NUM comes first, then one IDk per entry, in vector order.
    std::u16string inner = TagInt(u"NUM", static_cast<std::int32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        inner += TagInt(EntryTag(i), static_cast<std::int32_t>(entries[i]));
    return TagText(listTag, inner);
}

std::u16string TagTextList(std::u16string_view listTag, const std::vector<std::u16string>& entries)
{
    // Numbering uses written, not the vector index, so {"a", "", "b"} gives NUM 2, ID0 a and ID1
    // b, with no gap.
    std::size_t written = 0;
    std::u16string items;
    for (const std::u16string& entry : entries) {
        if (entry.empty())
            continue;
        items += TagText(EntryTag(written), entry);
        ++written;
    }
    return TagText(listTag, TagInt(u"NUM", static_cast<std::int32_t>(written)) + items);
}

std::u16string_view ReadTextView(std::u16string_view text, std::u16string_view tag)
{
    return Between(text, tag, true);
}

std::u16string ReadText(std::u16string_view text, std::u16string_view tag)
{
    return std::u16string(Between(text, tag, true));
}

std::int32_t ReadInt(std::u16string_view text, std::u16string_view tag)
{
    return ParseInt32(Between(text, tag, false));
}

std::int64_t ReadInt64(std::u16string_view text, std::u16string_view tag)
{
    return ParseInt64(Between(text, tag, false));
}

namespace {

// Lists are read in one pass: the first "<IDk>" of every k is located by a single scan instead of one
// scan per entry, which keeps long lists linear. The result equals reading each entry on its own.
template <typename Entry, typename ReadEntry>
std::size_t ReadList(std::u16string_view text, std::u16string_view listTag, std::vector<Entry>& entries,
                     bool ignoreCase, ReadEntry readEntry)
{
    entries.clear();
    const std::u16string_view inner = Between(text, listTag, true);
    // ReadInt matches NUM by exact case, even for text lists. A missing or non-positive NUM gives
    // an empty list.
    const std::int32_t declared = ReadInt(inner, u"NUM");
    if (declared <= 0)
        return 0;
    // A count beyond the length of the list text cannot be honest; it would only cost memory.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(declared), inner.size());
    // opening[k] holds the offset of the first "<IDk>" in inner, or npos while none has been seen.
    std::vector<std::size_t> opening(count, std::u16string_view::npos);
    for (std::size_t pos = inner.find(u'<'); pos != std::u16string_view::npos; pos = inner.find(u'<', pos + 1)) {
        // Fewer than four characters left cannot hold "<", two letters and a digit, so no later
        // tag can match either.
        if (pos + 4 > inner.size())
            break;
        const char16_t i = inner[pos + 1];
        const char16_t d = inner[pos + 2];
        const bool isId = ignoreCase ? (AsciiLower(i) == u'i' && AsciiLower(d) == u'd') : (i == u'I' && d == u'D');
        if (!isId)
            continue;
        std::size_t k = pos + 3;
        std::size_t index = 0;
        const std::size_t digitsStart = k;
        while (k < inner.size() && inner[k] >= u'0' && inner[k] <= u'9' && k - digitsStart < 10)
            index = index * 10 + (inner[k++] - u'0');
        const std::size_t digits = k - digitsStart;
        // Only canonical tags count: "<ID07>" and "<ID7 x>" are skipped, so each index matches the
        // one form that EntryTag writes.
        if (digits == 0 || k >= inner.size() || inner[k] != u'>' || (digits > 1 && inner[digitsStart] == u'0'))
            continue;
        // Indices at or beyond count are ignored, and a repeated tag keeps its first position, as
        // a separate read of that entry would find.
        if (index < count && opening[index] == std::u16string_view::npos)
            opening[index] = pos;
    }
    entries.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t at = opening[index];
        // Each entry is read from its own opening tag onward. An index that was never found reads
        // from an empty view, which yields 0 or an empty text.
        entries.push_back(
            readEntry(at == std::u16string_view::npos ? std::u16string_view{} : inner.substr(at), EntryTag(index)));
    }
    return entries.size();
}

}  // namespace

std::size_t ReadIntList(std::u16string_view text, std::u16string_view listTag, std::vector<std::uint32_t>& entries)
{
    // Integer lists match ID tags exactly, and each parsed int32 is converted to uint32.
    return ReadList(text, listTag, entries, false, [](std::u16string_view from, std::u16string_view tag) {
        return static_cast<std::uint32_t>(ReadInt(from, tag));
    });
}

std::size_t ReadTextList(std::u16string_view text, std::u16string_view listTag, std::vector<std::u16string>& entries)
{
    // Text lists match ID tags without regard to case, in line with ReadText.
    return ReadList(text, listTag, entries, true,
                    [](std::u16string_view from, std::u16string_view tag) { return ReadText(from, tag); });
}

}  // namespace corvane
