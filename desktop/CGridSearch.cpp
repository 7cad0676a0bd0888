/*
 * Builds the grid's search form over a GridSearchDialogState opened from the current texts. The
 * four fields match, index for index, the four texts that Members returns, so ShowState copies the
 * state into the fields and TakeFields copies them back. The fields are read only when Texts is
 * called, which Run does after OK; Reset clears the state by the dialog rules and shows it again.
 */
#include "desktop/CGridSearch.h"

#include "desktop/DialogLook.h"
#include "desktop/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {
namespace {

constexpr int kFieldChars = 48;

// The texts in the order of the fields.
std::array<std::u16string*, 4> Members(GridSearchTexts& texts)
{
    return {&texts.uri, &texts.title, &texts.description, &texts.keywords};
}

}  // namespace

CGridSearch::CGridSearch(QWidget* owner, const GridSearchTexts& current)
    : QDialog(owner), state_(OpenGridSearchDialog(current))
{
    const GridSearchDialogTextNumbers& texts = kGridSearchDialogTexts;
    QVBoxLayout* column = SetUpSettingDialog(*this, Text(texts.title), Text(texts.heading));

    auto* fieldGrid = new QGridLayout;
    fieldGrid->setHorizontalSpacing(12);
    const std::array<std::pair<int, const char*>, 4> fields{{{texts.uriLabel, "uri"},
                                                             {texts.titleLabel, "title"},
                                                             {texts.descriptionLabel, "description"},
                                                             {texts.keywordsLabel, "keywords"}}};
    // Row i of the grid holds the label and its field, with the field as the label's buddy.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* label = new QLabel(Text(fields[i].first), this);
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QString::fromLatin1(fields[i].second));
        fields_[i]->setMinimumWidth(fields_[i]->fontMetrics().averageCharWidth() * kFieldChars);
        label->setBuddy(fields_[i]);
        fieldGrid->addWidget(label, static_cast<int>(i), 0);
        fieldGrid->addWidget(fields_[i], static_cast<int>(i), 1);
    }
    column->addLayout(fieldGrid);
    column->addWidget(MakeHintLabel(Text(texts.caseNote), this));

    auto* reset = new QPushButton(Text(texts.reset), this);
    reset->setObjectName(QStringLiteral("reset"));
    // Not auto-default, so Enter does not reset the fields after the button has had focus.
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &CGridSearch::Reset);
    const OkCancelButtons buttons = AddOkCancelRow(*this, *column, Text(texts.ok), Text(texts.cancel), reset);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    FitToContent(*this, Resizing::Fixed);

    // The fields start empty; this fills them from the state opened above.
    ShowState();
}

std::optional<GridSearchTexts> CGridSearch::Run(QWidget* owner, const GridSearchTexts& current)
{
    CGridSearch dialog(owner, current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Texts();
}

GridSearchTexts CGridSearch::Texts()
{
    // The state holds the fields' texts only after this copy, since typing does not update it.
    TakeFields();
    return AcceptGridSearchDialog(state_);
}

void CGridSearch::ShowState()
{
    const std::array<std::u16string*, 4> texts = Members(state_.fields);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(ToQString(*texts[i]));
}

void CGridSearch::TakeFields()
{
    const std::array<std::u16string*, 4> texts = Members(state_.fields);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        *texts[i] = FromQString(fields_[i]->text());
}

void CGridSearch::Reset()
{
    ResetGridSearchDialog(state_);
    ShowState();
    // Focus goes back to the first field, the URI.
    fields_[0]->setFocus();
}

}  // namespace corvane
