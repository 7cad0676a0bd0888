// Keyed hashing of texts for the hash indexes that hold what crawled sites send (URIs, titles): SipHash
// with a key drawn once per process from the system's random source, so that no site can choose texts
// that collide. Any thread may call these; the key never changes while the process runs, and a hash
// is meaningful only inside the process that made it (never store one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane {

struct SipKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

// SipHash-c-d of `size` bytes with a 64-bit result, as the reference implementation defines it.
template <int CompressionRounds, int FinalRounds>
std::uint64_t SipHash(const SipKey& key, const void* data, std::size_t size);

// SipHash-1-3 of the text's code units as little-endian bytes, under the process's key.
std::uint64_t KeyedTextHash(std::u16string_view text);

// For standard unordered containers keyed by texts.
struct KeyedTextHasher {
    std::size_t operator()(std::u16string_view text) const { return KeyedTextHash(text); }
};

}  // namespace corvane
