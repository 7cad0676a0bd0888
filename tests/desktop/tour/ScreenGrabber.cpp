/*
 * Takes pictures of windows from the screen rather than from the widget, after giving the web view
 * time to paint, and places windows over their owner. Grab numbers each picture from a counter
 * kept per grabber, so the order of calls decides the file names.
 */
#include "tour/ScreenGrabber.h"

#include "support/DesktopTestEnvironment.h"

#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QWidget>

namespace corvane::test {
namespace {

// The web view paints through its own compositor a few frames after a page reports loaded.
constexpr int kSettleMs = 600;

}  // namespace

bool ScreenGrabber::Grab(const QWidget& window, const QString& what)
{
    // Events are processed for kSettleMs first, so that frames painted late are on the screen
    // before it is read.
    ProcessEventsFor(kSettleMs);
    const QRect area = window.frameGeometry();
    // Window id 0 grabs from the whole screen, so the frame rectangle in screen coordinates
    // selects the window with its decorations.
    const QPixmap picture = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString name =
        QStringLiteral("%1-%2-%3.png").arg(language_).arg(++number_, 2, 10, QLatin1Char('0')).arg(what);
    const bool saved = !picture.isNull() && picture.save(folder_ + u'/' + name);
    QTextStream(stdout) << name << "  " << picture.width() << 'x' << picture.height() << "  \"" << window.windowTitle()
                        << "\"" << (saved ? "" : "  NOT SAVED") << Qt::endl;
    return saved;
}

void CentreOver(QWidget& window, const QWidget& owner, QSize size)
{
    if (size.isEmpty())
        size = window.size();
    window.resize(size);
    const QRect over = owner.frameGeometry();
    // The offset is half the window's size after the resize, so the two centres meet.
    window.move(over.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace corvane::test
