/*
 * Implements the add, list, show, set and delete subcommands over the workspace's project files.
 * Each command resolves a website through WorkspaceAccess and reports on context.out, with
 * questions and range notes going to context.err. Commands that rewrite or remove a project file
 * take the edit lock first. SetValue stores through the member pointer that the SettingKey's kind
 * selects. List keys go through SetList, which adds, removes or replaces entries and then sorts
 * the list.
 */
#include "cli/WebsiteCommands.h"

#include "cli/SettingKeys.h"
#include "cli/WebsiteStart.h"
#include "cli/WorkspaceAccess.h"
#include "store/ProjectFile.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <ostream>

namespace corvane::cli {

namespace {

// Any argument left over is handed to RejectNext, so trailing words after a complete command are
// not silently ignored.
void ExpectNoMore(Arguments& args, const std::string& command)
{
    if (!args.Empty())
        args.RejectNext(command);
}

// from_chars must consume the whole text. A leading '-' is the only sign accepted. Leading spaces,
// '+', trailing characters and values beyond int64 all throw; for example, '12x' stops at 'x', so
// ptr != end.
std::int64_t ParseWholeNumber(const std::string& text, const std::string& key)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end)
        throw CommandError{key + " needs a whole number, not '" + text + "'"};
    return value;
}

void AddListEntry(const SettingKey& key, std::vector<std::u16string>& list, const std::string& entry)
{
    const std::u16string text = Trim(FromUtf8(entry));
    if (text.empty())
        throw CommandError{"an empty entry cannot be added to " + std::string(key.key)};
    if (std::string(key.key) == "INCLUDES" && !text.starts_with(u"http://") && !text.starts_with(u"https://"))
        throw CommandError{"INCLUDES entries must begin with http:// or https://"};
    AddSettingsListEntry(list, text);
}

// Every entry equal to the trimmed text, ignoring case, is removed, so entries differing only in
// case all go. remove_if moves the kept entries to the front, and erase drops the tail.
void RemoveListEntry(const SettingKey& key, std::vector<std::u16string>& list, const std::string& entry)
{
    const std::u16string text = Trim(FromUtf8(entry));
    const auto removed =
        std::remove_if(list.begin(), list.end(), [&](const std::u16string& item) { return EqualsNoCase(item, text); });
    if (removed == list.end())
        throw CommandError{"there is no entry '" + entry + "' in " + key.key};
    list.erase(removed, list.end());
}

// Any number of --add and --remove options apply to the loaded list in the order given. Only when
// there are none is a positional value read as the whole new list.
void SetList(const SettingKey& key, WebsiteSettings& settings, Arguments& args)
{
    std::vector<std::u16string>& list = settings.*key.list;
    bool changed = false;
    for (;;) {
        if (const auto added = args.TakeOption("--add")) {
            AddListEntry(key, list, *added);
        } else if (const auto removed = args.TakeOption("--remove")) {
            RemoveListEntry(key, list, *removed);
        } else {
            break;
        }
        changed = true;
    }
    if (!changed) {
        // A whole new list: comma-separated entries; an empty value empties the list.
        const std::string value = args.TakePositional("a value (entries separated by commas) or --add/--remove");
        list.clear();
        std::size_t start = 0;
        // Using <= lets the last piece be taken even when it is empty. For example, 'a,,b ' gives
        // 'a', '' and 'b '; the blank piece is skipped and 'b ' is trimmed on adding. An empty
        // value gives one empty piece, so the list is left cleared.
        while (start <= value.size()) {
            const std::size_t comma = std::min(value.find(',', start), value.size());
            const std::string entry = value.substr(start, comma - start);
            if (!Trim(FromUtf8(entry)).empty())
                AddListEntry(key, list, entry);
            start = comma + 1;
        }
    }
    SortSettingsList(list);
}

void SetValue(const SettingKey& key, WebsiteSettings& settings, Arguments& args, std::ostream& err)
{
    if (key.kind == SettingKind::List) {
        SetList(key, settings, args);
        return;
    }
    const std::string value = args.TakePositional("a value for " + std::string(key.key));
    switch (key.kind) {
    case SettingKind::Text: settings.*key.text = FromUtf8(value); break;
    case SettingKind::StartUri: settings.*key.text = WebsiteStartOrThrow(value); break;
    case SettingKind::SiteUrl: settings.*key.text = SiteUrlOrThrow(value); break;
    case SettingKind::Number: {
        const std::int64_t number = ParseWholeNumber(value, key.key);
        // A number key without its own range gets 0 to INT32_MAX. The 64-bit parse lets values
        // past INT32_MAX reach NumberInRange instead of failing as unparsable.
        const SettingRange range = key.range.value_or(SettingRange{0, INT32_MAX, 0});
        settings.*key.number = NumberInRange(key.key, number, range, err);
        break;
    }
    case SettingKind::Flag:
        // Only the exact texts 0 and 1 are accepted; 'true' and '01' are refused.
        if (value != "0" && value != "1")
            throw CommandError{std::string(key.key) + " is 0 or 1, not '" + value + "'"};
        settings.*key.flag = value == "1";
        break;
    case SettingKind::ReadOnly:
        throw CommandError{std::string(key.key) + " is set by a completed crawl and cannot be changed"};
    case SettingKind::List: break;
    }
}

}  // namespace

