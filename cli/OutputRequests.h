// The machine-readable outputs asked for with "--output FORMAT=FILE" (repeatable) on crawl, report and
// diff, and their writing once the findings are built. Main thread only.
#pragma once

#include "cli/Arguments.h"
#include "report/FindingsOutput.h"

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace corvane::cli {

struct OutputRequest {
    OutputFormat format;
    std::filesystem::path file;
};

// If the next argument is --output, consumes it and its value; a value that is not FORMAT=FILE with a
// known format throws CommandError, so that a mistake is reported before anything is crawled.
bool TakeOutputRequest(Arguments& args, std::vector<OutputRequest>& requests);

// The rest of the arguments of `command`, which may only be --output requests.
std::vector<OutputRequest> TakeOutputRequests(Arguments& args, const std::string& command);

// Writes every requested file and prints "output: FILE" for each, or the document itself for the file
// "-"; throws CommandError naming a file that cannot be written.
void WriteOutputs(const std::vector<OutputRequest>& requests, const FindingsReport& report, std::ostream& out);

}  // namespace corvane::cli
