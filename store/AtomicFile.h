// Writing files so that a crash, a kill or a full disk never leaves a torn file: the bytes go to a
// temporary file in the same folder, which is flushed and then renamed over the target.
// Safe on any thread for distinct targets.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

// False (and the old file untouched) when any step fails.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// UTF-16LE bytes with a byte-order mark, the form of every file the program writes for itself.
std::string EncodeUtf16LeWithBom(std::u16string_view text);

}  // namespace corvane
