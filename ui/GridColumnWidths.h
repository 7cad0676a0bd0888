// The widths of the grid's columns: defaults from the toolbar button's width, stored widths from the keys
// "C1" to "C19" of section "GRID" in config.ini. User-interface thread (config.ini is read and written
// whole).
#pragma once

#include "store/ProfileFile.h"
#include "ui/GridColumns.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace corvane {

using GridColumnWidths = std::array<std::int32_t, kGridColumnCount>;

// Column 1 four times and every other column twice `buttonWidth`; a stored width above 50 replaces the
// default of columns 1 to 19 (the blank column has no key), anything else (missing, 0, small) is ignored.
GridColumnWidths ReadGridColumnWidths(const ProfileFile& config, std::int32_t buttonWidth);

// Writes the widths of columns 1 to 19 as decimal integers, key by key; false when a write fails.
bool WriteGridColumnWidths(const std::filesystem::path& configFile, const GridColumnWidths& widths);

}  // namespace corvane
