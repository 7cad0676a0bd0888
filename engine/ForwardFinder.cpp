/*
 * Searches case-insensitively with a cached last hit and a high-water mark of text already proven
 * empty, so that forward-moving calls never rescan. Fold gives both sides the same treatment of
 * letters and, on request, quotes.
 */
#include "engine/ForwardFinder.h"

#include "engine/CharScan.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

// Applied to both text and needle, so with EitherQuote an apostrophe in either one compares equal
// to '"'.
char16_t Fold(char16_t c, QuoteMatch quotes)
{
    if (quotes == QuoteMatch::EitherQuote && c == u'\'')
        return u'"';
    return AsciiLower(c);
}

}  // namespace

ForwardFinder::ForwardFinder(std::u16string_view text, std::u16string_view needle, QuoteMatch quotes, Filter accept)
    : text_(text), needle_(needle), quotes_(quotes), accept_(accept), firstFolded_(char16_t(needle[0] | 0x20))
{
}

bool ForwardFinder::MatchesAt(std::size_t at) const
{
    for (std::size_t i = 0; i < needle_.size(); ++i) {
        if (Fold(text_[at + i], quotes_) != Fold(needle_[i], quotes_))
            return false;
    }
    return accept_ == nullptr || accept_(text_, at);
}

std::size_t ForwardFinder::Find(std::size_t from, std::size_t limit)
{
    // A cached hit at or after `from` is returned without scanning; one at or past `limit` gives
    // npos yet stays cached for a later, wider call.
    if (hit_ != npos && hit_ >= from)
        return hit_ < limit ? hit_ : npos;
    hit_ = npos;
    if (text_.size() < needle_.size())
        return npos;
    // The last start where the whole needle still fits in the text.
    const std::size_t stop = std::min(limit, text_.size() - needle_.size() + 1);
    // Setting bit 0x20 folds ASCII capitals; the rare false candidate fails the full comparison.
    for (std::size_t at = FindFoldedUnit(text_.data(), std::max(from, searchedUpTo_), stop, firstFolded_); at < stop;
         at = FindFoldedUnit(text_.data(), at + 1, stop, firstFolded_)) {
        if (MatchesAt(at)) {
            hit_ = at;
            searchedUpTo_ = at + 1;
            return at;
        }
    }
    // Ground searched without a hit is remembered, so a later call with a larger limit resumes
    // here.
    searchedUpTo_ = std::max(searchedUpTo_, stop);
    return npos;
}

}  // namespace corvane
