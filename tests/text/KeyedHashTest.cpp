/*
 * Checks SipHash at two round counts against fixed vectors. It also checks that KeyedTextHash
 * depends only on the text's contents, changes when one character changes, and does not match an
 * unkeyed computation.
 */
#include "text/KeyedHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

// The reference vectors: key 00 01 .. 0f, message 00 01 .. (length - 1).
TEST(KeyedHash, SipHash24MatchesTheReferenceVectors)
{
    // The two halves are read little-endian, so the first word holds key bytes 00 to 07 and the
    // second holds bytes 08 to 0f.
    const SipKey key{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
    std::vector<unsigned char> message(64);
    for (std::size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<unsigned char>(i);
    const struct {
        std::size_t length;
        std::uint64_t hash;
    } cases[] = {
        {0, 0x726fdb47dd0e0e31ULL},  {1, 0x74f839c593dc67fdULL},  {7, 0xab0200f58b01d137ULL},
        {8, 0x93f5f5799a932462ULL},  {15, 0xa129ca6149be45e5ULL}, {16, 0x3f2acc7f57c29bdbULL},
        {63, 0x958a324ceb064572ULL},
    };
    // Lengths 0, 1, 7, 8, 15, 16 and 63 fall on both sides of the 8-byte block size, which tests
    // both whole blocks and the leftover tail.
    for (const auto& c : cases)
        EXPECT_EQ((SipHash<2, 4>(key, message.data(), c.length)), c.hash) << "length " << c.length;
}

TEST(KeyedHash, SipHash13MatchesPublishedVectors)
{
    const SipKey zero;
    EXPECT_EQ((SipHash<1, 3>(zero, "", 0)), 0xd1fba762150c532cULL);
    EXPECT_EQ((SipHash<1, 3>(zero, "siphash", 7)), 0x8264ceeccb16bcbeULL);
}

TEST(KeyedHash, TextHashIsStableInTheProcessAndKeyed)
{
    const std::u16string uri = u"http://site.test/page.html";
    // The copy has its own buffer, so equal results show that the hash reads the contents and not
    // the address.
    EXPECT_EQ(KeyedTextHash(uri), KeyedTextHash(std::u16string(uri)));
    EXPECT_NE(KeyedTextHash(uri), KeyedTextHash(u"http://site.test/page.htmL"));
    // A fixed key would let anyone compute the hashes; a random one equals zero with no real chance.
    EXPECT_NE(KeyedTextHash(uri), (SipHash<1, 3>(SipKey{}, uri.data(), uri.size() * 2)));
}

}  // namespace
}  // namespace corvane
