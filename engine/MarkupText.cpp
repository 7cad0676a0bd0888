#include "engine/MarkupText.h"

#include "engine/CharScan.h"
#include "engine/ForwardFinder.h"
#include "engine/UriCanonical.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

// Writes the normalised text of [in, end) from `begin` on and returns its end. In place, `begin` is
// `in` itself: the output never gets ahead of the input, and every unit is read before it is written
// over. The block copy stores whole blocks of eight units, also beyond the first space, so in place it
// runs only where that writes over units already read (output 8 or more behind) or over the same ones.
// With a map, line breaks, surrogate pairs and runs that shrank are noted on the way: only line breaks
// and runs leave the block copy anyway, and pairs are rare.
template <bool inPlace, bool mapped>
char16_t* Normalize(const char16_t* in, const char16_t* const end, char16_t* const begin, SpaceRules rules,
                    SourceMap* map)
{
    const char16_t* const source = in;
    char16_t* o = begin;
    while (in < end) {
        bool blockCopy = true;
        if constexpr (inPlace) {
            const std::ptrdiff_t behind = in - o;
            blockCopy = behind == 0 || behind >= 8;
        }
        std::size_t copied = 0;
        if (blockCopy) {
            copied = CopyAboveSpace<mapped>(in, end, o);
        } else {
            copied = CountAboveSpace<mapped>(in, end);
            std::copy(in, in + copied, o);
        }
        in += copied;
        o += copied;
        if (in == end)
            break;
        const char16_t c = *in;
        // A lone space between words stays as it is under every rule.
        if (c == u' ' && end - in > 1 && in[1] > u' ' && in[1] != u'=' && o > begin && o[-1] != u'=' && o[-1] != u'<') {
            *o++ = c;
            ++in;
            continue;
        }
        if (c != u' ' && c != u'\n' && c != u'\t' && (c != u'\r' || in + 1 == end || in[1] != u'\n')) {
            if constexpr (mapped) {
                if (c == u'\r')
                    map->LineStartsAt(static_cast<std::size_t>(in + 1 - source));
                else if (IsHighSurrogate(c) && in + 1 < end && (in[1] & 0xFC00) == 0xDC00)
                    map->PairAt(static_cast<std::size_t>(in - source));
            }
            *o++ = c;
            ++in;
            continue;
        }
        // A run of spaces, each of which may also be written as "\n", "\t" or "\r\n".
        const char16_t* const runStart = in;
        std::size_t length = 0;
        while (in < end) {
            if (*in == u' ' || *in == u'\t') {
                ++in;
            } else if (*in == u'\n') {
                ++in;
                if constexpr (mapped)
                    map->LineStartsAt(static_cast<std::size_t>(in - source));
            } else if (*in == u'\r' && in + 1 < end && in[1] == u'\n') {
                in += 2;
                if constexpr (mapped)
                    map->LineStartsAt(static_cast<std::size_t>(in - source));
            } else {
                break;
            }
            ++length;
        }
        const char16_t before = o > begin ? o[-1] : u'\0';
        const char16_t after = in < end ? *in : u'\0';
        const std::size_t kept = NormalizedRunLength(length, before, after, rules);
        o = std::fill_n(o, kept, u' ');
        if constexpr (mapped) {
            if (kept != static_cast<std::size_t>(in - runStart))
                map->Shifted(static_cast<std::size_t>(o - begin), static_cast<std::size_t>(in - source));
        }
    }
    return o;
}

template <bool inPlace>
char16_t* NormalizeMapped(const char16_t* in, const char16_t* end, char16_t* begin, SpaceRules rules, SourceMap* map)
{
    return map ? Normalize<inPlace, true>(in, end, begin, rules, map)
               : Normalize<inPlace, false>(in, end, begin, rules, nullptr);
}

}  // namespace

SourceMap::SourceMap(std::u16string_view body, std::size_t origin) : origin_(0)
{
    // The units before the text are counted as they are; one after them still tells a CR LF apart.
    for (std::size_t i = 0; i < origin; ++i) {
        const char16_t c = body[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == body.size() || body[i + 1] != u'\n')))
            LineStartsAt(i + 1);
        else if (IsHighSurrogate(c) && i + 1 < body.size() && (body[i + 1] & 0xFC00) == 0xDC00)
            PairAt(i);
    }
    origin_ = origin;
}

LinkSource SourceMap::Locate(std::size_t at) const
{
    std::size_t source = at;
    const auto shift = std::upper_bound(shifts_.begin(), shifts_.end(), at,
                                        [](std::size_t value, const auto& entry) { return value < entry.first; });
    if (shift != shifts_.begin())
        source = std::prev(shift)->second + (at - std::prev(shift)->first);
    source += origin_;
    const auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), source);
    const std::size_t lineStart = line == lineStarts_.begin() ? 0 : *std::prev(line);
    const auto pairsBefore = [this](std::size_t offset) {
        return static_cast<std::size_t>(std::lower_bound(pairs_.begin(), pairs_.end(), offset) - pairs_.begin());
    };
    LinkSource placed;
    placed.offset = source;
    placed.line = static_cast<std::uint32_t>(line - lineStarts_.begin() + 1);
    placed.column = static_cast<std::uint32_t>(source - lineStart - (pairsBefore(source) - pairsBefore(lineStart)) + 1);
    return placed;
}

