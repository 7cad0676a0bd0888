// The CSV export of the grid's rows: 17 columns of raw record values, RFC 4180 quoting, the chosen delimiter
// and character set, and the export command with its dialogs through a shell the front end implements.
// User-interface thread; the records are only read.
//
// Byte-order mark: the Unicode sets ("unicode", "utf-8", "utf-32", "utf-32be") begin with one, so that
// spreadsheet programs recognise the encoding; the other sets have none. A character that the chosen set
// cannot represent makes the export fail (nothing is written) rather than write an altered value; an
// unpaired surrogate is written as U+FFFD.
//
// Cells from crawled pages cannot plant a formula (OWASP's advice on CSV injection): a page text that
// begins with =, +, -, @, a tab or a CR is written with a leading apostrophe inside double quotes. The
// URI is written in the form it was requested in (RequestUriText), so it holds no control character.
#pragma once

#include "model/PageRecord.h"
#include "store/Configuration.h"
#include "store/ExportShell.h"
#include "store/SitemapExport.h"
#include "ui/CsvOptions.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr std::array<std::u16string_view, 17> kCsvColumnNames{
    u"ID",        u"URI",           u"Statuscode",  u"Status-Text", u"Title",      u"Content-Type",
    u"Charset",   u"Size",          u"Description", u"Keywords",    u"Link-Depth", u"Links-In",
    u"Links-Out", u"META-Redirect", u"META-Robots", u"Canonical",   u"Checksum"};

// Appends the field, enclosed in double quotes with every quote doubled when it contains the delimiter,
// a double quote, a CR or an LF, and as it is otherwise.
void AppendCsvField(std::u16string& out, std::u16string_view field, char16_t delimiter);
// A text from a crawled page: like AppendCsvField, but one that begins like a formula is written as
// a double quote, an apostrophe, the text with its quotes doubled and a double quote.
void AppendPageText(std::u16string& out, std::u16string_view field, char16_t delimiter);

// The CSV text in the options' charset, handed to `sink` in pieces: the header line, then one line per row
// with its position (from 1), each line ended by CR LF. The rows are converted a block at a time, so a large
// grid never exists as one text. False at the first piece that cannot be converted (unknown charset, a
// character the set lacks) or that the sink refuses.
bool WriteCsv(const std::vector<const PageRecord*>& rows, const CsvOptions& options,
              const std::function<bool(std::string_view)>& sink);

// WriteCsv into a file, replaced atomically; false with an existing file untouched, and `failure` (if
// given) saying whether a value or the file was the cause.
bool SaveCsv(const std::filesystem::path& path, const std::vector<const PageRecord*>& rows, const CsvOptions& options,
             SaveFailure* failure = nullptr);

// The export's dialogs beyond those of every export.
class CsvExportShell : public virtual ExportShell {
public:
    // The options dialog, opened with `current` (the delimiter's check box, the charset preselected by
    // PreselectedCsvCharset); the chosen options, with the charset ChosenCsvCharset gives, or nullopt when
    // it is cancelled.
    virtual std::optional<CsvOptions> AskCsvOptions(const CsvOptions& current) = 0;
};

// The export of the grid's rows: options dialog (from and back to config.ini), save dialog ("export.csv"),
// the file, then opening it; a failure shows language text 557, the path and its cause with caption 556.
ExportResult ExportCsv(CsvExportShell& shell, const std::filesystem::path& configFile, UiLanguage language,
                       const std::vector<const PageRecord*>& rows);

}  // namespace corvane
