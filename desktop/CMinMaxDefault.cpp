#include "desktop/CMinMaxDefault.h"

#include "desktop/DialogLook.h"
#include "desktop/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace corvane {
namespace {

// Room for the largest maximum with space to spare.
constexpr int kFieldChars = 10;

// Typing and pasting reach the field only through the dialog's rule, so a refused character is never
// shown, not even for a moment.
class NumericFieldFilter final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& cursor) const override
    {
        NumericSettingDialogState probe;
        EnterNumericText(probe, FromQString(input.left(cursor)));
        const auto at = static_cast<int>(probe.field.size());
        EnterNumericText(probe, FromQString(input));
        input = ToQString(probe.field);
        cursor = at;
        return Acceptable;
    }
};

}  // namespace

CMinMaxDefault::CMinMaxDefault(const NumericSettingDialogState& initial, QWidget* owner)
    : QDialog(owner), state_(initial), field_(new QLineEdit(ToQString(initial.field), this))
{
    const auto& texts = kNumericSettingDialogTexts;
    QVBoxLayout* column = SetUpSettingDialog(*this, ToQString(state_.title), ToQString(state_.title));
    field_->setObjectName(QStringLiteral("value"));
    field_->setFixedWidth(field_->fontMetrics().averageCharWidth() * kFieldChars);
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
    // After the opening text: a value from a hand-edited file is shown as it is until the user edits it.
    field_->setValidator(new NumericFieldFilter(field_));
    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& text) { EnterNumericText(state_, FromQString(text)); });

    auto* prompt = new QLabel(ToQString(state_.prompt), this);
    prompt->setBuddy(field_);
    QLabel* range = MakeHintLabel(ToQString(state_.rangeLine), this);
    range->setObjectName(QStringLiteral("range"));
    range->setWordWrap(false);  // short, and it reads badly broken under a narrow field
    auto* value = new QGridLayout;
    value->setHorizontalSpacing(12);
    value->setVerticalSpacing(4);
    value->addWidget(prompt, 0, 0);
    value->addWidget(field_, 0, 1);
    value->addWidget(range, 1, 1, 1, 2);
    value->setColumnStretch(2, 1);
    column->addLayout(value);

    auto* defaultButton = new QPushButton(Text(texts.defaultButton), this);
    defaultButton->setObjectName(QStringLiteral("default"));
    defaultButton->setAutoDefault(false);  // Enter stays OK, also after Default was clicked
    connect(defaultButton, &QPushButton::clicked, this, [this] {
        PressNumericDefault(state_);
        field_->setText(ToQString(state_.field));
    });
    const OkCancelButtons buttons = AddOkCancelRow(*this, *column, Text(texts.ok), Text(texts.cancel), defaultButton);
    connect(buttons.ok, &QPushButton::clicked, this, &CMinMaxDefault::Accept);
    FitToContent(*this, Resizing::Fixed);
}

std::optional<std::int32_t> CMinMaxDefault::Run(QWidget* owner, const NumericSettingDialogState& initial)
{
    CMinMaxDefault dialog(initial, owner);
    return ResultOfModal(dialog);
}

void CMinMaxDefault::Accept()
{
    const std::optional<std::int32_t> value = AcceptNumericSettingDialog(state_);
    field_->setText(ToQString(state_.field));
    if (!value) {
        field_->setFocus();
        return;
    }
    value_ = *value;
    accept();
}

}  // namespace corvane
