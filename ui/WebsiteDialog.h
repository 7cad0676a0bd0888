// The website dialog (name and start URI) without its widgets: opening state, OK, and the texts it
// shows by language text number. User-interface thread.
#pragma once

#include "model/WebsiteSettings.h"

#include <string>

namespace corvane {

struct WebsiteDialogTextNumbers {
    int title = 108;
    int heading = 115;
    int nameLabel = 109;
    int nameHint = 110;
    int uriLabel = 111;
    int uriHint = 112;
    int ok = 113;
    int cancel = 114;
    int chooseFolder = 881;
    int folderProblem = 882;
};
inline constexpr WebsiteDialogTextNumbers kWebsiteDialogTexts;

// The two fields, as shown. The start is a web address or a folder (a path or a file: URI) whose files
// are checked from disk.
struct WebsiteDialogState {
    std::u16string name;
    std::u16string uri;
    bool folderProblem = false;  // OK found the folder entered missing or unreadable; the dialog stays open
};

// Both empty for a new website.
WebsiteDialogState OpenWebsiteDialog(std::u16string_view name, std::u16string_view uri);

// OK refuses only a folder that cannot be checked (folderProblem): the name is taken as entered (also
// empty), a web address is cleaned (CleanWebsiteUri) and a folder made into its file: URI, written back
// into the field. Returns the dialog's result, the state with the cleaned URI.
WebsiteDialogState AcceptWebsiteDialog(WebsiteDialogState& state);

// What the caller does with an accepted dialog: NAME as entered, URI in its canonical form. The caller saves.
void StoreWebsiteDialog(const WebsiteDialogState& accepted, WebsiteSettings& settings);

}  // namespace corvane
