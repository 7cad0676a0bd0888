/*
 * Builds the shared frame of the setting dialogs in order. SetUpSettingDialog creates the
 * top-level column with the heading, the dialog adds its own content, AddOkCancelRow appends the
 * button row, and FitToContent sizes the result once the layout is complete. Button widths are
 * measured in the font's average character width, so they scale with the font.
 */
#include "desktop/DialogLook.h"

#include "desktop/SharedLook.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {
namespace {

constexpr int kSideMargin = 24;
constexpr int kTopMargin = 18;
constexpr int kBottomMargin = 18;
constexpr int kHeadingGap = 14;
constexpr int kButtonRowGap = 20;
// "OK" alone would give a stub of a button, and a long caption touches the button's edges.
constexpr int kButtonMinimumChars = 11;
constexpr int kButtonPaddingChars = 2;

}  // namespace

QVBoxLayout* SetUpSettingDialog(QDialog& dialog, const QString& title, const QString& heading)
{
    dialog.setWindowTitle(title);
    dialog.setFont(Fonts().text);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(kSideMargin, kTopMargin, kSideMargin, kBottomMargin);
    auto* headingLabel = new QLabel(heading, &dialog);
    // The object name lets a style sheet or findChild reach the heading.
    headingLabel->setObjectName(QStringLiteral("heading"));
    headingLabel->setFont(Fonts().title);
    column->addWidget(headingLabel);
    column->addSpacing(kHeadingGap);
    return column;
}

QLabel* MakeHintLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts().small);
    label->setWordWrap(true);
    return label;
}

void GiveButtonRoom(QPushButton& button)
{
    // Example: with an average character width of 7, a size hint of 40 gives max(40 + 14, 77) =
    // 77, so a short OK is as wide as 11 characters.
    const int character = button.fontMetrics().averageCharWidth();
    button.setMinimumWidth(
        std::max(button.sizeHint().width() + kButtonPaddingChars * character, kButtonMinimumChars * character));
}

OkCancelButtons AddOkCancelRow(QDialog& dialog, QBoxLayout& column, const QString& ok, const QString& cancel,
                               QPushButton* leading)
{
    OkCancelButtons buttons{new QPushButton(ok, &dialog), new QPushButton(cancel, &dialog)};
    buttons.ok->setObjectName(QStringLiteral("ok"));
    buttons.cancel->setObjectName(QStringLiteral("cancel"));
    buttons.ok->setDefault(true);
    // Only Cancel is wired here; the dialog connects OK to whatever it does.
    QObject::connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto* row = new QHBoxLayout;
    // A null leading button is skipped. When it is present, the stretch after it pushes OK and
    // Cancel to the right; without it, the stretch inserted at index 0 does the same.
    for (QPushButton* button : {leading, buttons.ok, buttons.cancel}) {
        if (button == nullptr)
            continue;
        GiveButtonRoom(*button);
        row->addWidget(button);
        if (button == leading)
            row->addStretch();
    }
    if (leading == nullptr)
        row->insertStretch(0);
    column.addSpacing(kButtonRowGap);
    column.addLayout(row);
    return buttons;
}

void FitToContent(QDialog& dialog, Resizing resizing)
{
    // SetFixedSize lets the layout hold the dialog at its size hint. dialog.layout() is the column
    // from SetUpSettingDialog, which must have run first.
    if (resizing == Resizing::Fixed) {
        // Keeps the size right when a text changes later, wrapped lines included.
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    // The dialog is sized once to its content, and that size becomes the floor.
    dialog.adjustSize();
    dialog.setMinimumSize(dialog.size());
}

}  // namespace corvane
