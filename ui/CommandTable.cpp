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
    const std::u16string prefix = CommandUrl(u"");
    std::u16string key;
    for (const CommandEntry& entry : kCommandTable) {
        key.assign(prefix).append(entry.path);
        if (url.find(key) == std::u16string_view::npos)
            continue;
        CommandCall call{entry.command};
        if (entry.path.ends_with(u'?'))
            call.websiteIndex = ParseInt64(url.substr(url.find(u'?') + 1));
        return call;
    }
    return std::nullopt;
}

}  // namespace corvane
