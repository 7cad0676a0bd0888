// The export dialogs on Qt: the question box, the save-file dialog, the error box and opening a written
// file with the user's default program. Owned by the window the export runs from. User-interface thread.
#pragma once

#include "store/ExportShell.h"

class QWidget;

namespace corvane {

class QtExportShell : public virtual ExportShell {
public:
    explicit QtExportShell(QWidget* owner) : owner_(owner) {}

    bool AskYesNo(std::u16string_view text, std::u16string_view caption) override;
    std::optional<std::filesystem::path> AskSaveFilePath(const SaveFileRequest& request) override;
    void ShowError(std::u16string_view text, std::u16string_view caption) override;
    void OpenFile(const std::filesystem::path& file) override;

protected:
    QWidget* Owner() const { return owner_; }

private:
    QWidget* owner_;
};

}  // namespace corvane
