// Answers the next modal window (message box or dialog) that opens while a test waits: it records the
// window's class and title, then accepts or rejects it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace corvane::test {

class ModalAnswer : public QObject {
    Q_OBJECT

public:
    enum class Answer { Accept, Reject };
    explicit ModalAnswer(Answer answer = Answer::Reject);

    // The class name and window title of every modal window answered so far.
    const QStringList& Seen() const { return seen_; }
    // The text of every message box answered so far.
    const QStringList& MessageTexts() const { return messageTexts_; }

private:
    void Poll();

    Answer answer_;
    QTimer timer_;
    QStringList seen_;
    QStringList messageTexts_;
};

}  // namespace corvane::test
