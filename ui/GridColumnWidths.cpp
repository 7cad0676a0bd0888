#include "ui/GridColumnWidths.h"

#include "store/WindowPlacement.h"
#include "text/Utf16Text.h"

namespace corvane {

namespace {

constexpr int kStoredColumns = kGridColumnCount - 1;
constexpr std::int32_t kSmallestStoredWidth = 51;

std::u16string WidthKey(int column)
{
    return u"C" + ToText(column + 1);
}

}  // namespace

GridColumnWidths ReadGridColumnWidths(const ProfileFile& config, std::int32_t buttonWidth)
{
    GridColumnWidths widths;
    widths.fill(2 * buttonWidth);
    // The URI column holds what tells the rows apart: at the window's opening width a whole address of a
    // few path segments fits in it.
    widths[0] = 6 * buttonWidth;
    for (int column = 0; column < kStoredColumns; ++column) {
        const std::int32_t stored = config.GetInt(kGridWindowSection, WidthKey(column), 0);
        if (stored >= kSmallestStoredWidth)
            widths[static_cast<std::size_t>(column)] = stored;
    }
    return widths;
}

bool WriteGridColumnWidths(const std::filesystem::path& configFile, const GridColumnWidths& widths)
{
    for (int column = 0; column < kStoredColumns; ++column) {
        if (!WriteProfileInt(configFile, kGridWindowSection, WidthKey(column),
                             widths[static_cast<std::size_t>(column)]))
            return false;
    }
    return true;
}

}  // namespace corvane
