/*
 * Implements the export prompts with Qt dialogs parented to the owner widget. The save dialog
 * starts in the folder of the last file saved, then in the request's folder, then in the documents
 * folder. It records the folder of the chosen file for later dialogs in any window.
 */
#include "desktop/QtExportShell.h"

#include "desktop/QtText.h"
#include "store/Workspace.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace corvane {
namespace {

// The folder of the last file saved through a save dialog, from any window, for as long as the program runs.
std::filesystem::path lastSaveFolder;

std::filesystem::path StartFolder(const SaveFileRequest& request)
{
    // The first candidate that is a non-empty existing folder wins; an error from is_directory
    // counts as no. An empty path leaves the dialog at its own default.
    for (const std::filesystem::path& folder : {lastSaveFolder, request.initialFolder, DocumentsFolder()}) {
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_directory(folder, error))
            return folder;
    }
    return {};
}

}  // namespace

bool QtExportShell::AskYesNo(std::u16string_view text, std::u16string_view caption)
{
    // No is the default button; any answer but Yes gives false.
    return QMessageBox::question(owner_, ToQString(caption), ToQString(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::filesystem::path> QtExportShell::AskSaveFilePath(const SaveFileRequest& request)
{
    QFileDialog dialog(owner_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QString::fromStdString(StartFolder(request).string()));
    dialog.selectFile(ToQString(request.defaultFileName));
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    // The language texts name the types in the Windows form "Name|*.ext|..."; Qt wants "Name (*.ext)".
    const QStringList parts = ToQString(request.filter).split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    // Parts go in name and pattern pairs; an odd last part has no pattern and is skipped. Example:
    // "Text|*.txt;*.csv|" becomes "Text (*.txt *.csv)", and a name that already ends in ")" is
    // kept as it is.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        filters << (parts[i].endsWith(u')') ? parts[i] : QStringLiteral("%1 (%2)").arg(parts[i], patterns));
    }
    // With no complete pair, the dialog keeps its default filter.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    std::filesystem::path chosen(dialog.selectedFiles().first().toStdString());
    // Recorded only after an accepted choice, so a cancelled dialog leaves the start folder
    // unchanged.
    lastSaveFolder = chosen.parent_path();
    return chosen;
}

void QtExportShell::ShowError(std::u16string_view text, std::u16string_view caption)
{
    QMessageBox::critical(owner_, ToQString(caption), ToQString(text));
}

void QtExportShell::OpenFile(const std::filesystem::path& file)
{
    // The file goes to the desktop's default program for its type.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

}  // namespace corvane
