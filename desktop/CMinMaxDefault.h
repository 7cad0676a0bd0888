// The numeric setting dialog: one integer with its range line, a digits-only field and a Default button.
// OK brings the value into the range in silence; with the field empty the dialog stays open.
// User-interface thread.
#pragma once

#include "ui/NumericSettingDialog.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace corvane {

class CMinMaxDefault : public QDialog {
    Q_OBJECT

public:
    CMinMaxDefault(const NumericSettingDialogState& initial, QWidget* owner = nullptr);

    // Modal over `owner`; the value within the range, or nullopt for Cancel.
    static std::optional<std::int32_t> Run(QWidget* owner, const NumericSettingDialogState& initial);

    // The value OK accepted, in range; meaningful once the dialog was accepted.
    std::int32_t Result() const { return value_; }

private:
    void Accept();

    NumericSettingDialogState state_;
    std::int32_t value_ = 0;
    QLineEdit* field_;
};

}  // namespace corvane
