#include "ui/CsvExport.h"

#include "store/AtomicFile.h"
#include "store/CharsetWriter.h"
#include "store/ExportFailure.h"
#include "store/LanguageTexts.h"
#include "text/RequestUri.h"
#include "text/Utf16Text.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr int kCsvFilesFilter = 559;

constexpr std::u16string_view kLineEnd = u"\r\n";
// Rows converted per piece: large enough that iconv's set-up cost vanishes, small enough to stay in the caches.
constexpr std::size_t kRowsPerPiece = 2048;

bool NeedsQuotes(std::u16string_view field, char16_t delimiter)
{
    for (char16_t c : field) {
        if (c == delimiter || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

// A spreadsheet takes a cell that begins with one of these as a formula (OWASP, CSV injection).
bool StartsLikeAFormula(std::u16string_view field)
{
    return !field.empty() && std::u16string_view(u"=+-@\t\r").find(field.front()) != std::u16string_view::npos;
}

void AppendQuoted(std::u16string& out, std::u16string_view prefix, std::u16string_view field)
{
    out += u'"';
    out += prefix;
    for (char16_t c : field) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

void AppendNumber(std::u16string& out, std::int64_t value, char16_t delimiter)
{
    out += ToText(value);
    out += delimiter;
}

void AppendText(std::u16string& out, std::u16string_view value, char16_t delimiter)
{
    AppendPageText(out, value, delimiter);
    out += delimiter;
}

void AppendHeader(std::u16string& out, char16_t delimiter)
{
    for (std::size_t i = 0; i < kCsvColumnNames.size(); ++i) {
        if (i > 0)
            out += delimiter;
        AppendCsvField(out, kCsvColumnNames[i], delimiter);
    }
    out += kLineEnd;
}

void AppendRow(std::u16string& out, std::size_t position, const PageRecord& page, char16_t delimiter)
{
    AppendNumber(out, static_cast<std::int64_t>(position), delimiter);
    AppendText(out, RequestUriText(page.uri), delimiter);
    AppendNumber(out, page.statusCode, delimiter);
    AppendText(out, page.statusText, delimiter);
    AppendText(out, page.title, delimiter);
    AppendText(out, page.contentType, delimiter);
    AppendText(out, page.charset, delimiter);
    AppendNumber(out, page.size, delimiter);
    AppendText(out, page.description, delimiter);
    AppendText(out, page.keywords, delimiter);
    AppendNumber(out, page.depth, delimiter);
    AppendNumber(out, static_cast<std::int64_t>(page.linksIn.size()), delimiter);
    AppendNumber(out, static_cast<std::int64_t>(page.linksOut.size()), delimiter);
    AppendText(out, page.metaRefresh, delimiter);
    AppendText(out, page.robots, delimiter);
    AppendText(out, page.canonical, delimiter);
    AppendPageText(out, page.md5, delimiter);
    out += kLineEnd;
}

// ISO-2022-KR announces its character set once, at the start of the text; a converter started afresh for
// each piece would announce it again in the middle of the file.
bool CanConvertInPieces(std::u16string_view charset)
{
    return !EqualsNoCase(charset, u"iso-2022-kr");
}

// Converts and hands over one piece; only the first carries the byte-order mark.
bool FlushPiece(std::u16string& piece, const std::string& charset, bool first,
                const std::function<bool(std::string_view)>& sink)
{
    const std::optional<std::string> bytes =
        EncodeInCharset(piece, charset, first ? ByteOrderMark::Write : ByteOrderMark::Omit);
    piece.clear();
    return bytes && sink(*bytes);
}

}  // namespace

void AppendCsvField(std::u16string& out, std::u16string_view field, char16_t delimiter)
{
    if (NeedsQuotes(field, delimiter))
        AppendQuoted(out, {}, field);
    else
        out += field;
}

void AppendPageText(std::u16string& out, std::u16string_view field, char16_t delimiter)
{
    // A right-to-left override or a C1 control from a hostile page would rearrange or hide what a
    // spreadsheet shows; the cell shows it as a code instead.
    if (std::any_of(field.begin(), field.end(), IsInvisibleControl)) {
        AppendPageText(out, ShowInvisibleControls(field), delimiter);
        return;
    }
    if (StartsLikeAFormula(field))
        AppendQuoted(out, u"'", field);
    else
        AppendCsvField(out, field, delimiter);
}

bool WriteCsv(const std::vector<const PageRecord*>& rows, const CsvOptions& options,
              const std::function<bool(std::string_view)>& sink)
{
    const std::string charset = ToUtf8(options.charset);
    const std::size_t rowsPerPiece = CanConvertInPieces(options.charset) ? kRowsPerPiece : rows.size() + 1;
    std::u16string piece;
    AppendHeader(piece, options.delimiter);
    bool first = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        AppendRow(piece, i + 1, *rows[i], options.delimiter);
        // Pieces end after a line end, where every set (stateful ones included) is back in its initial state.
        if ((i + 1) % rowsPerPiece == 0) {
            if (!FlushPiece(piece, charset, first, sink))
                return false;
            first = false;
        }
    }
    return (piece.empty() && !first) || FlushPiece(piece, charset, first, sink);
}

bool SaveCsv(const std::filesystem::path& path, const std::vector<const PageRecord*>& rows, const CsvOptions& options,
             SaveFailure* failure)
{
    AtomicFileWriter file(path);
    const bool saved = file.Open() &&
        WriteCsv(rows, options, [&file](std::string_view bytes) { return file.Append(bytes); }) && file.Commit();
    if (!saved && failure) {
        // The file reports its own errors; a failure it did not see is the conversion's.
        failure->systemError = file.SystemError();
        failure->unconvertible = failure->systemError == 0;
    }
    return saved;
}

ExportResult ExportCsv(CsvExportShell& shell, const std::filesystem::path& configFile, UiLanguage language,
                       const std::vector<const PageRecord*>& rows)
{
    ProfileFile config;
    config.Load(configFile);  // a missing or unreadable file gives the defaults
    std::optional<CsvOptions> options = shell.AskCsvOptions(ReadCsvOptions(config, language));
    if (!options)
        return ExportResult::Cancelled;
    if (options->charset.empty())
        options->charset = kDefaultCsvCharset;
    // Remembering the choice is a convenience; a config.ini that cannot be written does not stop the export.
    WriteCsvOptions(configFile, *options);

    const std::optional<std::filesystem::path> path =
        shell.AskSaveFilePath({u"csv", u"export.csv", LanguageText(kCsvFilesFilter)});
    if (!path)
        return ExportResult::Cancelled;
    SaveFailure failure;
    if (!SaveCsv(*path, rows, *options, &failure)) {
        ShowSaveFailure(shell, *path, failure, options->charset);
        return ExportResult::Failed;
    }
    shell.OpenFile(*path);
    return ExportResult::Written;
}

}  // namespace corvane
