#include "model/AnchorTargets.h"

#include "text/Utf16Text.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

constexpr std::array<std::u16string_view, 6> kAttributeForms = {u"id=\"", u"ID=\"", u"Id=\"",
                                                                 u"name=\"", u"NAME=\"", u"Name=\""};

}  // namespace

std::u16string NormaliseBodyForAnchors(std::u16string_view body)
{
    std::u16string text = ReplaceAll(body, u"\r\n", u" ");
    ReplaceAllInPlace(text, u"\n", u" ");
    ReplaceAllInPlace(text, u"\t", u" ");
    ReplaceAllInPlace(text, u"     ", u" ");
    ReplaceAllInPlace(text, u"    ", u" ");
    ReplaceAllInPlace(text, u"   ", u" ");
    ReplaceAllInPlace(text, u"  ", u" ");
    ReplaceAllInPlace(text, u"  ", u" ");
    ReplaceAllInPlace(text, u"  ", u" ");
    ReplaceAllInPlace(text, u" =", u"=");
    ReplaceAllInPlace(text, u"= ", u"=");
    ReplaceAllInPlace(text, u"'", u"\"");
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
    for (std::u16string_view form : kAttributeForms) {
        for (std::size_t at = view.find(form); at != std::u16string_view::npos; at = view.find(form, at + 1)) {
            const std::size_t start = at + form.size();
            const std::size_t close = view.find(u'"', start);
            if (close == std::u16string_view::npos)
                break;  // no closing quote anywhere after: no later occurrence can close either
            targets.values_.emplace_back(view.substr(start, close - start));
        }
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
