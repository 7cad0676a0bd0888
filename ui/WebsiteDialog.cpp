/*
 * Handles the website dialog's OK and stores its result. OK cleans a web address or turns a folder
 * entry into its file: URI. Storing writes the name and the canonical start URI.
 */
#include "ui/WebsiteDialog.h"

#include "text/Utf16Text.h"
#include "ui/FolderStart.h"
#include "ui/WebsiteUri.h"

namespace corvane {

WebsiteDialogState OpenWebsiteDialog(std::u16string_view name, std::u16string_view uri)
{
    return {std::u16string(name), std::u16string(uri)};
}

WebsiteDialogState AcceptWebsiteDialog(WebsiteDialogState& state)
{
    state.folderProblem = false;
    if (!IsFolderEntry(state.uri)) {
        state.uri = CleanWebsiteUri(state.uri);
        return state;
    }
    FolderStart start = FolderStartFromEntry(state.uri);
    // An empty URI from the folder marks the problem and leaves the field as it was typed.
    state.folderProblem = start.uri.empty();
    if (!state.folderProblem)
        state.uri = std::move(start.uri);
    return state;
}

void StoreWebsiteDialog(const WebsiteDialogState& accepted, WebsiteSettings& settings)
{
    settings.NAME = accepted.name;
    // A folder's start is already the file: URI that OK made of it.
    settings.URI = StartsWithNoCase(accepted.uri, u"file:") ? accepted.uri : StartUriFromEntry(accepted.uri);
}

}  // namespace corvane
