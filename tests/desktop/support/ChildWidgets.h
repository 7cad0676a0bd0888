// Finding the widgets of a window by object name, and acting on a modal dialog from inside its own loop.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace corvane::test {

// The child of `parent` with that object name; the test program ends when there is none.
template <typename Widget>
Widget* Child(const QObject& parent, const QString& name)
{
    auto* child = parent.findChild<Widget*>(name);
    if (child == nullptr)
        qFatal("no child widget named %s", qPrintable(name));
    return child;
}

// Runs `act` on the modal dialog that opens next, once its event loop runs.
void InNextModal(std::function<void(QWidget&)> act);

}  // namespace corvane::test
