// The grid's search dialog: four texts (URI, title, description, keywords) with OK, Cancel and Reset.
// The rules are ui/GridSearchDialog.h; this is the form. User-interface thread.
#pragma once

#include "ui/GridSearchDialog.h"

#include <QDialog>

#include <array>
#include <optional>

class QLineEdit;

namespace corvane {

class CGridSearch : public QDialog {
    Q_OBJECT

public:
    CGridSearch(QWidget* owner, const GridSearchTexts& current);

    // Modal; the four texts as entered on OK, nullopt on Cancel.
    static std::optional<GridSearchTexts> Run(QWidget* owner, const GridSearchTexts& current);

    // The four texts as the fields hold them now.
    GridSearchTexts Texts();

private:
    void ShowState();
    void TakeFields();
    void Reset();

    GridSearchDialogState state_;
    std::array<QLineEdit*, 4> fields_{};
};

}  // namespace corvane
