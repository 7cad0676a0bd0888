#include "desktop/CUserAgentDlg.h"

#include "desktop/DialogLook.h"
#include "desktop/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {
namespace {

// A user agent string is long; the field shows a good part of one.
constexpr int kCustomFieldChars = 44;

constexpr UserAgentChoice kChoices[] = {UserAgentChoice::Desktop, UserAgentChoice::Mobile, UserAgentChoice::Googlebot,
                                        UserAgentChoice::GooglebotMobile, UserAgentChoice::Custom};

}  // namespace

CUserAgentDlg::CUserAgentDlg(std::u16string_view stored, QWidget* owner)
    : QDialog(owner), state_(OpenUserAgentDialog(stored)), choices_(new QButtonGroup(this))
{
    const auto& texts = kUserAgentDialogTexts;
    QVBoxLayout* column = SetUpSettingDialog(*this, Text(texts.title), Text(texts.heading));

    // Check boxes that behave as one choice: the group keeps exactly one of them checked.
    choices_->setExclusive(true);
    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(8);
    QCheckBox* box = nullptr;
    for (UserAgentChoice choice : kChoices) {
        box = new QCheckBox(Text(UserAgentChoiceText(choice)), this);
        const int id = static_cast<int>(choice);
        box->setObjectName(QStringLiteral("choice%1").arg(id));
        choices_->addButton(box, id);
        if (choice != UserAgentChoice::Custom)
            boxes->addWidget(box);
    }
    // The custom field stands beside the last box, whose text leads into it; made after the boxes, so
    // Tab reaches it right after its own box.
    custom_ = new QLineEdit(this);
    custom_->setObjectName(QStringLiteral("custom"));
    custom_->setMinimumWidth(custom_->fontMetrics().averageCharWidth() * kCustomFieldChars);
    auto* customRow = new QHBoxLayout;
    customRow->setSpacing(12);
    customRow->addWidget(box);
    customRow->addWidget(custom_, 1);
    boxes->addLayout(customRow);
    column->addLayout(boxes);

    connect(choices_, &QButtonGroup::idClicked, this, &CUserAgentDlg::Choose);
    connect(custom_, &QLineEdit::textEdited, this,
            [this](const QString& text) { EnterCustomUserAgent(state_, FromQString(text)); });
    const OkCancelButtons buttons = AddOkCancelRow(*this, *column, Text(texts.ok), Text(texts.cancel));
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    ShowState();
    FitToContent(*this, Resizing::Fixed);
}

std::optional<std::u16string> CUserAgentDlg::Run(QWidget* owner, std::u16string_view stored)
{
    CUserAgentDlg dialog(stored, owner);
    return ResultOfModal(dialog);
}

void CUserAgentDlg::Choose(int id)
{
    ChooseUserAgent(state_, static_cast<UserAgentChoice>(id));
    ShowState();
    if (state_.CustomEnabled())
        custom_->setFocus();
}

void CUserAgentDlg::ShowState()
{
    choices_->button(static_cast<int>(state_.choice))->setChecked(true);
    custom_->setText(ToQString(state_.custom));
    custom_->setEnabled(state_.CustomEnabled());
}

}  // namespace corvane
