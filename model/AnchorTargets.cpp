#include "model/AnchorTargets.h"

#include "text/Utf16Text.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

constexpr std::array<std::u16string_view, 6> kAttributeForms = {u"id=\"", u"ID=\"", u"Id=\"",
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
bool IsBodySpace(char16_t c) { return c == u' ' || c == u'\n' || c == u'\t'; }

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

AnchorTargets AnchorTargets::FromBody(std::u16string_view body)
{
    AnchorTargets targets;
    if (body.empty())
        return targets;
    targets.hasBody_ = true;
    const std::u16string text = NormaliseBodyForAnchors(body);
    const std::u16string_view view = text;
    // Every occurrence of one of the attribute forms ends in '="'; find those and look back for the name.
    for (std::size_t at = 0; at + 1 < view.size(); ++at) {
        if (view[at] != u'=' || view[at + 1] != u'"')
            continue;
        const std::u16string_view before = view.substr(0, at + 2);
        const bool isForm = std::any_of(kAttributeForms.begin(), kAttributeForms.end(),
                                        [&](std::u16string_view form) { return before.ends_with(form); });
        if (!isForm)
            continue;
        const std::size_t start = at + 2;
        const std::size_t close = view.find(u'"', start);
        if (close == std::u16string_view::npos)
            break;  // no closing quote anywhere after: no later occurrence can close either
        targets.values_.emplace_back(view.substr(start, close - start));
    }
    std::sort(targets.values_.begin(), targets.values_.end());
    targets.values_.erase(std::unique(targets.values_.begin(), targets.values_.end()), targets.values_.end());
    targets.values_.shrink_to_fit();
    return targets;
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
    return std::binary_search(values_.begin(), values_.end(), name,
                              [](std::u16string_view a, std::u16string_view b) { return a < b; });
}

void AnchorTargets::Clear()
{
    hasBody_ = false;
    values_.clear();
    values_.shrink_to_fit();
}

std::size_t AnchorTargets::MemoryBytes() const
{
    std::size_t bytes = values_.capacity() * sizeof(std::u16string);
    for (const std::u16string& value : values_)
        bytes += value.capacity() > 7 ? (value.capacity() + 1) * sizeof(char16_t) : 0;
    return bytes;
}

}  // namespace corvane
