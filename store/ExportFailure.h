// The error box of a failed export: language text 557, the path and, on a line of its own, the real
// cause (a character the set lacks, or the system's reason), with caption 556. Called on the thread
// that runs the export.
#pragma once

#include "store/CharsetWriter.h"
#include "store/ExportShell.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

// The cause in words: language text 820 and the set's name, or the system's text for the error.
std::u16string SaveFailureCause(const SaveFailure& failure, std::u16string_view charset);

void ShowSaveFailure(ExportShell& shell, const std::filesystem::path& path, const SaveFailure& failure,
                     std::u16string_view charset);

}  // namespace corvane
