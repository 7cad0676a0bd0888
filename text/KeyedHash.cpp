/*
 * Computes SipHash over raw bytes and the process-keyed text hash built on it. SipHash seeds four
 * state words from the key and absorbs the input eight bytes at a time. It then absorbs a final
 * word holding the leftover bytes and the length, runs the final rounds and folds the state to 64
 * bits. KeyedTextHash draws its key on first use and hashes UTF-16 code units as bytes, which the
 * little-endian check requires.
 */
#include "text/KeyedHash.h"

#include <bit>
#include <cstring>
#include <random>

namespace corvane {

static_assert(std::endian::native == std::endian::little, "SipHash reads its words little-endian");

namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void Round()
    {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    template <int Rounds>
    void Absorb(std::uint64_t word)
    {
        v3 ^= word;
        for (int i = 0; i < Rounds; ++i)
            Round();
        v0 ^= word;
    }
};

SipKey RandomKey()
{
    std::random_device source;  // the kernel's random source on Linux
    // Each 64-bit key half comes from two draws, the first shifted into the high 32 bits.
    const auto word = [&source] { return (std::uint64_t{source()} << 32) | source(); };
    return SipKey{word(), word()};
}

}  // namespace

template <int CompressionRounds, int FinalRounds>
std::uint64_t SipHash(const SipKey& key, const void* data, std::size_t size)
{
    SipState s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL, key.k0 ^ 0x6c7967656e657261ULL,
               key.k1 ^ 0x7465646279746573ULL};
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::size_t whole = size & ~std::size_t{7};
    for (std::size_t at = 0; at < whole; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        s.Absorb<CompressionRounds>(word);
    }
    // The top byte holds size modulo 256. For 13 bytes, one whole word is absorbed, bytes 8 to 12
    // fill the low five bytes, and 13 goes in the top byte.
    std::uint64_t last = std::uint64_t{size & 0xff} << 56;
    for (std::size_t at = whole; at < size; ++at)
        last |= std::uint64_t{bytes[at]} << (8 * (at - whole));
    s.Absorb<CompressionRounds>(last);
    s.v2 ^= 0xff;
    for (int i = 0; i < FinalRounds; ++i)
        s.Round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

template std::uint64_t SipHash<1, 3>(const SipKey&, const void*, std::size_t);
template std::uint64_t SipHash<2, 4>(const SipKey&, const void*, std::size_t);

std::uint64_t KeyedTextHash(std::u16string_view text)
{
    // A function-local static is initialized exactly once, even when threads race on the first
    // call, so every caller shares one key.
    static const SipKey key = RandomKey();
    return SipHash<1, 3>(key, text.data(), text.size() * sizeof(char16_t));
}

}  // namespace corvane
