// Vectorised character searches for the extractors' hot loops, eight UTF-16 units at a time where
// SSE2 is available, with a plain loop for the rest. Pure functions; any thread.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

namespace char_scan_detail {

// Index of the first unit in [from, stop) that equals `target` (after setting bit 0x20 when
// `fold`), or `stop`.
template <bool fold>
std::size_t Find(const char16_t* data, std::size_t from, std::size_t stop, char16_t target)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(target));
    const __m128i bit = _mm_set1_epi16(fold ? 0x20 : 0);
    for (; from + 8 <= stop; from += 8) {
        const __m128i block = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)), bit);
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted));
        if (mask != 0)
            return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
#endif
    for (; from < stop; ++from) {
        if (static_cast<char16_t>(fold ? (data[from] | 0x20) : data[from]) == target)
            return from;
    }
    return stop;
}

}  // namespace char_scan_detail

// First index in [from, stop) holding `c`, or `stop`.
inline std::size_t FindUnit(const char16_t* data, std::size_t from, std::size_t stop, char16_t c)
{
    return char_scan_detail::Find<false>(data, from, stop, c);
}

// First index in [from, stop) whose unit with bit 0x20 set equals `folded` (so an ASCII letter in
// lower case finds both cases; other hits are candidates to verify), or `stop`.
inline std::size_t FindFoldedUnit(const char16_t* data, std::size_t from, std::size_t stop, char16_t folded)
{
    return char_scan_detail::Find<true>(data, from, stop, folded);
}

inline bool IsHighSurrogate(char16_t c)
{
    return (c & 0xFC00) == 0xD800;
}

namespace char_scan_detail {

// Whether the copy and count below go on over `c`.
template <bool stopAtHighSurrogate>
[[gnu::always_inline]] inline bool GoesOn(char16_t c)
{
    return c > u' ' && !(stopAtHighSurrogate && IsHighSurrogate(c));
}

#if defined(__SSE2__)
// A byte mask of the units of `block` that end a copy: a unit at most 0x20 saturates to zero.
template <bool stopAtHighSurrogate>
[[gnu::always_inline]] inline int StopMask(__m128i block)
{
    __m128i stops = _mm_cmpeq_epi16(_mm_subs_epu16(block, _mm_set1_epi16(0x20)), _mm_setzero_si128());
    if constexpr (stopAtHighSurrogate) {
        const __m128i high = _mm_and_si128(block, _mm_set1_epi16(static_cast<short>(0xFC00)));
        stops = _mm_or_si128(stops, _mm_cmpeq_epi16(high, _mm_set1_epi16(static_cast<short>(0xD800))));
    }
    return _mm_movemask_epi8(stops);
}
#endif

}  // namespace char_scan_detail

// Copies units above the space character from `in` to `out` and stops at the first unit that is a
// space or a control character (or, when asked, the first half of a surrogate pair), or at `end`;
// returns how many units it copied. `out` must have room for all units from `in` to `end`. Inlined into
// the normalisation's loop, as the call would cost more than a short word's copy.
template <bool stopAtHighSurrogate = false>
[[gnu::always_inline]] inline std::size_t CopyAboveSpace(const char16_t* in, const char16_t* end, char16_t* out)
{
    const char16_t* const start = in;
#if defined(__SSE2__)
    while (end - in >= 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        const int mask = char_scan_detail::StopMask<stopAtHighSurrogate>(block);
        if (mask != 0) {
            const std::size_t copied = static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
            return static_cast<std::size_t>(in - start) + copied;
        }
        in += 8;
        out += 8;
    }
#endif
    while (in < end && char_scan_detail::GoesOn<stopAtHighSurrogate>(*in))
        *out++ = *in++;
    return static_cast<std::size_t>(in - start);
}

// How many units from `in` on CopyAboveSpace would copy.
template <bool stopAtHighSurrogate = false>
[[gnu::always_inline]] inline std::size_t CountAboveSpace(const char16_t* in, const char16_t* end)
{
    const char16_t* const start = in;
#if defined(__SSE2__)
    for (; end - in >= 8; in += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const int mask = char_scan_detail::StopMask<stopAtHighSurrogate>(block);
        if (mask != 0)
            return static_cast<std::size_t>(in - start) +
                static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
#endif
    while (in < end && char_scan_detail::GoesOn<stopAtHighSurrogate>(*in))
        ++in;
    return static_cast<std::size_t>(in - start);
}

}  // namespace corvane
