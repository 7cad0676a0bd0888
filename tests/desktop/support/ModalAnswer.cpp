/*
 * Polls every 20 ms for a visible modal dialog, records its class and title, and answers it:
 * message boxes through a button, other dialogs by accept or reject.
 */
#include "support/ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace corvane::test {

ModalAnswer::ModalAnswer(Answer answer) : answer_(answer)
{
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswer::Poll);
    timer_.start();
}

void ModalAnswer::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog || !dialog->isVisible())
        return;
    // Recorded as class|title, for example QMessageBox|Warning.
    seen_ << QStringLiteral("%1|%2").arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        messageTexts_ << box->text();
        // Accept clicks Yes if the box has it, otherwise OK; Reject clicks No, otherwise OK. A box
        // with only OK is therefore acknowledged either way.
        const QMessageBox::StandardButton button = answer_ == Answer::Accept
            ? (box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)
            : (box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
        box->button(button)->click();
        return;
    }
    answer_ == Answer::Accept ? dialog->accept() : dialog->reject();
}

}  // namespace corvane::test
