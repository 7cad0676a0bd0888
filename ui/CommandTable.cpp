#include "ui/CommandTable.h"

#include "report/CommandUrls.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

bool IsIndexedCommand(Command command)
{
    const auto entry = std::ranges::find(kCommandTable, command, &CommandEntry::command);
    return entry->path.ends_with(u'?');
}

std::optional<CommandCall> FindCommand(std::u16string_view url)
{
    // A command host named anywhere else in a URL (in the query of an outside address) is no command.
    const std::u16string prefix = CommandUrlPrefix();
    if (!url.starts_with(prefix))
        return std::nullopt;
    const std::u16string_view rest = url.substr(prefix.size());
    for (const CommandEntry& entry : kCommandTable) {
        if (rest.find(entry.path) == std::u16string_view::npos)
            continue;
        CommandCall call{entry.command};
        if (entry.path.ends_with(u'?'))
            call.websiteIndex = ParseInt64(url.substr(url.find(u'?') + 1));
        return call;
    }
    return std::nullopt;
}

}  // namespace corvane
