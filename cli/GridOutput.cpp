/*
 * Renders a grid model as an aligned text table, and page records as a JSON array. The table takes
 * two passes: GridTableText cleans and measures the header and every row cell through
 * PrintableCell and CharacterCount to find each column's width. It then builds the same cells
 * again and writes them with AppendLine, which pads each cell by its column's alignment. Both
 * passes stop at kDataColumns, so the grid's last column is never printed. JSON goes through
 * JsonObject, a scoped writer that adds the braces and the commas between keys, with
 * AppendJsonString escaping each text.
 */
#include "cli/GridOutput.h"

#include "model/LinkVerdict.h"
#include "text/Utf16Text.h"

#include <cstdio>

namespace corvane::cli {

namespace {

// The cap includes the trailing ellipsis: a 70-character cell keeps 59 characters plus "…", 60 in
// all.
constexpr std::size_t kWidestCell = 60;
// Every loop over columns in this file stops here, leaving the last of kGridColumnCount columns
// out of headers, widths and rows.
constexpr int kDataColumns = kGridColumnCount - 1;

bool IsLowSurrogate(char16_t c)
{
    // Only trailing surrogates are tested, so a pair is counted once, at its leading unit.
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Characters as a terminal counts them, roughly: a surrogate pair is one.
std::size_t CharacterCount(std::u16string_view text)
{
    // Example: u"a" followed by one surrogate pair is 3 code units but counts 2. Combining marks
    // and wide characters still count one each, which is why the count is rough.
    std::size_t count = 0;
    for (char16_t c : text)
        count += IsLowSurrogate(c) ? 0 : 1;
    return count;
}

// The cell as it is printed: control characters (a tab or line break would break the table) as blanks,
// and at most kWidestCell characters.
std::u16string PrintableCell(std::u16string text)
{
    for (char16_t& c : text) {
        if (c < 0x20 || c == 0x7F)
            c = u' ';
    }
    if (CharacterCount(text) <= kWidestCell)
        return text;
    std::size_t kept = 0, end = 0;
    // Stops at kWidestCell - 1 kept characters to leave room for the ellipsis. Each step moves
    // past one unit, and past a following low surrogate too, so a pair is never split by the
    // resize.
    while (end < text.size() && kept < kWidestCell - 1) {
        ++end;
        if (end < text.size() && IsLowSurrogate(text[end]))
            ++end;
        ++kept;
    }
    text.resize(end);
    text += u'…';
    return text;
}

void AppendPadded(std::string& line, const std::u16string& cell, std::size_t width, CellAlignment alignment)
{
    // Widths are the maximum over these same cleaned cells, so this subtraction does not go below
    // zero here.
    const std::string padding(width - CharacterCount(cell), ' ');
    if (alignment == CellAlignment::Right)
        line += padding;
    line += ToUtf8(cell);
    if (alignment == CellAlignment::Left)
        line += padding;
}

void AppendLine(std::string& text, const std::array<std::u16string, kGridColumnCount>& cells,
                const std::array<std::size_t, kGridColumnCount>& widths)
{
    std::string line;
    for (int i = 0; i < kDataColumns; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (i > 0)
            line += "  ";
        AppendPadded(line, cells[at], widths[at], ColumnInfo(ColumnAt(i)).alignment);
    }
    // Strips padding left by a left-aligned last column or empty trailing cells. On an all-blank
    // line, npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
}

// Slots from kDataColumns on stay empty strings.
std::array<std::u16string, kGridColumnCount> RowCells(const GridModel& model, std::size_t row)
{
    std::array<std::u16string, kGridColumnCount> cells;
    for (int i = 0; i < kDataColumns; ++i)
        cells[static_cast<std::size_t>(i)] = PrintableCell(model.CellText(row, ColumnAt(i)));
    return cells;
}

void AppendJsonString(std::string& out, std::u16string_view text)
{
    out += '"';
    for (char c : ToUtf8(text)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Keys are written in call order, and the object closes when it goes out of scope. Its lifetime
// must therefore end before anything else is appended to the same string.
class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    ~JsonObject() { out_ += '}'; }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    void Number(const char* name, std::int64_t value) { Key(name) += std::to_string(value); }
    void Bool(const char* name, bool value) { Key(name) += value ? "true" : "false"; }
    void Text(const char* name, std::u16string_view value) { AppendJsonString(Key(name), value); }
    void Ids(const char* name, const IdList& ids)
    {
        std::string& out = Key(name);
        out += '[';
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i > 0)
                out += ',';
            out += std::to_string(ids[i]);
        }
        out += ']';
    }
    void Texts(const char* name, const TextList& texts)
    {
        std::string& out = Key(name);
        out += '[';
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendJsonString(out, texts[i]);
        }
        out += ']';
    }

private:
    // Adds the separating comma before every key but the first, then returns the buffer so the
    // caller appends the value directly. Names are written without escaping.
    std::string& Key(const char* name)
    {
        if (!first_)
            out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
        return out_;
    }
    std::string& out_;
    bool first_ = true;
};

}  // namespace

