// `corvane diff N`: what changed between website N's last two completed crawls. Main thread only.
#pragma once

#include "cli/Arguments.h"
#include "cli/CommandContext.h"

namespace corvane::cli {

// Prints the changes (new, fixed and still broken links with their referrers, new and removed pages,
// status, title and description changes, new missing anchors and page check findings) and writes the
// --output files. Exit code 0; 1 when the website lacks a crawl result or a previous one.
int DiffCommand(Arguments& args, const CommandContext& context);

}  // namespace corvane::cli
