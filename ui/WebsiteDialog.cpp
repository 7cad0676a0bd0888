#include "ui/WebsiteDialog.h"

#include "ui/WebsiteUri.h"

namespace corvane {

WebsiteDialogState OpenWebsiteDialog(std::u16string_view name, std::u16string_view uri)
{
    return {std::u16string(name), std::u16string(uri)};
}

WebsiteDialogState AcceptWebsiteDialog(WebsiteDialogState& state)
{
    state.uri = CleanWebsiteUri(state.uri);
    return state;
}

void StoreWebsiteDialog(const WebsiteDialogState& accepted, WebsiteSettings& settings)
{
    settings.NAME = accepted.name;
    settings.URI = StartUriFromEntry(accepted.uri);
}

}  // namespace corvane
