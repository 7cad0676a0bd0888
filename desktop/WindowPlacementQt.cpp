#include "desktop/WindowPlacementQt.h"

#include "store/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvane {
namespace {

WindowRect ToWindowRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

void ApplyStoredPlacement(QWidget& window, const std::filesystem::path& configFile, std::u16string_view section)
{
    ScreenSize primary;
    ScreenSize all;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        primary = {screen->size().width(), screen->size().height()};
        all = {screen->virtualSize().width(), screen->virtualSize().height()};
    }
    const WindowPlacement placement =
        RestoreWindowPlacement(configFile, section, ToWindowRect(window.geometry()), primary, all);
    const WindowRect& rect = placement.rect;
    window.setGeometry(rect.left, rect.top, static_cast<int>(rect.Width()), static_cast<int>(rect.Height()));
    if (placement.maximised)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void StorePlacement(const QWidget& window, const std::filesystem::path& configFile, std::u16string_view section)
{
    const WindowState state{window.isVisible(), window.isMinimized(), window.isMaximized(),
                            ToWindowRect(window.geometry())};
    SaveWindowPlacement(configFile, section, state);
}

}  // namespace corvane
