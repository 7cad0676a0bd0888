/*
 * A modal Qt dialog for editing a list setting. The entries live in a ListEditorState opened from
 * the stored list, and the widgets only mirror that state. Typing copies the field into the state,
 * and selecting a row lets SelectListEntry update the state and the field. The Add, Replace and
 * Delete buttons, or Enter in a non-empty field, run a list-editor action on the state and redraw
 * through ShowState. Run shows the dialog and returns what ResultOfModal makes of it.
 */
#include "desktop/CEditArray.h"

#include "desktop/DialogLook.h"
#include "desktop/QtText.h"
#include "desktop/SharedLook.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane {
namespace {

// These are the field's minimum width in average characters and the list's minimum height in text
// rows.
constexpr int kFieldChars = 60;
constexpr int kListRows = 10;
constexpr int kExplanationGap = 12;

}  // namespace

CEditArray::CEditArray(ListKind kind, const std::vector<std::u16string>& stored, QWidget* owner)
    : QDialog(owner), state_(OpenListEditor(kind, stored)), field_(new QLineEdit(this)), list_(new QListWidget(this))
{
    const ListEditorTextNumbers texts = ListEditorTexts(kind);
    const auto& buttonTexts = kListEditorButtonTexts;
    QVBoxLayout* column = SetUpSettingDialog(*this, Text(texts.title), Text(texts.heading));
    QLabel* explanation = MakeHintLabel(Text(texts.explanation), this);
    explanation->setObjectName(QStringLiteral("explanation"));
    column->addWidget(explanation);
    column->addSpacing(kExplanationGap);

    field_->setObjectName(QStringLiteral("field"));
    field_->setMinimumWidth(field_->fontMetrics().averageCharWidth() * kFieldChars);
    list_->setObjectName(QStringLiteral("list"));
    list_->setFont(Fonts().small);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumHeight(list_->fontMetrics().height() * kListRows);

    auto* buttons = new QVBoxLayout;
    // Each button passes its plain function pointer to Apply. The connected slot captures this and
    // the action by value, so it outlives this constructor's references.
    const auto addButton = [&](int text, const char* name, void (*action)(ListEditorState&)) {
        auto* button = new QPushButton(Text(text), this);
        button->setObjectName(QLatin1String(name));
        GiveButtonRoom(*button);
        button->setAutoDefault(false);  // Enter stays OK, also after one of these was clicked
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, action] { Apply(action); });
    };
    addButton(buttonTexts.add, "add", AddListEntry);
    addButton(buttonTexts.replace, "replace", ReplaceListEntry);
    addButton(buttonTexts.remove, "delete", DeleteListEntry);
    buttons->addStretch();

    // The buttons start level with the field, so Add stands beside the text it adds.
    auto* editor = new QGridLayout;
    editor->setHorizontalSpacing(12);
    editor->addWidget(field_, 0, 0);
    editor->addWidget(list_, 1, 0);
    editor->addLayout(buttons, 0, 1, 2, 1);
    editor->setRowStretch(1, 1);
    column->addLayout(editor, 1);

    // textEdited fires only for user edits, not for setText, so ShowState and Select writing the
    // field do not echo back into the state.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.field = FromQString(text); });
    field_->installEventFilter(this);
    connect(list_, &QListWidget::itemSelectionChanged, this, &CEditArray::Select);
    const OkCancelButtons closing = AddOkCancelRow(*this, *column, Text(buttonTexts.ok), Text(buttonTexts.cancel));
    connect(closing.ok, &QPushButton::clicked, this, &QDialog::accept);
    ShowState();
    FitToContent(*this, Resizing::Grows);
}

std::optional<std::vector<std::u16string>> CEditArray::Run(QWidget* owner, ListKind kind,
                                                           const std::vector<std::u16string>& stored)
{
    CEditArray dialog(kind, stored, owner);
    return ResultOfModal(dialog);
}

bool CEditArray::eventFilter(QObject* watched, QEvent* event)
{
    // Enter with text in the field adds it; the line edit would pass the key on to OK, and the typed
    // entry would be lost. With the field empty, Enter is still OK.
    if (watched == field_ && event->type() == QEvent::KeyPress && !field_->text().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Apply(AddListEntry);
            // Returning true consumes the key, so the dialog's default button never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An empty selection only clears the selected index. A chosen row goes to SelectListEntry, and in
// both cases the field is then rewritten from state_.field.
void CEditArray::Select()
{
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    if (chosen.isEmpty())
        state_.selected.reset();
    else
        SelectListEntry(state_, static_cast<std::size_t>(list_->row(chosen.front())));
    field_->setText(ToQString(state_.field));
}

void CEditArray::Apply(void (*action)(ListEditorState&))
{
    action(state_);
    ShowState();
    // Focus returns to the field, even after a button click, so the next entry can be typed at
    // once.
    field_->setFocus();
}

void CEditArray::ShowState()
{
    // Refilling the list must not count as the user selecting an entry, which would refill the field.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const std::u16string& entry : state_.entries)
        list_->addItem(ToQString(entry));
    // setCurrentRow also runs under the blocker, so restoring the selection does not call Select.
    if (state_.selected)
        list_->setCurrentRow(static_cast<int>(*state_.selected));
    field_->setText(ToQString(state_.field));
}

}  // namespace corvane
