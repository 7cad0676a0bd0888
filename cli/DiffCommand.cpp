/*
 * Compares website N's current crawl result with the one kept from the crawl before it, via
 * DiffCrawls. It prints the counts per baseline, the new and fixed findings, the still failing
 * links and the page changes, then writes the --output files. Every crawled text goes through
 * Printable before it reaches the terminal.
 */
#include "cli/DiffCommand.h"

#include "cli/OutputRequests.h"
#include "cli/WorkspaceAccess.h"
#include "report/FindingsDiff.h"
#include "store/CrawlResultFile.h"
#include "text/Utf16Text.h"

#include <ostream>

namespace corvane::cli {

namespace {

// A text from a crawled page on a terminal: control characters (escape sequences) become "?".
std::string Printable(std::u16string_view text)
{
    // Works on UTF-8 bytes, so bytes of multi-byte characters (all 0x80 or above) pass unchanged;
    // only ASCII controls, tab and newline included, and DEL become '?'.
    std::string line = ToUtf8(text);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return line;
}

void PrintFinding(std::ostream& out, std::string_view label, const Finding& finding)
{
    out << label << ' ' << FindingKindName(finding.kind) << ' ' << Printable(finding.uri);
    if (!finding.detail.empty())
        out << ' ' << Printable(finding.detail);
    out << " (" << Printable(StatusLine(finding.statusCode, finding.statusText)) << ")\n";
    for (const std::u16string& referrer : finding.referrers)
        out << "    linked from " << Printable(referrer) << '\n';
}

}  // namespace

int DiffCommand(Arguments& args, const CommandContext& context)
{
    const std::string number = args.TakePositional("website number");
    const OutputRequests outputs = TakeOutputRequests(args, "diff");
    const std::filesystem::path workspace = OpenWorkspace(context);
    WebsiteSettings settings;
    LoadWebsite(ListWebsites(workspace), number, settings);
    PageTable current;
    PageTable previous;
    // An empty result is treated like a missing one; both return 1 with a hint.
    if (!LoadCrawlResult(settings, current) || current.empty()) {
        context.err << "corvane: website " << number << " has no crawl result yet; run 'corvane crawl " << number
                    << "' twice to compare two crawls\n";
        return 1;
    }
    if (!LoadPreviousCrawlResult(settings, previous) || previous.empty()) {
        context.err << "corvane: website " << number
                    << " has been crawled once; the next crawl keeps this one to compare with\n";
        return 1;
    }
    FindingsReport diff = DiffCrawls(previous, current, settings);

    // Tallies findings by their Baseline value as an index; changes are counted separately from
    // diff.changes.
    std::size_t counts[4] = {};
    for (const Finding& finding : diff.findings)
        ++counts[static_cast<int>(finding.baseline)];
    context.out << "new: " << counts[static_cast<int>(Baseline::New)]
                << ", fixed: " << counts[static_cast<int>(Baseline::Fixed)]
                << ", unchanged: " << counts[static_cast<int>(Baseline::Unchanged)]
                << ", page changes: " << diff.changes.size() << '\n';
    // All new findings print first, then all fixed ones, each group in the report's order.
    for (const Baseline baseline : {Baseline::New, Baseline::Fixed}) {
        for (const Finding& finding : diff.findings) {
            if (finding.baseline == baseline)
                PrintFinding(context.out, BaselineName(baseline), finding);
        }
    }
    // Of the unchanged findings only the links that still fail: the rest is the site as it was.
    for (const Finding& finding : diff.findings) {
        if (finding.baseline == Baseline::Unchanged && IsLinkProblem(finding.kind))
            PrintFinding(context.out, "still", finding);
    }
    // The "before -> after" part is printed only when at least one side has text.
    for (const PageChange& change : diff.changes) {
        context.out << PageChangeName(change.kind) << ' ' << Printable(change.uri);
        if (!change.before.empty() || !change.after.empty())
            context.out << ": " << Printable(change.before) << " -> " << Printable(change.after);
        context.out << '\n';
    }
    // Exits 0 whatever the diff holds; only a missing result gives 1.
    WriteOutputs(outputs, diff, context.out);
    return 0;
}

}  // namespace corvane::cli
