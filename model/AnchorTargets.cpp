#include "model/AnchorTargets.h"

#include "text/CharacterReferences.h"
#include "text/KeyedHash.h"
#include "text/PercentDecoding.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

// Whether the attribute name that ends at `end` is id or name in any letter case. As before, a
// name that merely ends so (data-id) counts too: taking a name too many never reports an anchor falsely.
bool NamesAnchor(std::u16string_view body, std::size_t end)
{
    const std::u16string_view before = body.substr(0, end);
    const auto endsWith = [before](std::u16string_view name) {
        return before.size() >= name.size() && EqualsNoCase(before.substr(before.size() - name.size()), name);
    };
    return endsWith(u"id") || endsWith(u"name");
}

// The next unit `quote` at or after `from`; `from` never goes back, so a search is never repeated.
class QuoteFinder {
public:
    QuoteFinder(std::u16string_view body, char16_t quote) : body_(body), quote_(quote) {}
    std::size_t Find(std::size_t from)
    {
        if (searched_ && from >= searchedFrom_ && from <= found_)
            return found_;
        searched_ = true;
        searchedFrom_ = from;
        found_ = body_.find(quote_, from);
        return found_;
    }

private:
    std::u16string_view body_;
    char16_t quote_;
    bool searched_ = false;
    std::size_t searchedFrom_ = 0;
    std::size_t found_ = npos;
};

}  // namespace

// One pass over the "=" signs of the body: each one that follows an id or name attribute (white space
// between allowed) gives the value after it. The search goes on behind an unquoted value, but inside a
// quoted one: text such as "script_id='" in a page's prose is no attribute, and its "value" must not
// hide the names written after it. A name too many never reports an anchor falsely.
AnchorTargets AnchorTargets::FromBody(std::u16string_view body)
{
    AnchorTargets targets;
    if (body.empty())
        return targets;
    targets.hasBody_ = true;
    QuoteFinder doubleQuotes(body, u'"');
    QuoteFinder singleQuotes(body, u'\'');
    for (std::size_t at = body.find(u'='); at != npos; at = body.find(u'=', at + 1)) {
        std::size_t nameEnd = at;
        while (nameEnd > 0 && IsSpace(body[nameEnd - 1]))
            --nameEnd;
        if (!NamesAnchor(body, nameEnd))
            continue;
        std::size_t begin = at + 1;
        while (begin < body.size() && IsSpace(body[begin]))
            ++begin;
        if (begin == body.size())
            break;
        std::size_t end = begin;
        if (IsQuote(body[begin])) {
            end = (body[begin] == u'"' ? doubleQuotes : singleQuotes).Find(begin + 1);
            if (end == npos)
                continue;  // not closed: no value
            ++begin;
        } else {
            while (end < body.size() && !IsSpace(body[end]) && body[end] != u'>')
                ++end;
            at = end - 1;  // so that a run like id=id=id=... is walked once
        }
        const std::u16string_view value = body.substr(begin, end - begin);
        if (value.empty())
            continue;
        targets.names_.push_back(value.find(u'&') == npos
                                     ? KeyedTextHash(value)
                                     : KeyedTextHash(DecodeCharacterReferences(value, ReferenceContext::Attribute)));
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

bool AnchorTargets::HasName(std::u16string_view name) const
{
    return std::binary_search(names_.begin(), names_.end(), KeyedTextHash(name));
}

bool AnchorTargets::Defines(std::u16string_view anchor) const
{
    if (!hasBody_ || anchor.empty())
        return false;
    const std::u16string_view trimmed = TrimView(anchor);
    if (trimmed.empty() || trimmed.front() != u'#')
        return false;
    const std::u16string_view name = trimmed.substr(1);
    if (name.empty())
        return false;
    if (tooManyNames_ || HasName(name))
        return true;
    // Decoded as browsers decode a fragment: invalid UTF-8 gives U+FFFD.
    const std::u16string decoded = name.find(u'%') == npos ? std::u16string(name) : FromUtf8(PercentDecodedBytes(name));
    if (decoded != name && HasName(decoded))
        return true;
    // A browser scrolls to the top of the page for #top when no element has that name.
    return EqualsNoCase(decoded, u"top");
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
