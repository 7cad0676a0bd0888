/*
 * Builds the website dialog's form and runs its OK rule. The constructor lays out the name and
 * start fields with their hints, a folder button and a problem line that starts hidden. OK reads
 * both fields into the state, lets AcceptWebsiteDialog clean them, and writes the cleaned start
 * back into its field. When the rule reports a folder problem, the dialog stays open with the
 * problem shown and the start field focused; otherwise it closes as accepted. Picking a folder
 * replaces the start text and hides the problem again, since the new folder has not been checked
 * yet.
 */
#include "desktop/CEditWebsite.h"

#include "desktop/DialogLook.h"
#include "desktop/QtText.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {
namespace {

// Wide enough that a long start URI shows whole.
constexpr int kFieldChars = 64;
// Height of the empty grid row that separates the name's hint from the start field.
constexpr int kHintGap = 10;

}  // namespace

CEditWebsite::CEditWebsite(const WebsiteDialogState& initial, QWidget* owner)
    : QDialog(owner), state_(initial), name_(new QLineEdit(ToQString(initial.name), this)),
      uri_(new QLineEdit(ToQString(initial.uri), this)),
      problem_(MakeHintLabel(Text(kWebsiteDialogTexts.folderProblem), this))
{
    const auto& texts = kWebsiteDialogTexts;
    QVBoxLayout* column = SetUpSettingDialog(*this, Text(texts.title), Text(texts.heading));
    name_->setObjectName(QStringLiteral("name"));
    uri_->setObjectName(QStringLiteral("uri"));
    uri_->setMinimumWidth(uri_->fontMetrics().averageCharWidth() * kFieldChars);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(4);
    int row = 0;
    // Each call fills two grid rows, caption and field on the first and the hint under the field,
    // so the shared row counter advances by two; the buddy lets the caption's mnemonic focus the
    // field.
    const auto addField = [&](int label, QLineEdit* field, int hint) {
        auto* caption = new QLabel(Text(label), this);
        caption->setBuddy(field);
        fields->addWidget(caption, row, 0);
        fields->addWidget(field, row++, 1);
        fields->addWidget(MakeHintLabel(Text(hint), this), row++, 1);
    };
    addField(texts.nameLabel, name_, texts.nameHint);
    fields->setRowMinimumHeight(row++, kHintGap);
    addField(texts.uriLabel, uri_, texts.uriHint);
    auto* chooseFolder = new QPushButton(Text(texts.chooseFolder), this);
    chooseFolder->setObjectName(QStringLiteral("chooseFolder"));
    // Not auto-default, so Enter in a field does not go to this button when it has had focus.
    chooseFolder->setAutoDefault(false);
    connect(chooseFolder, &QPushButton::clicked, this, &CEditWebsite::ChooseFolder);
    fields->addWidget(chooseFolder, row++, 1, Qt::AlignLeft);
    problem_->setObjectName(QStringLiteral("folderProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00020"));
    // Shown only after an OK whose check reported a folder problem.
    problem_->hide();
    fields->addWidget(problem_, row++, 1);
    column->addLayout(fields);

    const OkCancelButtons buttons = AddOkCancelRow(*this, *column, Text(texts.ok), Text(texts.cancel));
    connect(buttons.ok, &QPushButton::clicked, this, &CEditWebsite::Accept);
    FitToContent(*this, Resizing::Fixed);
}

std::optional<WebsiteDialogState> CEditWebsite::Run(QWidget* owner, const WebsiteDialogState& initial)
{
    CEditWebsite dialog(initial, owner);
    return ResultOfModal(dialog);
}

void CEditWebsite::Accept()
{
    state_.name = FromQString(name_->text());
    state_.uri = FromQString(uri_->text());
    AcceptWebsiteDialog(state_);
    // The cleaned start is written back even when the dialog stays open, so the user sees the text
    // that was checked.
    uri_->setText(ToQString(state_.uri));
    if (state_.folderProblem) {
        problem_->show();
        // The shown problem line adds height to a fixed-size dialog, so the dialog is resized to
        // fit it.
        adjustSize();
        uri_->setFocus();
        return;
    }
    accept();
}

void CEditWebsite::ChooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, Text(kWebsiteDialogTexts.chooseFolder));
    // An empty result means the folder picker was cancelled; the field keeps its text and the
    // problem line stays as it was.
    if (folder.isEmpty())
        return;
    uri_->setText(folder);
    problem_->hide();
}

}  // namespace corvane
