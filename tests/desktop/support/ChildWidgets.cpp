/*
 * Schedules a callback on the next modal dialog: a zero-delay timer fires once that dialog's loop
 * runs, and the program stops if no modal is active.
 */
#include "support/ChildWidgets.h"

#include <QApplication>
#include <QTimer>

namespace corvane::test {

void InNextModal(std::function<void(QWidget&)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr)
            qFatal("no modal dialog is open");
        act(*dialog);
    });
}

}  // namespace corvane::test
