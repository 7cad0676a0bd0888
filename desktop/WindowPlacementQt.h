// The stored placement of a window ("WINDOW", "GRID", "WORK" in config.ini) applied to a Qt window and
// taken from it. The rectangle is the window's client area, which round-trips whatever frame the window
// manager adds. User-interface thread.
#pragma once

#include <QWidget>

#include <filesystem>
#include <string_view>

namespace corvane {

// Before the window is shown: moves it to the stored rectangle, or centres it when that is unusable;
// a window stored maximised is centred and set to show maximised.
void ApplyStoredPlacement(QWidget& window, const std::filesystem::path& configFile, std::u16string_view section);

// When the window closes: nothing for a hidden or minimised window, the maximised mark for a maximised one.
void StorePlacement(const QWidget& window, const std::filesystem::path& configFile, std::u16string_view section);

}  // namespace corvane
