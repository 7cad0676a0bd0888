// `corvane crawl START-URI [flags]`: crawls to completion with a progress line on stderr, then prints
// the statistics. Runs on the main thread; Ctrl-C stops the crawl cleanly.
#pragma once

#include "cli/Arguments.h"
#include "engine/CrawlController.h"

#include <iosfwd>

namespace corvane::cli {

// Reads the crawl flags into `settings` (numbers are brought into their setting ranges).
// Returns whether progress output is wanted (no --quiet).
bool ReadCrawlFlags(Arguments& args, WebsiteSettings& settings, std::ostream& err);

// Runs the crawl to its end. Exit code: 0 when no record has a status of 400 or more, 1 when some
// do, 130 when interrupted.
int RunCrawl(const WebsiteSettings& settings, bool progress, const CrawlController::CompletionHook& onComplete,
             std::ostream& out, std::ostream& err);

int CrawlCommand(Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace corvane::cli
