// The list editor: one of a website's four string lists, edited with a text field and Add, Replace and
// Delete beside the sorted list. OK hands the list back; Cancel changes nothing. User-interface thread.
#pragma once

#include "ui/ListEditorDialog.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace corvane {

class CEditArray : public QDialog {
    Q_OBJECT

public:
    CEditArray(ListKind kind, const std::vector<std::u16string>& stored, QWidget* owner = nullptr);

    // Modal over `owner`; the new website list, or nullopt for Cancel.
    static std::optional<std::vector<std::u16string>> Run(QWidget* owner, ListKind kind,
                                                          const std::vector<std::u16string>& stored);

    // The website list that OK makes of the dialog's entries.
    std::vector<std::u16string> Result() const { return AcceptListEditor(state_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Select();
    // Runs one of the editing rules on the state and shows its outcome.
    void Apply(void (*action)(ListEditorState&));
    void ShowState();

    ListEditorState state_;
    QLineEdit* field_;
    QListWidget* list_;
};

}  // namespace corvane
