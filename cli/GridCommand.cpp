/*
 * Parses the grid command's row options and its format, output, delimiter and charset flags, and
 * rejects flag combinations that do not fit the format. It then builds the grid model of website N
 * and writes it as a text table, JSON or CSV/TSV. Output goes to standard output or, with -o, to a
 * file written whole, whose path is then printed. CSV options start from the workspace
 * configuration and are then overridden by the flags.
 */
#include "cli/GridCommand.h"

#include "cli/GridOutput.h"
#include "cli/GridRowOptions.h"
#include "cli/SaveFailureText.h"
#include "store/AtomicFile.h"
#include "store/Configuration.h"
#include "text/Utf16Text.h"
#include "ui/CsvExport.h"

#include <ostream>

namespace corvane::cli {

namespace {

enum class GridFormat { Table, Csv, Tsv, Json };

GridFormat ParseFormat(const std::string& name)
{
    if (name == "table")
        return GridFormat::Table;
    if (name == "csv")
        return GridFormat::Csv;
    if (name == "tsv")
        return GridFormat::Tsv;
    if (name == "json")
        return GridFormat::Json;
    throw CommandError{"--format takes table, csv, tsv or json, not '" + name + "'"};
}

char16_t ParseDelimiter(const std::string& text)
{
    if (text != "," && text != ";")
        throw CommandError{"--delimiter takes , or ; not '" + text + "'"};
    // The check above leaves exactly "," or ";", so the first byte is the whole delimiter.
    return static_cast<char16_t>(text[0]);
}

std::u16string ParseCharset(const std::string& text)
{
    const std::u16string name = FromUtf8(text);
    // Matches ignoring case but returns the list's own spelling; for example, a name given in
    // lower case yields the entry as listed.
    for (std::u16string_view charset : kCsvCharsets) {
        if (EqualsNoCase(charset, name))
            return std::u16string(charset);
    }
    // The error lists every known charset, separated by ", ".
    std::string names;
    for (std::u16string_view charset : kCsvCharsets)
        names += (names.empty() ? "" : ", ") + ToUtf8(charset);
    throw CommandError{"--charset: unknown character set '" + text + "'; use one of " + names};
}

// The options the window's export would start from (config.ini, as the options dialog preselects them),
// then the flags given.
CsvOptions CsvOptionsFor(const std::filesystem::path& workspace, GridFormat format,
                         const std::optional<char16_t>& delimiter, const std::optional<std::u16string>& charset)
{
    const std::filesystem::path configFile = workspace / ToUtf8(kConfigFileName);
    ProfileFile config;
    // The return value is ignored, so a missing or unreadable file leaves the defaults in place.
    config.Load(configFile);  // missing: the defaults
    CsvOptions options = ReadCsvOptions(config, ReadConfiguration(config).language);
    options.charset = ChosenCsvCharset(PreselectedCsvCharset(options.charset));
    // TSV forces a tab before the flags; --delimiter is allowed only with csv, so it never
    // replaces the tab here.
    if (format == GridFormat::Tsv)
        options.delimiter = u'\t';
    if (delimiter)
        options.delimiter = *delimiter;
    if (charset)
        options.charset = *charset;
    return options;
}

// Writes `bytes` to the file or, without one, to standard output.
void Emit(const CommandContext& context, const std::optional<std::filesystem::path>& output, std::string_view bytes)
{
    // Standard output gets the raw bytes; a file is written atomically and only its path is
    // printed.
    if (!output) {
        context.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    SaveFailure failure;
    if (!WriteFileAtomically(*output, bytes, &failure.systemError))
        throw CommandError{"cannot write " + output->string() + ": " + SaveFailureText(failure, {})};
    context.out << output->string() << '\n';
}

void EmitCsv(const CommandContext& context, const std::optional<std::filesystem::path>& output,
             const std::vector<const PageRecord*>& rows, const CsvOptions& options)
{
    const std::string charset = ToUtf8(options.charset);
    SaveFailure failure;
    if (output) {
        // The charset is passed to the failure text so that a conversion failure can name it.
        if (!SaveCsv(*output, rows, options, &failure))
            throw CommandError{"cannot write " + output->string() + ": " + SaveFailureText(failure, charset)};
        context.out << output->string() << '\n';
        return;
    }
    // Built whole before anything is printed, so that a failure leaves no half-written output.
    std::string bytes;
    // The callback returns true to keep WriteCsv going. A false result from WriteCsv is reported
    // as a character the charset lacks.
    if (!WriteCsv(rows, options, [&bytes](std::string_view piece) {
            bytes += piece;
            return true;
        }))
        throw CommandError{"cannot convert the rows to " + charset + ": a value holds a character that " + charset +
                           " lacks"};
    context.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int GridCommand(Arguments& args, const CommandContext& context)
{
    const std::string number = args.TakePositional("website number");
    GridRowOptions rowOptions;
    GridFormat format = GridFormat::Table;
    std::optional<std::filesystem::path> output;
    std::optional<char16_t> delimiter;
    std::optional<std::u16string> charset;
    while (!args.Empty()) {
        // Row options are tried first; any flag they do not take falls through to the grid flags
        // below.
        if (rowOptions.Take(args))
            continue;
        if (auto name = args.TakeOption("--format"))
            format = ParseFormat(*name);
        else if (auto file = args.TakeOption("-o"))
            output = *file;
        else if (auto text = args.TakeOption("--delimiter"))
            delimiter = ParseDelimiter(*text);
        else if (auto name = args.TakeOption("--charset"))
            charset = ParseCharset(*name);
        else
            args.RejectNext("grid");
    }
    // Checked after the loop, so the order of flags does not matter: "--delimiter ; --format csv"
    // is accepted.
    if (delimiter && format != GridFormat::Csv)
        throw CommandError{"--delimiter goes with --format csv"};
    if (charset && format != GridFormat::Csv && format != GridFormat::Tsv)
        throw CommandError{"--charset goes with --format csv or tsv"};

    // Built only after every flag has been checked, so a bad combination fails before the website
    // is read.
    const CommandLineGrid grid(context, number, rowOptions);
    const GridModel& model = grid.Model();
    switch (format) {
    case GridFormat::Table: Emit(context, output, GridTableText(model)); break;
    case GridFormat::Json: Emit(context, output, GridJsonText(model.Rows())); break;
    case GridFormat::Csv:
    case GridFormat::Tsv:
        // The configuration is read from the grid's workspace, as CsvOptionsFor does for every CSV
        // or TSV export.
        EmitCsv(context, output, model.Rows(), CsvOptionsFor(grid.Workspace(), format, delimiter, charset));
        break;
    }
    return 0;
}

}  // namespace corvane::cli
