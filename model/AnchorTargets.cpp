#include "model/AnchorTargets.h"

#include "text/KeyedHash.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

constexpr std::array<std::u16string_view, 6> kAttributeForms = {u"id=\"",   u"ID=\"",   u"Id=\"",
                                                                u"name=\"", u"NAME=\"", u"Name=\""};

}  // namespace

namespace {

// Length of a run of n spaces after the passes that replace five, four, three and then (three
// times) two spaces by one, each left to right: every pass turns m spaces into m / p + m % p.
std::size_t CollapsedRunLength(std::size_t n)
{
    for (std::size_t pattern : {5, 4, 3, 2, 2, 2})
        n = n / pattern + n % pattern;
    return n;
}

// A space in the body once line breaks and tabs count as spaces (a CR counts only before an LF).
bool IsBodySpace(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\t';
}

}  // namespace

// The same result as replacing, each over the whole text and left to right: CR LF, LF and tab by a
// space; five, four, three spaces and then two spaces (three times) by one; " =" and "= " by "=";
// apostrophes by double quotes. Done in one pass, run by run: a run of n spaces first shrinks to
// CollapsedRunLength(n); the " =" pass then takes one space from a run that an "=" follows, and the
// "= " pass one more from what is left of a run that an "=" precedes.
std::u16string NormaliseBodyForAnchors(std::u16string_view body)
{
    // The result is never longer than the body; the buffer starts as spaces, so a run is a jump.
    std::u16string text(body.size(), u' ');
    char16_t* const begin = text.data();
    char16_t* out = begin;
    const std::size_t size = body.size();
    std::size_t i = 0;
    while (i < size) {
        const char16_t c = body[i];
        const bool crlf = c == u'\r' && i + 1 < size && body[i + 1] == u'\n';
        if (!crlf && !IsBodySpace(c)) {
            *out++ = c == u'\'' ? u'"' : c;
            ++i;
            continue;
        }
        std::size_t run = 0;
        while (i < size) {
            if (IsBodySpace(body[i])) {
                ++i;
            } else if (body[i] == u'\r' && i + 1 < size && body[i + 1] == u'\n') {
                i += 2;
            } else {
                break;
            }
            ++run;
        }
        std::size_t length = CollapsedRunLength(run);
        if (length > 0 && i < size && body[i] == u'=')
            --length;
        if (length > 0 && out != begin && out[-1] == u'=')
            --length;
        out += length;
    }
    text.resize(static_cast<std::size_t>(out - begin));
    return text;
}

bool AnchorPresent(std::u16string_view normalisedBody, std::u16string_view anchor)
{
    if (normalisedBody.empty() || anchor.empty())
        return false;
    const std::u16string_view trimmed = TrimView(anchor);
    if (trimmed.empty() || trimmed.front() != u'#')
        return false;
    const std::u16string_view name = trimmed.substr(1);
    if (name.empty())
        return false;
    for (std::u16string_view form : kAttributeForms) {
        std::u16string needle(form);
        needle += name;
        needle += u'"';
        if (normalisedBody.find(needle) != std::u16string_view::npos)
            return true;
    }
    return false;
}

namespace {

// Whitespace units of the body (CR LF counts as one) that end just before `end`; moves `end` back over them.
std::size_t SpacesBefore(std::u16string_view body, std::size_t& end)
{
    std::size_t units = 0;
    while (end > 0) {
        if (body[end - 1] == u'\n' && end >= 2 && body[end - 2] == u'\r') {
            end -= 2;
        } else if (IsBodySpace(body[end - 1])) {
            --end;
        } else {
            break;
        }
        ++units;
    }
    return units;
}

// Whitespace units that start at `start`; moves `start` past them.
std::size_t SpacesAfter(std::u16string_view body, std::size_t& start)
{
    std::size_t units = 0;
    while (start < body.size()) {
        if (body[start] == u'\r' && start + 1 < body.size() && body[start + 1] == u'\n') {
            start += 2;
        } else if (IsBodySpace(body[start])) {
            ++start;
        } else {
            break;
        }
        ++units;
    }
    return units;
}

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

}  // namespace

// The normalised body holds `id="` (or another form) exactly where the raw body has the name, a run
// of spaces that normalises away before the "=", the "=", such a run after it, and a quote: a run
// before "=" keeps CollapsedRunLength(n) - 1 spaces, one after it as many. The value is the text up
// to the next quote, normalised on its own (its ends touch quotes, never an "="). So only the "="
// signs of the raw body are looked at, and the body is never normalised as a whole.
AnchorTargets AnchorTargets::FromBody(std::u16string_view body)
{
    AnchorTargets targets;
    if (body.empty())
        return targets;
    targets.hasBody_ = true;
    for (std::size_t at = body.find(u'='); at != std::u16string_view::npos; at = body.find(u'=', at + 1)) {
        std::size_t valueStart = at + 1;
        if (CollapsedRunLength(SpacesAfter(body, valueStart)) > 1 || valueStart >= body.size() ||
            !IsQuote(body[valueStart]))
            continue;
        std::size_t nameEnd = at;
        if (CollapsedRunLength(SpacesBefore(body, nameEnd)) > 1)
            continue;
        const std::u16string_view beforeName = body.substr(0, nameEnd);
        const bool isForm = std::any_of(kAttributeForms.begin(), kAttributeForms.end(), [&](std::u16string_view form) {
            return beforeName.ends_with(form.substr(0, form.size() - 2));  // the name without `="`
        });
        if (!isForm)
            continue;
        ++valueStart;
        std::size_t close = valueStart;
        while (close < body.size() && !IsQuote(body[close]))
            ++close;
        if (close == body.size())
            break;  // no closing quote anywhere after: no later occurrence can close either
        targets.names_.push_back(KeyedTextHash(NormaliseBodyForAnchors(body.substr(valueStart, close - valueStart))));
        if (targets.names_.size() == 2 * kMaxNames && !targets.KeepDistinctNames())
            return targets;
    }
    targets.KeepDistinctNames();
    targets.names_.shrink_to_fit();
    return targets;
}

bool AnchorTargets::KeepDistinctNames()
{
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
    if (names_.size() <= kMaxNames)
        return true;
    tooManyNames_ = true;
    names_ = {};
    return false;
}

bool AnchorTargets::Defines(std::u16string_view anchor) const
{
    if (!hasBody_ || anchor.empty())
        return false;
    const std::u16string_view trimmed = TrimView(anchor);
    if (trimmed.empty() || trimmed.front() != u'#')
        return false;
    const std::u16string_view name = trimmed.substr(1);
    if (name.empty() || name.find(u'"') != std::u16string_view::npos)
        return false;
    return tooManyNames_ || std::binary_search(names_.begin(), names_.end(), KeyedTextHash(name));
}

void AnchorTargets::Clear()
{
    hasBody_ = false;
    tooManyNames_ = false;
    names_ = {};
}

std::size_t AnchorTargets::MemoryBytes() const
{
    return names_.capacity() * sizeof(std::uint64_t);
}

}  // namespace corvane
