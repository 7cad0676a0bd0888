// Which page records the grid shows: the seven filter toggles and the four search texts, and the test
// of one record against them. Plain values and a pure function; safe on any thread that may read the records.
#pragma once

#include "model/LinkVerdict.h"
#include "model/PageRecord.h"

#include <array>
#include <optional>
#include <string>

namespace corvane {

// The toggle buttons of the grid window, in toolbar order (button ids 1008, 1009, 1010, 1011, 1013,
// 1015, 1021).
enum class GridToggle { Internal, External, StatusBelow300, Status3xx, Status4xx, Status5xx, HtmlOnly };
inline constexpr int kGridToggleCount = 7;

// The search dialog's four fields. An empty text searches nothing.
struct GridSearchTexts {
    std::u16string uri;
    std::u16string title;
    std::u16string description;
    std::u16string keywords;

    bool Empty() const { return uri.empty() && title.empty() && description.empty() && keywords.empty(); }
    bool operator==(const GridSearchTexts&) const = default;
};

struct GridFilter {
    // As the window opens: every toggle on except HtmlOnly.
    std::array<bool, kGridToggleCount> toggles{true, true, true, true, true, true, false};
    GridSearchTexts search;
    std::optional<LinkVerdict> verdict;  // when set, only records with this verdict

    bool IsOn(GridToggle toggle) const { return toggles[static_cast<std::size_t>(toggle)]; }
    void Set(GridToggle toggle, bool on) { toggles[static_cast<std::size_t>(toggle)] = on; }
};

// True when the record passes every rule: its side (internal or external) is on; a status class whose
// toggle is off hides its pages (StatusBelow300 covers 0 to 299, so off also hides pages never answered);
// with HtmlOnly the content type contains "text/html"; each search text is contained in its field
// (uri, title, description, keywords), ASCII letters compared without case; a set verdict is the record's.
bool PassesGridFilter(const PageRecord& record, const GridFilter& filter);

}  // namespace corvane
