// `corvane crawl`: crawls to completion with a progress line on stderr, then prints the statistics.
// Runs on the main thread; a first Ctrl-C finishes the crawl early with what it has, a second one (or
// SIGTERM) stops it and saves nothing.
#pragma once

#include "cli/Arguments.h"
#include "cli/CommandContext.h"
#include "cli/OutputRequests.h"
#include "engine/CrawlController.h"

#include <filesystem>
#include <iosfwd>

namespace corvane::cli {

inline constexpr int kInterruptedExitCode = 130;

// What the crawl flags ask of this run beyond the settings: progress, --strict, --output, --fail-on and
// --portable-reports.
struct CrawlRunOptions {
    bool progress = true;  // no --quiet
    bool strict = false;   // --strict: unverified links count as failures
    OutputRequests outputs;
    bool failOnNew = false;                 // exit code 1 only for URIs that fail and did not before
    bool orphans = false;                   // list the files of a folder website that no link reaches
    std::filesystem::path portableReports;  // --portable-reports: a folder for reports that stand alone
};

// Reads the crawl flags into `settings` (numbers are brought into their setting ranges).
CrawlRunOptions ReadCrawlFlags(Arguments& args, WebsiteSettings& settings, std::ostream& err);

// Runs the crawl to its end and prints the statistics with the counts of unverified links and throttled
// answers. Exit code: 0 when no record has a status of 400 or more, 1 when some do,
// kInterruptedExitCode when interrupted (the crawl completed early and was saved, or nothing is saved when
// stopped). Unverified links (external servers
// that would not answer a robot) count only with `strict`; robots.txt exclusions never do.
int RunCrawl(const WebsiteSettings& settings, const CrawlRunOptions& options,
             const CrawlController::CompletionHook& onComplete, std::ostream& out, std::ostream& err);

// `crawl START-URI|N [flags]`: crawls website N, or the website of the workspace with that start URI
// (created when there is none); the flags change and save its settings; a completed crawl is analysed,
// saved as the website's crawl result and written as its report files.
int CrawlCommand(Arguments& args, const CommandContext& context);

}  // namespace corvane::cli
