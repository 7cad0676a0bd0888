// The user agent dialog: five check boxes that act as one choice, the last with a custom text field
// that is enabled only while it is chosen. OK hands back the new USERAGENT. User-interface thread.
#pragma once

#include "ui/UserAgentDialog.h"

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QButtonGroup;
class QLineEdit;

namespace corvane {

class CUserAgentDlg : public QDialog {
    Q_OBJECT

public:
    CUserAgentDlg(std::u16string_view stored, QWidget* owner = nullptr);

    // Modal over `owner`; the new USERAGENT, or nullopt for Cancel.
    static std::optional<std::u16string> Run(QWidget* owner, std::u16string_view stored);

    std::u16string Result() const { return AcceptUserAgentDialog(state_); }

private:
    void Choose(int id);
    void ShowState();

    UserAgentDialogState state_;
    QButtonGroup* choices_;
    QLineEdit* custom_;
};

}  // namespace corvane
