#include "cli/OutputRequests.h"

#include <ostream>

namespace corvane::cli {

bool TakeOutputRequest(Arguments& args, std::vector<OutputRequest>& requests)
{
    const std::optional<std::string> value = args.TakeOption("--output");
    if (!value)
        return false;
    const std::size_t equals = value->find('=');
    const std::optional<OutputFormat> format =
        equals == std::string::npos ? std::nullopt : ParseOutputFormat(value->substr(0, equals));
    if (!format || equals + 1 == value->size())
        throw CommandError{
            "option --output needs FORMAT=FILE with FORMAT json, junit, sarif, markdown or github, not '" + *value +
            "'"};
    requests.push_back({*format, std::filesystem::path(value->substr(equals + 1))});
    return true;
}

std::vector<OutputRequest> TakeOutputRequests(Arguments& args, const std::string& command)
{
    std::vector<OutputRequest> requests;
    while (!args.Empty()) {
        if (!TakeOutputRequest(args, requests))
            args.RejectNext(command);
    }
    return requests;
}

void WriteOutputs(const std::vector<OutputRequest>& requests, const FindingsReport& report, std::ostream& out)
{
    for (const OutputRequest& request : requests) {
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