std::u16string NormalizeSpaces(std::u16string_view text, SpaceRules rules, SourceMap* map)
{
    std::u16string out(text.size(), u'\0');
    char16_t* const end = NormalizeMapped<false>(text.data(), text.data() + text.size(), out.data(), rules, map);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

void NormalizeSpacesInPlace(std::u16string& text, SpaceRules rules, SourceMap* map)
{
    char16_t* const end = NormalizeMapped<true>(text.data(), text.data() + text.size(), text.data(), rules, map);
    text.resize(static_cast<std::size_t>(end - text.data()));
}

TextSpan TakeValue(std::u16string_view text, std::size_t from, std::size_t limit, bool parenEnds)
{
    std::size_t begin = from;
    while (begin < limit && IsSpace(text[begin]))
        ++begin;
    // An empty quoted value stands for the page itself; cut as a word, it would be the next attribute.
    if (begin + 1 < limit && IsQuote(text[begin]) && text[begin + 1] == text[begin])
        return {begin, begin};
    return CutValue(text, begin, limit, parenEnds);
}

TextSpan CutValue(std::u16string_view text, std::size_t from, std::size_t limit, bool parenEnds)
{
    std::size_t begin = from;
    while (begin < limit && (IsSpace(text[begin]) || IsQuote(text[begin]) || (parenEnds && text[begin] == u')')))
        ++begin;
    std::size_t end = begin;
    while (end < limit && text[end] != u' ' && !IsQuote(text[end]) && !(parenEnds && text[end] == u')'))
        ++end;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return {begin, end};
}

std::optional<TextSpan> QuotedValue(std::u16string_view text, std::size_t from, std::size_t limit)
{
    std::size_t open = from;
    while (open < limit && IsSpace(text[open]))
        ++open;
    if (open == limit || !IsQuote(text[open]))
        return std::nullopt;
    std::size_t begin = open + 1;
    std::size_t end = FindUnit(text.data(), begin, limit, text[open]);
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return TextSpan{begin, end};
}

bool ValueReader::EndsValue(char16_t c) const
{
    return c == u' ' || IsQuote(c) || (parenEnds_ && c == u')');
}

TextSpan ValueReader::Take(std::size_t from, std::size_t limit)
{
    std::size_t begin = from;
    while (begin < limit && IsSpace(text_[begin]))
        ++begin;
    if (begin + 1 < limit && IsQuote(text_[begin]) && text_[begin + 1] == text_[begin])
        return {begin, begin};
    while (begin < limit && (IsSpace(text_[begin]) || IsQuote(text_[begin]) || (parenEnds_ && text_[begin] == u')')))
        ++begin;
    if (stop_ == std::u16string_view::npos || begin < stopFrom_ || begin > stop_) {
        stopFrom_ = begin;
        stop_ = begin;
        while (stop_ < text_.size() && !EndsValue(text_[stop_]))
            ++stop_;
    }
    const std::size_t end = std::min(stop_, limit);
    // What lies before `end` back to `begin` ends no value, so only white space other than " " is trimmed,
    // and that run never reaches back past the end of another value.
    if (end != trimmedFor_) {
        trimmedFor_ = end;
        trimmed_ = end;
        while (trimmed_ > 0 && IsSpace(text_[trimmed_ - 1]) && !EndsValue(text_[trimmed_ - 1]))
            --trimmed_;
    }
    return {begin, std::max(begin, trimmed_)};
}

bool OpensElement(std::u16string_view text, std::size_t start, std::u16string_view name)
{
    const std::size_t after = start + 1 + name.size();
    if (after >= text.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (AsciiLower(text[start + 1 + i]) != name[i])
            return false;
    }
    const char16_t next = text[after];
    return IsSpace(next) || next == u'/' || next == u'>';
}

void EmitUrlReferences(std::u16string_view text, const SourceMap& map, RawLinkSink& sink,
                       const std::atomic<bool>& abort)
{
    ForwardFinder url(text, u"url(");
    ForwardFinder close(text, u")");
    ValueReader values(text, true);
    for (std::size_t at = url.Find(0); at != ForwardFinder::npos; at = url.Find(at + 4)) {
        if (abort.load(std::memory_order_relaxed))
            return;
        const std::size_t end = close.Find(at);
        if (end == ForwardFinder::npos)
            return;  // no later reference is closed either
        const TextSpan value = values.Take(at + 4, end);
        if (value.end - value.begin <= kMaxRawLinkLength)
            sink.Add(text.substr(value.begin, value.end - value.begin), map.Locate(value.begin));
    }
}

// White space, surrogates and the end of the text.
bool LinkTextBuilder::AddSpecial(char16_t c)
{
    if (characters_ == kMaxLinkTextLength)
        return false;
    if (IsSpace(c)) {
        space_ = !text_.empty();
        return true;
    }
    // The second half of a surrogate pair belongs to the character before it.
    if ((c & 0xFC00) == 0xDC00 && !text_.empty() && IsHighSurrogate(text_.back()) && !space_) {
        text_ += c;
        return true;
    }
    if (space_) {
        // A space as the last character that fits would be cut off again.
        if (characters_ + 1 == kMaxLinkTextLength) {
            characters_ = kMaxLinkTextLength;
            return false;
        }
        text_ += u' ';
        space_ = false;
        ++characters_;
    }
    text_ += c;
    ++characters_;
    return true;
}

std::u16string ReadableLinkText(std::u16string_view written, ReferenceContext context)
{
    LinkTextBuilder builder;
    std::u16string decoded;
    if (written.find(u'&') != std::u16string_view::npos) {
        decoded = DecodeCharacterReferences(written, context);
        written = decoded;
    }
    for (const char16_t c : written) {
        if (!builder.Add(c))
            break;
    }
    return builder.Take();
}

}  // namespace corvane
