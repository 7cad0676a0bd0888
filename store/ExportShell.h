// What an export needs from the desktop or the command line: a question box, the save-file dialog,
// an error box and opening the written file. Implemented by the front ends; called on the thread
// that runs the export (the user-interface thread).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The save-file dialog's settings: it asks before an existing file is overwritten, hides the
// read-only box and can be resized.
struct SaveFileRequest {
    std::u16string defaultExtension;        // "xml", without the dot
    std::u16string defaultFileName;         // "sitemap.xml"
    std::u16string filter;                  // a language text naming the file types
    std::filesystem::path initialFolder{};  // empty: the front end's choice
};

class ExportShell {
public:
    virtual ~ExportShell() = default;

    // Question box with a question icon and Yes and No buttons; true for Yes.
    virtual bool AskYesNo(std::u16string_view text, std::u16string_view caption) = 0;
    // The chosen path, or nullopt when the user cancels.
    virtual std::optional<std::filesystem::path> AskSaveFilePath(const SaveFileRequest& request) = 0;
    // Error box with an error icon and an OK button.
    virtual void ShowError(std::u16string_view text, std::u16string_view caption) = 0;
    // Opens a file that was just written with the user's default program for its type.
    virtual void OpenFile(const std::filesystem::path& file) = 0;
};

}  // namespace corvane
