#include "desktop/WindowPlacementQt.h"

#include "store/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace corvane {
namespace {

// Keeps a window maximised across a change of its native window. The web view's first page makes the
// window trade its native window for one that draws with OpenGL, and the new one is mapped without the
// state the first one had.
class KeepMaximised final : public QObject {
public:
    explicit KeepMaximised(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WinIdChange && window->isMaximized() && window->windowHandle())
            window->windowHandle()->setWindowStates(window->windowState() & ~Qt::WindowActive);
        return false;
    }
};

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
    if (placement.maximised) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        new KeepMaximised(window);
    }
}

void StorePlacement(const QWidget& window, const std::filesystem::path& configFile, std::u16string_view section)
{
    const WindowState state{window.isVisible(), window.isMinimized(), window.isMaximized(),
                            ToWindowRect(window.geometry())};
    SaveWindowPlacement(configFile, section, state);
}

}  // namespace corvane
