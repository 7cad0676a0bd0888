// Paths held as texts: the program keeps file paths as UTF-16 texts (the project file path of
// WebsiteSettings), and the file system takes bytes, which are UTF-8 here. Pure functions.
// A path whose bytes are not valid UTF-8 does not survive the round trip.
#pragma once

#include "text/Utf16Text.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

inline std::filesystem::path PathFromText(std::u16string_view text)
{
    return std::filesystem::path(ToUtf8(text));
}

inline std::u16string TextFromPath(const std::filesystem::path& path)
{
    return FromUtf8(path.native());
}

}  // namespace corvane
