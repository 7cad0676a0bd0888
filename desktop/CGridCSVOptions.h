// The CSV export's options dialog: comma or semicolon (two check boxes that act as one choice) and the
// character set from a fixed list. The rules are ui/CsvOptionsDialog.h; this is the form.
// User-interface thread.
#pragma once

#include "ui/CsvOptionsDialog.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;

namespace corvane {

class CGridCSVOptions : public QDialog {
    Q_OBJECT

public:
    CGridCSVOptions(QWidget* owner, const CsvOptions& current);

    // Modal; the chosen options on OK (no character set chosen gives "unicode"), nullopt on Cancel.
    static std::optional<CsvOptions> Run(QWidget* owner, const CsvOptions& current);

    CsvOptions Options() const { return AcceptCsvOptionsDialog(state_); }

private:
    CsvOptionsDialogState state_;
    QCheckBox* comma_ = nullptr;
    QCheckBox* semicolon_ = nullptr;
    QComboBox* charsets_ = nullptr;
};

}  // namespace corvane
