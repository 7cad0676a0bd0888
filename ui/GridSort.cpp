#include "ui/GridSort.h"

#include "text/Utf16Text.h"

#include <algorithm>
#include <cstdint>

namespace corvane {

namespace {

struct KeyedRow {
    std::int64_t key;
    const PageRecord* row;
};

// Three folded code units from `offset` on, each stored as unit + 1 in 21 bits so that the end of a
// text (0) sorts before every unit: comparing keys compares those units exactly, shorter texts first.
constexpr std::size_t kUnitsPerKey = 3;

std::int64_t PackedUnits(std::u16string_view text, std::size_t offset)
{
    std::int64_t key = 0;
    for (std::size_t i = offset; i < offset + kUnitsPerKey; ++i)
        key = (key << 21) | (i < text.size() ? AsciiLower(text[i]) + 1 : 0);
    return key;
}

// A key whose last unit is the end of the text leaves nothing further to compare.
bool TextEnds(std::int64_t key)
{
    return (key & 0x1FFFFF) == 0;
}

std::size_t FoldedCommonPrefix(std::u16string_view a, std::u16string_view b, std::size_t limit)
{
    limit = std::min({limit, a.size(), b.size()});
    std::size_t i = 0;
    while (i < limit && AsciiLower(a[i]) == AsciiLower(b[i]))
        ++i;
    return i;
}

// Stable, and skipped when the range is in order already (the rows of a refill usually arrive in URI
// order, and stable sorting an ordered range would change nothing).
template <typename Iterator>
void StableSortByKey(Iterator begin, Iterator end, SortDirection direction)
{
    const auto ascending = [](const KeyedRow& a, const KeyedRow& b) { return a.key < b.key; };
    const auto descending = [](const KeyedRow& a, const KeyedRow& b) { return b.key < a.key; };
    if (direction == SortDirection::Ascending) {
        if (!std::is_sorted(begin, end, ascending))
            std::stable_sort(begin, end, ascending);
    } else if (!std::is_sorted(begin, end, descending)) {
        std::stable_sort(begin, end, descending);
    }
}

void ApplyOrder(std::vector<const PageRecord*>& rows, const std::vector<KeyedRow>& keyed)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].row;
}

void SortByNumber(std::vector<const PageRecord*>& rows, GridColumn column, SortDirection direction)
{
    std::vector<KeyedRow> keyed;
    keyed.reserve(rows.size());
    for (const PageRecord* row : rows)
        keyed.push_back({NumberSortKey(*row, column), row});
    StableSortByKey(keyed.begin(), keyed.end(), direction);
    ApplyOrder(rows, keyed);
}

// Texts are sorted a few folded units at a time, most significant first: the rows are sorted on a packed
// key of the units at one offset, then every run of equal keys on the units after them, and so on. Keys
// live beside the row pointers, so the sorting itself never touches the texts; each text is read once per
// level. Comparing whole texts instead would walk the long prefixes that a site's URIs share, through a
// cache miss per comparison. The units every text shares are skipped first.
void SortByText(std::vector<const PageRecord*>& rows, GridColumn column, SortDirection direction)
{
    const std::u16string& first = TextSortKey(*rows.front(), column);
    std::size_t shared = first.size();
    for (const PageRecord* row : rows) {
        shared = FoldedCommonPrefix(first, TextSortKey(*row, column), shared);
        if (shared == 0)
            break;
    }
    std::vector<KeyedRow> keyed;
    keyed.reserve(rows.size());
    for (const PageRecord* row : rows)
        keyed.push_back({0, row});

    struct Range {
        std::size_t begin;
        std::size_t end;
        std::size_t offset;
    };
    std::vector<Range> pending{{0, keyed.size(), shared}};
    while (!pending.empty()) {
        const Range range = pending.back();
        pending.pop_back();
        const auto begin = keyed.begin() + static_cast<std::ptrdiff_t>(range.begin);
        const auto end = keyed.begin() + static_cast<std::ptrdiff_t>(range.end);
        for (auto it = begin; it != end; ++it)
            it->key = PackedUnits(TextSortKey(*it->row, column), range.offset);
        StableSortByKey(begin, end, direction);
        for (auto run = begin; run != end;) {
            const auto runEnd = std::find_if(run, end, [&](const KeyedRow& r) { return r.key != run->key; });
            // Texts that end within the key are equal and keep their order.
            if (runEnd - run > 1 && !TextEnds(run->key))
                pending.push_back({static_cast<std::size_t>(run - keyed.begin()),
                                   static_cast<std::size_t>(runEnd - keyed.begin()), range.offset + kUnitsPerKey});
            run = runEnd;
        }
    }
    ApplyOrder(rows, keyed);
}

bool HasAsciiUpper(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
}

bool FoldedLess(std::u16string_view a, std::u16string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t x = AsciiLower(a[i]);
        const char16_t y = AsciiLower(b[i]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

}  // namespace

GridSortState GridSortState::AfterClick(GridColumn clicked) const
{
    if (clicked != column)
        return {clicked, SortDirection::Ascending};
    return {column, direction == SortDirection::Ascending ? SortDirection::Descending : SortDirection::Ascending};
}

void SortGridRows(std::vector<const PageRecord*>& rows, GridColumn column, SortDirection direction)
{
    if (rows.size() < 2)
        return;
    switch (ColumnInfo(column).sortKey) {
    case SortKeyKind::Number: SortByNumber(rows, column, direction); break;
    case SortKeyKind::Text: SortByText(rows, column, direction); break;
    case SortKeyKind::None: break;
    }
}

void SortCodeUnitOrderedRowsByUri(std::vector<const PageRecord*>& rows)
{
    // Folding changes nothing in a URI without upper-case letters, so those rows are in order already;
    // only the others are sorted, then both merged. Of two URIs equal but for case, one with upper-case
    // letters and one without, the one with them is the smaller by code unit, so it came first in `rows`;
    // the merge keeps it first.
    std::vector<const PageRecord*> lower;
    std::vector<const PageRecord*> upper;
    lower.reserve(rows.size());
    for (const PageRecord* row : rows)
        (HasAsciiUpper(row->uri) ? upper : lower).push_back(row);
    if (upper.empty())
        return;
    SortGridRows(upper, GridColumn::Uri, SortDirection::Ascending);
    std::size_t l = 0;
    std::size_t u = 0;
    std::size_t out = 0;
    while (l < lower.size() && u < upper.size())
        rows[out++] = FoldedLess(lower[l]->uri, upper[u]->uri) ? lower[l++] : upper[u++];
    std::copy(lower.begin() + static_cast<std::ptrdiff_t>(l), lower.end(),
              rows.begin() + static_cast<std::ptrdiff_t>(out));
    out += lower.size() - l;
    std::copy(upper.begin() + static_cast<std::ptrdiff_t>(u), upper.end(),
              rows.begin() + static_cast<std::ptrdiff_t>(out));
}

}  // namespace corvane
