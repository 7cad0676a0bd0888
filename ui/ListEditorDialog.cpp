/*
 * Edits one of a website's four string lists. OpenListEditor copies the stored list and sorts it
 * in shown order. Add and Replace insert the field's text at its sorted place unless an entry
 * already equals it without case, and they keep `selected` pointing at the right entry.
 * AcceptListEditor trims every entry, drops empty ones and sorts the list for storage.
 */
#include "ui/ListEditorDialog.h"

#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

// Alphabetical as a sorted list control shows it; texts that differ only in letter case keep code-unit
// order, so the order never depends on how the entries arrived.
bool ShownBefore(const std::u16string& a, const std::u16string& b)
{
    // "ABC" and "abc" fold equal, so the code-unit compare puts "ABC" first because 'A' is below
    // 'a'.
    const int folded = ToLowerAscii(a).compare(ToLowerAscii(b));
    return folded != 0 ? folded < 0 : a < b;
}

bool HasEntryEqualTo(const ListEditorState& state, std::u16string_view text)
{
    // Duplicates are found without case, so "Foo" is not added while "foo" is present.
    return std::any_of(state.entries.begin(), state.entries.end(),
                       [&](const std::u16string& entry) { return EqualsNoCase(entry, text); });
}

// Inserts in shown order and keeps the selection on the entry it was on.
void InsertEntry(ListEditorState& state, std::u16string text)
{
    // upper_bound places the new entry after any it ties with. If selected is 2 and the insert
    // lands at index 1, selected becomes 3.
    const auto at = std::upper_bound(state.entries.begin(), state.entries.end(), text, ShownBefore);
    const auto index = static_cast<std::size_t>(at - state.entries.begin());
    state.entries.insert(at, std::move(text));
    if (state.selected && *state.selected >= index)
        ++*state.selected;
}

void EraseSelected(ListEditorState& state)
{
    // Callers check that `selected` is set first.
    state.entries.erase(state.entries.begin() + static_cast<std::ptrdiff_t>(*state.selected));
    state.selected.reset();
}

}  // namespace

ListEditorTextNumbers ListEditorTexts(ListKind kind)
{
    switch (kind) {
    // Includes and any value outside the switch fall through to the last set of numbers.
    case ListKind::Excludes: return {238, 241, 244};
    case ListKind::HomePageNames: return {239, 242, 245};
    case ListKind::BlackList: return {281, 282, 283};
    case ListKind::Includes: break;
    }
    return {237, 240, 243};
}

// Returns a pointer to the matching member, so the caller reads and writes the right list of a
// WebsiteSettings.
std::vector<std::u16string> WebsiteSettings::*ListSetting(ListKind kind)
{
    switch (kind) {
    case ListKind::Excludes: return &WebsiteSettings::EXCLUDES;
    case ListKind::HomePageNames: return &WebsiteSettings::HPNAMES;
    case ListKind::BlackList: return &WebsiteSettings::BLACKLIST;
    case ListKind::Includes: break;
    }
    return &WebsiteSettings::INCLUDES;
}

ListEditorState OpenListEditor(ListKind kind, const std::vector<std::u16string>& stored)
{
    ListEditorState state;
    state.kind = kind;
    state.entries = stored;
    std::sort(state.entries.begin(), state.entries.end(), ShownBefore);
    return state;
}

void SelectListEntry(ListEditorState& state, std::size_t index)
{
    if (index >= state.entries.size())
        return;
    state.selected = index;
    std::u16string trimmed = Trim(state.entries[index]);
    // An entry that is only blanks is selected but leaves the field unchanged.
    if (!trimmed.empty())
        state.field = std::move(trimmed);
}

void AddListEntry(ListEditorState& state)
{
    // The prefix test is case-sensitive, and a rejected Includes entry keeps the field text for
    // correction.
    if (state.kind == ListKind::Includes && !state.field.starts_with(u"http://") &&
        !state.field.starts_with(u"https://"))
        return;
    // An empty field can be inserted here, but AcceptListEditor drops it.
    if (!HasEntryEqualTo(state, state.field))
        InsertEntry(state, state.field);
    state.field.clear();
}

void ReplaceListEntry(ListEditorState& state)
{
    if (!state.selected)
        return;
    // If the field equals any entry, the selected one included, nothing is replaced and the
    // selection stays. A replacement clears the selection.
    if (!HasEntryEqualTo(state, state.field)) {
        EraseSelected(state);
        InsertEntry(state, state.field);
    }
    state.field.clear();
}

void DeleteListEntry(ListEditorState& state)
{
    if (!state.selected)
        return;
    EraseSelected(state);
    state.field.clear();
}

std::vector<std::u16string> AcceptListEditor(const ListEditorState& state)
{
    std::vector<std::u16string> list;
    for (const std::u16string& entry : state.entries) {
        // Entries are trimmed only here, so the duplicate checks before this point compare
        // untrimmed text.
        std::u16string trimmed = Trim(entry);
        if (!trimmed.empty())
            list.push_back(std::move(trimmed));
    }
    SortSettingsList(list);
    return list;
}

}  // namespace corvane
