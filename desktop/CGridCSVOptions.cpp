/*
 * Builds the CSV options form over a CsvOptionsDialogState opened from the current options, and
 * keeps that state in step with the widgets as they change. The delimiter boxes and the
 * character-set list each report into the state through the dialog rules. Run asks the state for
 * the finished options only after OK, so Cancel discards every change made in the form.
 */
#include "desktop/CGridCSVOptions.h"

#include "desktop/DialogLook.h"
#include "desktop/QtText.h"
#include "desktop/SharedLook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {
namespace {

// The explanation line wraps within this many average characters.
constexpr int kTextChars = 56;

}  // namespace

CGridCSVOptions::CGridCSVOptions(QWidget* owner, const CsvOptions& current)
    : QDialog(owner), state_(OpenCsvOptionsDialog(current))
{
    const CsvOptionsDialogTextNumbers& texts = kCsvOptionsDialogTexts;
    setWindowTitle(Text(texts.title));
    setFont(Fonts().text);
    auto* column = new QVBoxLayout(this);

    comma_ = new QCheckBox(Text(texts.comma), this);
    comma_->setObjectName(QStringLiteral("comma"));
    semicolon_ = new QCheckBox(Text(texts.semicolon), this);
    semicolon_->setObjectName(QStringLiteral("semicolon"));
    // Exclusive: checking one box unchecks the other, and the checked one cannot be cleared.
    auto* delimiters = new QButtonGroup(this);
    delimiters->addButton(comma_);
    delimiters->addButton(semicolon_);
    (state_.semicolon ? semicolon_ : comma_)->setChecked(true);
    // Only the semicolon box is watched: in the exclusive group it toggles on every switch between
    // the two boxes, so `on` alone tells which delimiter is chosen.
    connect(semicolon_, &QCheckBox::toggled, this, [this](bool on) { ChooseCsvDelimiter(state_, on); });
    column->addWidget(comma_);
    column->addWidget(semicolon_);

    QLabel* explanation = MakeHintLabel(Text(texts.explanation), this);
    explanation->setMinimumWidth(explanation->fontMetrics().averageCharWidth() * kTextChars);
    column->addWidget(explanation);
    column->addSpacing(12);

    charsets_ = new QComboBox(this);
    charsets_->setObjectName(QStringLiteral("charset"));
    charsets_->setMaxVisibleItems(20);
    // The combo box's positions match kCsvCharsets one for one, so an index from the box is also
    // an index into that list.
    for (std::u16string_view name : kCsvCharsets)
        charsets_->addItem(ToQString(name));
    // No selection in the state shows the combo box with no current item (index -1).
    charsets_->setCurrentIndex(state_.selection ? static_cast<int>(*state_.selection) : -1);
    connect(charsets_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 arrives when the box has no current item; it leaves the state's selection as it
        // was.
        if (index >= 0)
            SelectCsvCharset(state_, static_cast<std::size_t>(index));
    });
    auto* charsetLabel = new QLabel(Text(texts.charsetLabel), this);
    charsetLabel->setBuddy(charsets_);
    auto* charsetRow = new QHBoxLayout;
    charsetRow->addWidget(charsetLabel);
    charsetRow->addWidget(charsets_, 1);
    column->addLayout(charsetRow);

    const OkCancelButtons buttons = AddOkCancelRow(*this, *column, Text(texts.ok), Text(texts.cancel));
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    FitToContent(*this, Resizing::Fixed);
}

std::optional<CsvOptions> CGridCSVOptions::Run(QWidget* owner, const CsvOptions& current)
{
    CGridCSVOptions dialog(owner, current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Options();
}

}  // namespace corvane
