// The grid's 21 columns: header text, alignment, the text of a cell, the key a header click sorts by,
// and the icon of a row. Pure functions of a record and the texts passed in; safe on any thread that
// may read the records.
#pragma once

#include "model/PageRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// In display order.
enum class GridColumn {
    Uri,
    Location,  // internal or external
    Status,
    ContentType,
    Size,
    Charset,
    Depth,
    LinksIn,
    LinksOut,
    Md5,
    Title,
    TitleLength,
    Description,
    DescriptionLength,
    Keywords,
    KeywordsLength,
    MetaRefresh,
    Robots,
    Canonical,
    Verdict,  // ok, redirect, broken, unverified, or excluded by robots.txt
    Blank,    // shows nothing and sorts nothing
};
inline constexpr int kGridColumnCount = 21;

enum class CellAlignment { Left, Right };
enum class SortKeyKind { Text, Number, None };

struct GridColumnInfo {
    int headerText;  // language text number; 0 for the blank column's empty header
    CellAlignment alignment;
    SortKeyKind sortKey;
    std::string_view name;  // short stable name for scripts: "uri", "status", "title-length", ...
};

const GridColumnInfo& ColumnInfo(GridColumn column);

// Where a cell too narrow for its text leaves some out: an address loses its middle, so that its host and
// its page both stay in sight; any other text loses its end.
enum class CellElide { Middle, End };
CellElide ElideOf(GridColumn column);
inline GridColumn ColumnAt(int index)
{
    return static_cast<GridColumn>(index);
}

// The key of a Text column (compared without regard to ASCII case) and of a Number column.
const std::u16string& TextSortKey(const PageRecord& record, GridColumn column);
std::int64_t NumberSortKey(const PageRecord& record, GridColumn column);

// The language texts the grid shows, gathered once so that the cells need no look-up.
struct GridTexts {
    std::array<std::u16string, kGridColumnCount> headers;
    std::u16string internalPage;             // 509
    std::u16string externalPage;             // 510
    std::u16string unknownValue;             // 511, the mark for an empty value
    std::u16string windowTitle;              // 100
    std::u16string allPages;                 // 534, before the website's name on an unfiltered grid
    std::u16string filteredPages;            // 970, instead of allPages while a toggle hides pages
    std::u16string countOf;                  // 971, between the rows shown and the pages of the crawl
    std::u16string onePage;                  // 972, after a count of 1
    std::u16string pages;                    // 973, after any other count
    std::u16string linksInLabel;             // 550
    std::u16string linksOutLabel;            // 551
    std::u16string uriSearchLabel;           // 535
    std::u16string titleSearchLabel;         // 536
    std::u16string descriptionSearchLabel;   // 537
    std::u16string keywordsSearchLabel;      // 538
    std::u16string noSelectionText;          // 553
    std::u16string noSelectionCaption;       // 552
    std::array<std::u16string, 6> verdicts;  // by LinkVerdict: none (the unknown mark shows), 953 to 956, 952
    std::u16string recheckedNote;            // 960
};

// The texts from the loaded language file (empty where it sets none).
GridTexts GridTextsFromLanguage();

// The text of one cell. Empty values show texts.unknownValue; while `skipExternal` (the website's
// SKIPEXTERNAL) is on, an external page shows it in the status, size and links-out cells too, as such
// pages were never requested. Numbers are grouped with "." every three digits.
std::u16string CellText(const PageRecord& record, GridColumn column, const GridTexts& texts, bool skipExternal);

// Position of the row's icon in the shared image list.
int RowIcon(const PageRecord& record);

}  // namespace corvane
