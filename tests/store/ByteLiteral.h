// Test helper: the bytes of a string literal, NUL bytes included, without counting them by hand.
#pragma once

#include <cstddef>
#include <string>

namespace corvane::test {

template <std::size_t N>
std::string Bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

}  // namespace corvane::test
