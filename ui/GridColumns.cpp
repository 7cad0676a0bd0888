/*
 * Maps each grid column to its fixed facts, its cell text, its sort key and a row icon, all
 * computed from a PageRecord and a GridTexts gathered once from the language file. A column's enum
 * value indexes one table, so the table's order follows GridColumn. Text sort keys and OrUnknown
 * return references into the record or the texts rather than copies, so those must outlive the
 * result. CellText reuses NumberSortKey for the length columns, so a shown length and its sort
 * order agree.
 */
#include "ui/GridColumns.h"

#include "model/LinkVerdict.h"
#include "store/LanguageTexts.h"
#include "text/Utf16Text.h"

namespace corvane {

namespace {

using enum CellAlignment;
using enum SortKeyKind;

// One entry per GridColumn in enum order: header text number, alignment, sort kind and script
// name; the blank column's 0 leaves its header empty.
constexpr std::array<GridColumnInfo, kGridColumnCount> kColumns{{
    {501, Left, Text, "uri"},
    {502, Left, Number, "external"},
    {503, Left, Number, "status"},
    {504, Left, Text, "content-type"},
    {505, Right, Number, "size"},
    {523, Left, Text, "charset"},
    {506, Right, Number, "depth"},
    {507, Right, Number, "links-in"},
    {508, Right, Number, "links-out"},
    {512, Left, Text, "md5"},
    {513, Left, Text, "title"},
    {539, Right, Number, "title-length"},
    {542, Left, Text, "description"},
    {543, Right, Number, "description-length"},
    {540, Left, Text, "keywords"},
    {541, Right, Number, "keywords-length"},
    {544, Left, Text, "meta-refresh"},
    {547, Left, Text, "robots"},
    {548, Left, Text, "canonical"},
    {957, Left, Number, "verdict"},
    {0, Left, None, ""},
}};

// Returns a reference to either the record's value or the texts' unknown mark.
const std::u16string& OrUnknown(const std::u16string& value, const GridTexts& texts)
{
    return value.empty() ? texts.unknownValue : value;
}

// A grouped count or length, with the unknown mark for 0.
std::u16string GroupedOrUnknown(std::int64_t value, const GridTexts& texts)
{
    // For example 0 gives the unknown mark and 1234 gives "1.234".
    return value == 0 ? texts.unknownValue : GroupDigits(value);
}

std::u16string StatusText(const PageRecord& record, const GridTexts& texts)
{
    // A record with code 0 and no text would read "0 ()"; otherwise for example 404 and "Not
    // Found" give "404 (Not Found)".
    if (record.statusCode == 0 && record.statusText.empty())
        return texts.unknownValue;  // "0 ()"
    return ToText(record.statusCode) + u" (" + record.statusText + u")";
}

bool Contains(std::u16string_view text, std::u16string_view part)
{
    return text.find(part) != text.npos;
}

}  // namespace

const GridColumnInfo& ColumnInfo(GridColumn column)
{
    // The enum value is used directly as the index into kColumns.
    return kColumns[static_cast<std::size_t>(column)];
}

CellElide ElideOf(GridColumn column)
{
    // Only the URI and canonical columns elide in the middle.
    const bool address = column == GridColumn::Uri || column == GridColumn::Canonical;
    return address ? CellElide::Middle : CellElide::End;
}

const std::u16string& TextSortKey(const PageRecord& record, GridColumn column)
{
    switch (column) {
    case GridColumn::Uri: return record.uri;
    case GridColumn::ContentType: return record.contentType;
    case GridColumn::Charset: return record.charset;
    case GridColumn::Md5: return record.md5;
    case GridColumn::Title: return record.title;
    case GridColumn::Description: return record.description;
    case GridColumn::Keywords: return record.keywords;
    case GridColumn::MetaRefresh: return record.metaRefresh;
    case GridColumn::Robots: return record.robots;
    case GridColumn::Canonical: return record.canonical;
    default: break;
    }
    // Non-text columns get a static empty string, so the returned reference stays valid after the
    // call.
    static const std::u16string none;
    return none;
}

std::int64_t NumberSortKey(const PageRecord& record, GridColumn column)
{
    switch (column) {
    // Internal pages (0) sort before external ones (1); lengths below count UTF-16 code units, and
    // the verdict sorts by its enum value.
    case GridColumn::Location: return record.external ? 1 : 0;
    case GridColumn::Status: return record.statusCode;
    case GridColumn::Size: return record.size;
    case GridColumn::Depth: return record.depth;
    case GridColumn::LinksIn: return static_cast<std::int64_t>(record.linksIn.size());
    case GridColumn::LinksOut: return static_cast<std::int64_t>(record.linksOut.size());
    case GridColumn::TitleLength: return static_cast<std::int64_t>(record.title.size());
    case GridColumn::DescriptionLength: return static_cast<std::int64_t>(record.description.size());
    case GridColumn::KeywordsLength: return static_cast<std::int64_t>(record.keywords.size());
    case GridColumn::Verdict: return static_cast<std::int64_t>(VerdictOf(record));
    default: return 0;
    }
}

GridTexts GridTextsFromLanguage()
{
    GridTexts texts;
    for (int i = 0; i < kGridColumnCount; ++i) {
        // The blank column's header number 0 skips the lookup and keeps an empty header.
        if (const int number = kColumns[static_cast<std::size_t>(i)].headerText)
            texts.headers[static_cast<std::size_t>(i)] = LanguageText(number);
    }
    texts.internalPage = LanguageText(509);
    texts.externalPage = LanguageText(510);
    texts.unknownValue = LanguageText(511);
    // Text 100 is "Add website", the caption of a page link; the window's own name has a text of its own.
    texts.windowTitle = LanguageText(500);
    texts.allPages = LanguageText(534);
    texts.filteredPages = LanguageText(970);
    texts.countOf = LanguageText(971);
    texts.onePage = LanguageText(972);
    texts.pages = LanguageText(973);
    texts.linksInLabel = LanguageText(550);
    texts.linksOutLabel = LanguageText(551);
    texts.uriSearchLabel = LanguageText(535);
    texts.titleSearchLabel = LanguageText(536);
    texts.descriptionSearchLabel = LanguageText(537);
    texts.keywordsSearchLabel = LanguageText(538);
    texts.noSelectionText = LanguageText(553);
    texts.noSelectionCaption = LanguageText(552);
    // Indexed by LinkVerdict; position 0 stays empty because CellText shows the unknown mark for
    // LinkVerdict::None instead.
    texts.verdicts = {
        u"", LanguageText(953), LanguageText(954), LanguageText(955), LanguageText(956), LanguageText(952)};
    texts.recheckedNote = LanguageText(960);
    return texts;
}

std::u16string CellText(const PageRecord& record, GridColumn column, const GridTexts& texts, bool skipExternal)
{
    // External pages skipped by the crawl have no response, so their status, size and links-out
    // cells show the unknown mark.
    const bool neverRequested = skipExternal && record.external;
    switch (column) {
    case GridColumn::Uri: return record.uri;
    case GridColumn::Location: return record.external ? texts.externalPage : texts.internalPage;
    case GridColumn::Status: return neverRequested ? texts.unknownValue : StatusText(record, texts);
    case GridColumn::ContentType: return record.contentType;
    case GridColumn::Size: return neverRequested ? texts.unknownValue : GroupedOrUnknown(record.size, texts);
    case GridColumn::Charset: return OrUnknown(record.charset, texts);
    // Depth and links-in show 0 as a number, unlike size and the length columns, which show the
    // unknown mark for 0.
    case GridColumn::Depth: return GroupDigits(record.depth);
    case GridColumn::LinksIn: return GroupDigits(static_cast<std::int64_t>(record.linksIn.size()));
    case GridColumn::LinksOut:
        return neverRequested ? texts.unknownValue : GroupDigits(static_cast<std::int64_t>(record.linksOut.size()));
    case GridColumn::Md5: return OrUnknown(record.md5, texts);
    case GridColumn::Title: return OrUnknown(record.title, texts);
    // A length of 0 shows the unknown mark, not "0".
    case GridColumn::TitleLength: return GroupedOrUnknown(NumberSortKey(record, column), texts);
    case GridColumn::Description: return OrUnknown(record.description, texts);
    case GridColumn::DescriptionLength: return GroupedOrUnknown(NumberSortKey(record, column), texts);
    case GridColumn::Keywords: return OrUnknown(record.keywords, texts);
    case GridColumn::KeywordsLength: return GroupedOrUnknown(NumberSortKey(record, column), texts);
    case GridColumn::MetaRefresh: return OrUnknown(record.metaRefresh, texts);
    case GridColumn::Robots: return OrUnknown(record.robots, texts);
    case GridColumn::Canonical: return OrUnknown(record.canonical, texts);
    case GridColumn::Verdict: {
        const LinkVerdict verdict = VerdictOf(record);
        const std::u16string& text =
            verdict == LinkVerdict::None ? texts.unknownValue : texts.verdicts[static_cast<std::size_t>(verdict)];
        // A rechecked record gets the note in parentheses after its verdict text.
        return (record.notes & kNoteRechecked) ? text + u" (" + texts.recheckedNote + u")" : text;
    }
    case GridColumn::Blank: break;
    }
    // The blank column, and any value outside the enum, shows an empty cell.
    return {};
}

// Each later matching rule replaces the icon, so for example an external page with status 404 gets
// 3, and a mailto: address gets 6 whatever its type or status.
int RowIcon(const PageRecord& record)
{
    // Later rules override earlier ones.
    int icon = 11;
    const std::u16string_view type = record.contentType;
    if (type.starts_with(u"text/html"))
        icon = 5;
    if (type.starts_with(u"image/"))
        icon = 12;
    if (Contains(type, u"javascript"))
        icon = 13;
    if (Contains(type, u"text/css"))
        icon = 14;
    if (record.external)
        icon = 2;
    const std::int32_t status = record.statusCode;
    // Status 301 gets its own icon; every other 3xx code shares one.
    if (status >= 300 && status <= 399)
        icon = status == 301 ? 9 : 10;
    if (status >= 400 && status <= 499)
        icon = 3;
    if (status >= 500 && status <= 599)
        icon = 4;
    if (record.uri.starts_with(u"mailto:"))
        icon = 6;
    return icon;
}

}  // namespace corvane