// Cells are built twice rather than stored, so the memory used stays at one row's cells whatever
// the row count.
std::string GridTableText(const GridModel& model)
{
    std::array<std::u16string, kGridColumnCount> headers;
    std::array<std::size_t, kGridColumnCount> widths{};
    for (int i = 0; i < kDataColumns; ++i) {
        const auto at = static_cast<std::size_t>(i);
        headers[at] = PrintableCell(model.Texts().headers[at]);
        widths[at] = CharacterCount(headers[at]);
    }
    // Cells are made twice (to measure, then to print) rather than all kept: a grid may hold a million rows.
    for (std::size_t row = 0; row < model.RowCount(); ++row) {
        const auto cells = RowCells(model, row);
        for (std::size_t at = 0; at < static_cast<std::size_t>(kDataColumns); ++at)
            widths[at] = std::max(widths[at], CharacterCount(cells[at]));
    }
    // The information line comes first and is not part of the aligned columns.
    std::string text = ToUtf8(model.InformationLine()) + '\n';
    AppendLine(text, headers, widths);
    for (std::size_t row = 0; row < model.RowCount(); ++row)
        AppendLine(text, RowCells(model, row), widths);
    return text;
}

// Every pointer in rows is dereferenced. The layout is "[\n{...},\n{...}\n]\n", and an empty
// vector gives "[]\n".
std::string GridJsonText(const std::vector<const PageRecord*>& rows)
{
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PageRecord& page = *rows[i];
        out += i == 0 ? "\n" : ",\n";
        // Declared inside the loop, so its destructor writes "}" before the next iteration adds
        // ",\n".
        JsonObject object(out);
        object.Number("id", page.id);
        object.Bool("external", page.external);
        object.Text("uri", page.uri);
        object.Number("statusCode", page.statusCode);
        object.Text("statusText", page.statusText);
        object.Text("contentType", page.contentType);
        object.Text("md5", page.md5);
        object.Number("size", page.size);
        object.Number("errorCount", page.errorCount);
        object.Ids("linksIn", page.linksIn);
        object.Ids("linksOut", page.linksOut);
        object.Texts("anchors", page.anchors);
        object.Text("title", page.title);
        object.Text("charset", page.charset);
        object.Number("depth", page.depth);
        object.Text("description", page.description);
        object.Text("keywords", page.keywords);
        object.Text("metaRefresh", page.metaRefresh);
        object.Text("robots", page.robots);
        object.Text("canonical", page.canonical);
        // The verdict is derived from the record at output time and written under its name;
        // "rechecked" is the kNoteRechecked bit of notes.
        object.Text("verdict", FromUtf8(VerdictName(VerdictOf(page))));
        object.Bool("rechecked", (page.notes & kNoteRechecked) != 0);
    }
    out += rows.empty() ? "]\n" : "\n]\n";
    return out;
}

}  // namespace corvane::cli
