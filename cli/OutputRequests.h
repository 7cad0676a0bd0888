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

struct OutputRequests {
    std::vector<OutputRequest> files;
    // --source-root: the folder that file paths of the outputs are relative to (for a website read
    // from a folder); empty for the website's folder itself.
    std::filesystem::path sourceRoot;
    bool empty() const { return files.empty(); }
};

// If the next argument is --output or --source-root, consumes it and its value; a value that is not
// FORMAT=FILE with a known format, or a source root that is no folder, throws CommandError, so that a
// mistake is reported before anything is crawled.
bool TakeOutputRequest(Arguments& args, OutputRequests& requests);

// The rest of the arguments of `command`, which may only be output requests.
OutputRequests TakeOutputRequests(Arguments& args, const std::string& command);

// Writes every requested file and prints "output: FILE" for each, or the document itself for the file
// "-"; throws CommandError naming a file that cannot be written. The report takes the source root.
void WriteOutputs(const OutputRequests& requests, FindingsReport& report, std::ostream& out);

}  // namespace corvane::cli
