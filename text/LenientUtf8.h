// Decoding bytes that ought to be UTF-8 without losing any: every byte that does not start a
// complete, shortest-form UTF-8 sequence of a Unicode scalar value stands for its Windows-1252
// character (the five bytes Windows-1252 leaves unassigned keep the C1 control of that number).
// Pure functions; safe on any thread.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

char16_t Windows1252Char(unsigned char byte);

void AppendUtf8OrWindows1252(std::string_view bytes, std::u16string& out);
std::u16string DecodeUtf8OrWindows1252(std::string_view bytes);

}  // namespace corvane
