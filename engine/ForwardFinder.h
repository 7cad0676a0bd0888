// A case-insensitive substring search for scans whose start positions never go back, so that over a
// whole scan each character is compared at most once per needle whatever the markup looks like.
// One object per scan of one text; not shared between threads.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvane {

enum class QuoteMatch {
    Exact,        // a quote in the needle matches only itself
    EitherQuote,  // a '"' in the needle matches '"' and '\''
};

class ForwardFinder {
public:
    static constexpr std::size_t npos = std::u16string_view::npos;
    // Occurrences for which this returns false are passed over.
    using Filter = bool (*)(std::u16string_view text, std::size_t at);

    // `needle` is ASCII and must not start with a quote; its letters match either case. The text and
    // the needle must outlive the finder.
    ForwardFinder(std::u16string_view text, std::u16string_view needle, QuoteMatch quotes = QuoteMatch::Exact,
                  Filter accept = nullptr);

    // First occurrence that starts in [from, limit); npos when there is none. `from` must not be
    // smaller than in the previous call.
    std::size_t Find(std::size_t from, std::size_t limit = npos);

private:
    bool MatchesAt(std::size_t at) const;

    std::u16string_view text_;
    std::u16string_view needle_;
    QuoteMatch quotes_;
    Filter accept_;
    char16_t firstFolded_;
    // The first occurrence at or after the previous `from`, once seen.
    std::size_t hit_ = npos;
    // No occurrence other than hit_ starts between the previous `from` and this position.
    std::size_t searchedUpTo_ = 0;
};

}  // namespace corvane
