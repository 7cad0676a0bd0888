// The website dialog: name and start of a website, a web address or a folder (typed, or picked with
// the folder button). OK cleans the start into its field and closes, unless the folder cannot be
// checked, which it says; Cancel changes nothing. User-interface thread.
#pragma once

#include "ui/WebsiteDialog.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

namespace corvane {

class CEditWebsite : public QDialog {
    Q_OBJECT

public:
    CEditWebsite(const WebsiteDialogState& initial, QWidget* owner = nullptr);

    // Modal over `owner`; the two fields as accepted, or nullopt for Cancel.
    static std::optional<WebsiteDialogState> Run(QWidget* owner, const WebsiteDialogState& initial);

    // The fields as OK left them.
    const WebsiteDialogState& Result() const { return state_; }

private:
    void Accept();
    void ChooseFolder();

    WebsiteDialogState state_;
    QLineEdit* name_;
    QLineEdit* uri_;
    QLabel* problem_;
};

}  // namespace corvane
