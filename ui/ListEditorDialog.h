// The list editor without its widgets: one of the four string lists of a website (include, exclude and
// black list, home-page names), edited with Add, Replace and Delete, and handed back on OK.
// User-interface thread.
#pragma once

#include "model/WebsiteSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane {

enum class ListKind { Includes = 0, Excludes = 1, HomePageNames = 2, BlackList = 3 };

struct ListEditorTextNumbers {
    int title;
    int heading;
    int explanation;
};
ListEditorTextNumbers ListEditorTexts(ListKind kind);

struct ListEditorButtonTextNumbers {
    int ok = 246;
    int cancel = 247;
    int add = 248;
    int replace = 249;
    int remove = 250;
};
inline constexpr ListEditorButtonTextNumbers kListEditorButtonTexts;

// The website list that a kind edits.
std::vector<std::u16string> WebsiteSettings::*ListSetting(ListKind kind);

struct ListEditorState {
    ListKind kind = ListKind::Includes;
    std::vector<std::u16string> entries;  // in the order the list shows them: alphabetical, ASCII case ignored
    std::optional<std::size_t> selected;
    std::u16string field;
};

ListEditorState OpenListEditor(ListKind kind, const std::vector<std::u16string>& stored);

// Selects entry `index` and copies it, trimmed, into the field; a blank entry leaves the field alone.
void SelectListEntry(ListEditorState& state, std::size_t index);

// Adds the field's text unchanged unless an entry equal to it (ASCII case ignored) exists, then empties
// the field. The include list takes only texts beginning with "http://" or "https://"; any other Add
// there does nothing at all.
void AddListEntry(ListEditorState& state);

// With an entry selected: replaces it by the field's text unless an entry equal to the text (ASCII case
// ignored) exists, and empties the field either way. No scheme rule here, also not for the include list.
void ReplaceListEntry(ListEditorState& state);

// With an entry selected: removes it and empties the field.
void DeleteListEntry(ListEditorState& state);

// OK: the new website list: every entry trimmed, blank ones left out, sorted as settings lists are held.
std::vector<std::u16string> AcceptListEditor(const ListEditorState& state);

}  // namespace corvane
