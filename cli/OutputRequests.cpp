/*
 * Collects --output and --source-root options into an OutputRequests while the arguments are
 * parsed, and later writes each requested findings document. Values are checked as they are taken,
 * so bad options fail before any work; writing waits for the built report.
 */
#include "cli/OutputRequests.h"

#include <ostream>
#include <system_error>

namespace corvane::cli {

bool TakeOutputRequest(Arguments& args, OutputRequests& requests)
{
    if (const std::optional<std::string> root = args.TakeOption("--source-root")) {
        std::error_code error;
        if (!std::filesystem::is_directory(*root, error))
            throw CommandError{"option --source-root needs a folder; " + *root + " is none"};
        requests.sourceRoot = *root;
        return true;
    }
    const std::optional<std::string> value = args.TakeOption("--output");
    if (!value)
        return false;
    // Splits at the first '=': "json=out/a.json" gives format "json" and file "out/a.json".
    // "json=" and "out.json" throw, and the file part may itself contain '='.
    const std::size_t equals = value->find('=');
    const std::optional<OutputFormat> format =
        equals == std::string::npos ? std::nullopt : ParseOutputFormat(value->substr(0, equals));
    if (!format || equals + 1 == value->size())
        throw CommandError{
            "option --output needs FORMAT=FILE with FORMAT json, junit, sarif, markdown or github, not '" + *value +
            "'"};
    requests.files.push_back({*format, std::filesystem::path(value->substr(equals + 1))});
    return true;
}

OutputRequests TakeOutputRequests(Arguments& args, const std::string& command)
{
    OutputRequests requests;
    // Every remaining argument must be an output option; anything else is passed to RejectNext.
    while (!args.Empty()) {
        if (!TakeOutputRequest(args, requests))
            args.RejectNext(command);
    }
    return requests;
}

void WriteOutputs(const OutputRequests& requests, FindingsReport& report, std::ostream& out)
{
    // Set before any document is made, so every format sees the same root.
    report.sourceRoot = requests.sourceRoot;
    for (const OutputRequest& request : requests.files) {
        // "-" sends the document to out and prints no "output:" line.
        if (request.file == "-") {
            out << FindingsAs(request.format, report);
            continue;
        }
        if (!WriteFindingsFile(request.file, request.format, report))
            throw CommandError{"cannot write " + request.file.string()};
        out << "output: " << request.file.string() << '\n';
    }
}

}  // namespace corvane::cli
