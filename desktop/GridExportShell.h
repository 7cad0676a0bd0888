// The dialogs of the grid window's exports on Qt: those every export has, and the CSV options dialog.
// Owned by the grid window. User-interface thread.
#pragma once

#include "desktop/CGridCSVOptions.h"
#include "desktop/QtExportShell.h"
#include "ui/CsvExport.h"

namespace corvane {

class GridExportShell : public QtExportShell, public CsvExportShell {
public:
    explicit GridExportShell(QWidget* owner) : QtExportShell(owner) {}

    std::optional<CsvOptions> AskCsvOptions(const CsvOptions& current) override
    {
        return CGridCSVOptions::Run(Owner(), current);
    }
};

}  // namespace corvane
