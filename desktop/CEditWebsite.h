// The website dialog: name and start URI of a website. OK cleans the URI into its field and closes;
// Cancel changes nothing. User-interface thread.
#pragma once

#include "ui/WebsiteDialog.h"

#include <QDialog>

#include <optional>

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

    WebsiteDialogState state_;
    QLineEdit* name_;
    QLineEdit* uri_;
};

}  // namespace corvane
