// What the setting dialogs share: the heading at the top in the title font, texts and fields in the
// 11 point font, hint lines in the 9 point font, OK and Cancel at the bottom right with OK as the
// default button, and running one modally for its result. User-interface thread.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <type_traits>

class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace corvane {

// Gives `dialog` its window title and text font and a column holding the heading; the dialog's own
// content goes below it.
QVBoxLayout* SetUpSettingDialog(QDialog& dialog, const QString& title, const QString& heading);

// A wrapped hint or explanation line in the small font.
QLabel* MakeHintLabel(const QString& text, QWidget* parent);

// Gives a push button room around its caption and at least the width that makes OK and Cancel a pair.
void GiveButtonRoom(QPushButton& button);

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// The closing row of a dialog: an optional button of its own at the left (Default, for one), then OK and
// Cancel at the right. Cancel rejects the dialog; what OK does is the dialog's own business.
OkCancelButtons AddOkCancelRow(QDialog& dialog, QBoxLayout& column, const QString& ok, const QString& cancel,
                               QPushButton* leading = nullptr);

// Sizes the dialog to its content, wrapped lines included. A fixed dialog cannot be resized; the others
// may grow but not shrink below that size.
enum class Resizing { Fixed, Grows };
void FitToContent(QDialog& dialog, Resizing resizing);

// Runs `dialog` modally; its Result() when it was accepted, nullopt when it was cancelled.
template <typename Dialog>
auto ResultOfModal(Dialog& dialog) -> std::optional<std::decay_t<decltype(dialog.Result())>>
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}

}  // namespace corvane
