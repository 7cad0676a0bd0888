// Reading back text files that the program or the user wrote: the whole file or its bytes, decoded
// without ever failing. Pure functions (apart from the file read); safe on any thread.
// A file that starts with the UTF-16LE byte-order mark is UTF-16LE; any other file is UTF-8 (a UTF-8
// byte-order mark is skipped) in which every byte that does not start a complete, shortest-form
// UTF-8 sequence of a scalar value stands for its Windows-1252 character.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

// False when the file cannot be opened or read; `bytes` then holds nothing.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

bool StartsWithUtf16LeBom(std::string_view bytes);
bool StartsWithUtf8Bom(std::string_view bytes);

// The text of a whole file's bytes by the rules above; the byte-order mark is not part of it.
std::u16string DecodeTextFileBytes(std::string_view bytes);

// UTF-16LE bytes without a byte-order mark, appended to `out`; an odd last byte is dropped.
// (Bytes of the other kind go through AppendUtf8OrWindows1252 of text/LenientUtf8.h.)
void AppendUtf16Le(std::string_view bytes, std::u16string& out);

}  // namespace corvane