// The start URI is checked before the workspace is opened or locked, so a bad URI changes nothing.
// CreateNew runs under the edit lock, and NAME and URI are set before the first save.
int AddCommand(Arguments& args, const CommandContext& context)
{
    const std::string name = args.TakePositional("website name");
    const std::string entered = args.TakePositional("start URI");
    ExpectNoMore(args, "add");
    const std::u16string uri = WebsiteStartOrThrow(entered);
    const std::filesystem::path workspace = OpenWorkspace(context);
    const WorkspaceLock lock = LockForEdit(workspace);
    WebsiteSettings settings;
    if (!CreateNew(settings, workspace))
        throw CommandError{"cannot create a project file in " + workspace.string()};
    settings.NAME = FromUtf8(name);
    settings.URI = uri;
    SaveWebsite(settings);
    context.out << "added website " << WebsiteSelector(settings.projectFilePath) << ": " << name << "  " << ToUtf8(uri)
                << '\n';
    return 0;
}

// Prints one tab-separated line per website: its 1-based number, file-name selector, NAME, URI,
// and LAST or 'never crawled'. One settings object is reused for every Load.
int ListCommand(Arguments& args, const CommandContext& context)
{
    ExpectNoMore(args, "list");
    const std::filesystem::path workspace = OpenWorkspace(context);
    const WebsiteList list = ListWebsites(workspace);
    if (list.size() == 0) {
        context.out << "no websites in " << workspace.string() << "; add one with 'corvane add NAME URI'\n";
        return 0;
    }
    WebsiteSettings settings;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Load(settings, list.paths[i]);
        context.out << (i + 1) << '\t' << WebsiteSelector(list.paths[i]) << '\t' << ToUtf8(settings.NAME) << '\t'
                    << ToUtf8(settings.URI) << '\t' << (settings.LAST.empty() ? "never crawled" : ToUtf8(settings.LAST))
                    << '\n';
    }
    return 0;
}

int ShowCommand(Arguments& args, const CommandContext& context)
{
    const std::string number = args.TakePositional("website number");
    ExpectNoMore(args, "show");
    WebsiteSettings settings;
    LoadWebsite(ListWebsites(OpenWorkspace(context)), number, settings);
    context.out << "website\t" << WebsiteSelector(settings.projectFilePath) << '\n'
                << "project file\t" << ToUtf8(settings.projectFilePath) << '\n';
    for (const SettingKey& key : SettingKeys())
        context.out << key.key << '\t' << SettingValueText(settings, key) << '\n';
    return 0;
}

// The key is looked up before the workspace is opened, so an unknown key fails without touching
// it. Leftover arguments are refused before SaveWebsite, so a malformed command writes nothing.
int SetCommand(Arguments& args, const CommandContext& context)
{
    const std::string number = args.TakePositional("website number");
    const std::string keyName = args.TakePositional("setting key");
    const SettingKey* key = FindSettingKey(keyName);
    if (!key)
        throw CommandError{"'" + keyName + "' is not a setting key (see 'corvane show N')"};
    const std::filesystem::path workspace = OpenWorkspace(context);
    // Held from reading to writing, so that a crawl's completion or another `set` cannot slip in between.
    const WorkspaceLock lock = LockForEdit(workspace);
    WebsiteSettings settings;
    LoadWebsite(ListWebsites(workspace), number, settings);
    SetValue(*key, settings, args, context.err);
    ExpectNoMore(args, "set");
    SaveWebsite(settings);
    context.out << key->key << '\t' << SettingValueText(settings, *key) << '\n';
    return 0;
}

// Without --yes, the command asks on err and reads one line from in, which is allowed only when
// input is a terminal. Only 'y', 'Y' or 'yes' goes on. Anything else, including an empty line or
// end of input, prints 'nothing deleted'.
int DeleteCommand(Arguments& args, const CommandContext& context)
{
    const std::string number = args.TakePositional("website number");
    const bool yes = args.TakeFlag("--yes");
    ExpectNoMore(args, "delete");
    const std::filesystem::path workspace = OpenWorkspace(context);
    const WebsiteList list = ListWebsites(workspace);
    const std::size_t position = WebsitePosition(list, number);
    if (!yes && !context.inputIsTerminal)
        throw CommandError{"add --yes to delete a website without being asked"};
    WebsiteSettings settings;
    if (!yes) {
        Load(settings, list.paths[position]);
        context.err << "Delete website " << number << " \"" << ToUtf8(settings.NAME) << "\" (" << ToUtf8(settings.URI)
                    << ") and all its files? [y/N] " << std::flush;
        std::string answer;
        std::getline(context.in, answer);
        if (answer != "y" && answer != "Y" && answer != "yes") {
            context.out << "nothing deleted\n";
            return 0;
        }
    }
    // Taken after the question, so that a crawl's completion never waits for an answer.
    const WorkspaceLock lock = LockForEdit(workspace);
    std::error_code failure;
    const DeleteOutcome outcome = DeleteWebsite(
        list, position, settings, [](const WebsiteSettings&) { return true; }, &failure);
    // ProjectFileKept is the only outcome treated as failure, and its message takes the error text
    // from failure.
    if (outcome == DeleteOutcome::ProjectFileKept)
        throw CommandError{"cannot delete website " + number + ": " + ToUtf8(settings.projectFilePath) + ": " +
                           failure.message()};
    context.out << "deleted website " << number << ": " << ToUtf8(settings.NAME) << '\n';
    return 0;
}

}  // namespace corvane::cli
