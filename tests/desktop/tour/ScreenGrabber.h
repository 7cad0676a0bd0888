// Pictures of windows as the X server shows them (web view content included, which QWidget::grab misses),
// numbered in the order they are taken: "<language>-<nn>-<what>.png". User-interface thread.
#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace corvane::test {

class ScreenGrabber {
public:
    ScreenGrabber(QString folder, QString language) : folder_(std::move(folder)), language_(std::move(language)) {}

    // Lets pending paints reach the screen, then saves the screen's area of `window`. False when the
    // picture could not be taken or written.
    bool Grab(const QWidget& window, const QString& what);

private:
    QString folder_;
    QString language_;
    int number_ = 0;
};

// Gives `window` the size `size` (its own size when empty) and centres it over `owner`.
void CentreOver(QWidget& window, const QWidget& owner, QSize size = {});

}  // namespace corvane::test
