/*
 * Reads the crawl flags into the website's settings and the run options, picks the website by
 * number, start URI or folder (creating one when no website has that URI), saves its settings and
 * then runs the crawl. RunCrawl installs SIGINT/SIGTERM handlers that only set atomics, and polls
 * the progress printer every 200 ms to act on them: one Ctrl-C finishes early, a second one or
 * SIGTERM stops. The completion hook runs on the crawl thread and fills locals of CrawlCommand by
 * reference. CrawlCommand reads them only after RunCrawl has waited for the crawl, then prints
 * paths, orphans and outputs and settles the exit code.
 */
#include "cli/CrawlCommand.h"

#include "cli/ProgressPrinter.h"
#include "cli/ReportCommand.h"
#include "cli/SettingKeys.h"
#include "cli/WebsiteStart.h"
#include "cli/WorkspaceAccess.h"
#include "engine/SiteFolder.h"
#include "model/LinkVerdict.h"
#include "report/CrawlCompletion.h"
#include "report/FindingsDiff.h"
#include "report/ReportFiles.h"
#include "store/Configuration.h"
#include "store/CrawlResultFile.h"
#include "store/LanguageTexts.h"
#include "store/ProjectFile.h"
#include "text/Utf16Text.h"
#include "ui/FetchFailureTexts.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ostream>
#include <sstream>
#include <thread>

namespace corvane::cli {

namespace {

// Counts SIGINTs since RunCrawl reset it: 1 asks for an early finish, more than 1 for a stop. It
// is atomic because the signal handler writes it while the main loop reads it.
std::atomic<int> gInterrupts{0};
// Set by SIGTERM, which the poll loop treats like a second Ctrl-C.
std::atomic<bool> gTerminated{false};

// Only touches the two atomics, so the handler does no work that is unsafe inside a signal.
extern "C" void OnInterrupt(int signal)
{
    // The handler is installed only for SIGINT and SIGTERM, so anything but SIGTERM here is a
    // Ctrl-C.
    if (signal == SIGTERM)
        gTerminated.store(true);
    else
        gInterrupts.fetch_add(1);
}

// A language text, in English where no language file set it.
std::u16string TextOr(int number, std::u16string_view english)
{
    // An empty text means no language file set that number, so the English fallback is returned
    // instead.
    const std::u16string& text = LanguageText(number);
    return text.empty() ? std::u16string(english) : text;
}

// Returns false when `flag` is not the next argument, so the caller's chain of || goes on to the
// next flag. On a match the value passes through NumberInRange, which may report on `err`, and
// true is returned even when the value was adjusted.
bool ReadNumber(Arguments& args, const std::string& flag, const SettingRange& range, std::int32_t& field,
                std::ostream& err)
{
    const std::optional<std::int64_t> value = args.TakeNumber(flag);
    if (!value)
        return false;
    field = NumberInRange(flag, *value, range, err);
    return true;
}

bool ReadListEntry(Arguments& args, const std::string& flag, std::vector<std::u16string>& list)
{
    const std::optional<std::string> value = args.TakeOption(flag);
    if (!value)
        return false;
    // The value is trimmed first, so a value of only spaces counts as missing and throws.
    std::u16string entry = Trim(FromUtf8(*value));
    if (entry.empty())
        throw CommandError{"option " + flag + " needs a value"};
    // The flags are given on every run of the same website; the stored list keeps one of each.
    AddSettingsListEntry(list, std::move(entry));
    return true;
}

}  // namespace

// Consumes every remaining argument, one flag per pass; anything no branch takes goes to
// RejectNext. A later flag overrides an earlier one for single settings, while list flags add
// entries. `settings` is changed in place and the run-only choices are returned.
CrawlRunOptions ReadCrawlFlags(Arguments& args, WebsiteSettings& settings, std::ostream& err)
{
    CrawlRunOptions options;
    while (!args.Empty()) {
        if (args.TakeFlag("--quiet")) {
            options.progress = false;
        } else if (args.TakeFlag("--strict")) {
            options.strict = true;
        } else if (TakeOutputRequest(args, options.outputs) ||
                   TakePortableReportsFolder(args, options.portableReports)) {
        } else if (const auto failOn = args.TakeOption("--fail-on")) {
            if (*failOn != "new" && *failOn != "any")
                throw CommandError{"option --fail-on needs new or any, not '" + *failOn + "'"};
            // "any" leaves failOnNew false, so it behaves exactly like giving no --fail-on.
            options.failOnNew = *failOn == "new";
        } else if (args.TakeFlag("--check-external")) {
            settings.SKIPEXTERNAL = false;
        } else if (args.TakeFlag("--http-and-https")) {
            settings.HTTPANDS = true;
        } else if (args.TakeFlag("--robots")) {
            settings.ROBOTS = true;
        } else if (args.TakeFlag("--backoff")) {
            settings.BACKOFF = true;
        } else if (args.TakeFlag("--recheck")) {
            settings.RECHECK = true;
        } else if (const auto siteUrl = args.TakeOption("--site-url")) {
            settings.SITEURL = SiteUrlOrThrow(*siteUrl);
        } else if (args.TakeFlag("--orphans")) {
            options.orphans = true;
        } else if (const auto agent = args.TakeOption("--user-agent")) {
            if (agent->empty())
                throw CommandError{"option --user-agent needs N, M, GB, GBM or a text"};
            settings.USERAGENT = FromUtf8(*agent);
        } else if (ReadListEntry(args, "--include", settings.INCLUDES) ||
                   ReadListEntry(args, "--exclude", settings.EXCLUDES) ||
                   ReadListEntry(args, "--blacklist", settings.BLACKLIST)) {
        } else if (!(ReadNumber(args, "--threads", kThreadsRange, settings.THREADS, err) ||
                     ReadNumber(args, "--timeout", kTimeoutRange, settings.TIMEOUT, err) ||
                     ReadNumber(args, "--retries", kMaxRetriesRange, settings.MAXRETRIES, err) ||
                     ReadNumber(args, "--max-depth", kMaxDepthRange, settings.MAXDEPTH, err) ||
                     ReadNumber(args, "--rate", kRateRange, settings.RATE, err) ||
                     ReadNumber(args, "--host-connections", kHostConnectionsRange, settings.HOSTCONNECTIONS, err) ||
                     ReadNumber(args, "--max-records", kBudgetRange, settings.MAXRECORDS, err) ||
                     ReadNumber(args, "--max-pages", kBudgetRange, settings.MAXPAGES, err) ||
                     ReadNumber(args, "--max-time", kBudgetRange, settings.MAXTIME, err))) {
            args.RejectNext("crawl");
        }
    }
    return options;
}

int RunCrawl(const WebsiteSettings& settings, const CrawlRunOptions& options,
             const CrawlController::CompletionHook& onComplete, std::ostream& out, std::ostream& err)
{
    // Reset on each call, because the globals outlive an earlier crawl in the same process.
    gInterrupts.store(0);
    gTerminated.store(false);
    // sa_flags stays zero. The previous handlers are kept so that they can be restored once the
    // crawl is over.
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previousInt {
    }, previousTerm{};
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);

    // The printer writes progress to `err`. The loop below ends once WaitForEnd reports the end;
    // otherwise it wakes every 200 ms to check the signal flags and tick the progress line.
    ProgressPrinter printer(err, options.progress);
    CrawlController controller(settings, &printer, onComplete);
    controller.SetFailureTexts(FetchFailureTextsFromLanguage());
    controller.Start();
    // A first Ctrl-C ends the crawl as a budget does, so that a long crawl keeps what it found; a
    // second one, or SIGTERM, stops at once and saves nothing.
    bool finishing = false;
    bool stopped = false;
    while (!printer.WaitForEnd(std::chrono::milliseconds(200))) {
        // Stop is checked first and issued only once. A SIGTERM after one Ctrl-C still stops the
        // crawl instead of waiting for the early finish.
        if ((gTerminated.load() || gInterrupts.load() > 1) && !stopped) {
            stopped = true;
            controller.Stop();
        } else if (gInterrupts.load() == 1 && !finishing) {
            finishing = true;
            controller.FinishEarly();
            err << "\ncorvane: interrupted; finishing the running fetches, then saving and reporting what was "
                   "crawled (Ctrl-C again to stop without saving)\n";
        }
        printer.Tick();
    }
    // After Wait the crawl thread is done, so the table and everything the completion hook wrote
    // can be read on this thread.
    controller.Wait();
    printer.Finish();

    // The old handlers return before reporting, so a Ctrl-C during the output below gets the
    // process's earlier behaviour.
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);

    std::int64_t unverified = 0;
    bool failed = false;
    // Counts unverified links for the statistics and sets `failed` when any record fails under the
    // --strict rule.
    for (const PageRecord& record : controller.Table()) {
        unverified += VerdictOf(record) == LinkVerdict::Unverified;
        failed |= FailsTheCrawl(record, options.strict);
    }
    const CrawlSnapshot snapshot = controller.Snapshot();
    PrintStatistics(
        out, snapshot.statistics,
        {{TextOr(958, u"Unverified links"), unverified}, {TextOr(961, u"Throttled answers"), snapshot.throttled}});
    // A crawl that did not complete was stopped, so the hook never ran; the statistics are still
    // printed and 130 is returned.
    if (controller.State() != CrawlState::Complete) {
        err << "corvane: crawl stopped before completion; nothing was saved\n";
        return kInterruptedExitCode;
    }
    // Records never fetched exist only when the crawl ended early, either on the first Ctrl-C or
    // at a budget.
    if (snapshot.neverFetched > 0)
        err << "corvane: the crawl ended " << (finishing ? "on the interrupt" : "at a budget") << "; "
            << snapshot.neverFetched << " records were never fetched (status 0, not fetched)\n";
    // An early finish is saved but still exits with 130, so a script can see that the crawl was
    // cut short.
    if (finishing)
        return kInterruptedExitCode;
    return failed ? 1 : 0;
}

namespace {

// Loads the website of the workspace whose URI equals `uri`; false when there is none.
bool FindWebsite(const WebsiteList& list, const std::u16string& uri, WebsiteSettings& settings)
{
    // Loads each project file in turn. On a miss, `settings` still holds the last file loaded,
    // which is why the caller resets it.
    for (const std::u16string& path : list.paths) {
        if (Load(settings, path) && settings.URI == uri)
            return true;
    }
    return false;
}

// The files of the website's folder with a web type that no answered link of the crawl was read from.
std::vector<std::string> OrphanFiles(const PageTable& table, const WebsiteSettings& settings)
{
    // Not a folder website: there are no files to compare, so the list is empty.
    const std::optional<SiteFolder> folder = SiteFolder::Of(settings);
    if (!folder)
        return {};
    std::vector<std::string> served;
    for (const PageRecord& record : table) {
        // Only 200 answers for URIs the folder serves count as read files; an empty file name is
        // skipped.
        if (record.statusCode == 200 && folder->Serves(record.uri)) {
            if (std::string file = folder->ServedFile(record.uri); !file.empty())
                served.push_back(std::move(file));
        }
    }
    return folder->Orphans(served);
}

}  // namespace

int CrawlCommand(Arguments& args, const CommandContext& context)
{
    // Either a website number or a start URI or folder, decided below.
    const std::string target = args.TakePositional("start URI or website number");
    const std::filesystem::path workspace = OpenWorkspace(context);
    // One crawl per workspace at a time, so that two crawls of one new URI cannot each create a website.
    const WorkspaceLock crawlLock = LockForCrawl(workspace);
    WorkspaceLock editLock = LockForEdit(workspace);
    const WebsiteList list = ListWebsites(workspace);
    WebsiteSettings settings;
    const std::u16string entered = Trim(FromUtf8(target));
    // Anything that is neither an http(s) URI nor a folder target is taken as a website number.
    if (!StartsWithNoCase(entered, u"http://") && !StartsWithNoCase(entered, u"https://") && !IsFolderTarget(target)) {
        LoadWebsite(list, target, settings);
    } else {
        const std::u16string uri = WebsiteStartOrThrow(target);
        if (!FindWebsite(list, uri, settings)) {
            // Reset clears what FindWebsite left from the last file it loaded; the new website is
            // named after its start URI.
            settings.Reset();
            settings.NAME = uri;
            settings.URI = uri;
        }
    }
    // Flags are read before a new website gets its file, so that a mistake leaves nothing behind.
    const CrawlRunOptions options = ReadCrawlFlags(args, settings, context.err);
    // Checked after the flags so that --orphans is judged against the final settings.
    if (options.orphans && !IsFolderWebsite(settings))
        throw CommandError{"--orphans lists the files of a folder; " + ToUtf8(settings.URI) + " is no folder"};
    // An empty project file path means the website is new. Only the created file's path is taken,
    // so the flag settings already read are kept.
    if (settings.projectFilePath.empty()) {
        WebsiteSettings created;
        if (!CreateNew(created, workspace))
            throw CommandError{"cannot create a project file in " + workspace.string()};
        settings.projectFilePath = created.projectFilePath;
        context.err << "corvane: new website " << WebsiteSelector(settings.projectFilePath) << " for "
                    << ToUtf8(settings.URI) << " in " << workspace.string() << '\n';
    }
    SaveWebsite(settings);
    editLock.Release();

    // Read once here; `german` is passed to CompleteCrawl on the crawl thread.
    const bool german = ReadConfiguration(workspace / ToUtf8(kConfigFileName)).language == UiLanguage::German;
    // The language texts are loaded before the crawl thread starts, which reads them at completion.
    const std::u16string programFolder = PrepareReports(workspace, context.err);
    CrawlCompletion completion;
    bool completed = false;
    // Taken while the crawl thread still owns the table; printed after the main report's path.
    std::ostringstream detailReports;
    FindingsReport findings;
    std::vector<std::string> orphans;
    bool newFailure = false;
    bool portableWritten = false;
    int code = RunCrawl(
        settings, options,
        [&](PageTable& table) {
            completed = true;
            // A `set` or `delete` of the meantime is either done before the crawl's date is written or waits.
            // On the crawl thread nothing may throw: without the lock the completion still runs.
            WorkspaceLock completionLock;
            // completionLock is released when the hook returns, after all results below are built.
            WorkspaceLock::LockForEdit(workspace, completionLock);
            completion = CompleteCrawl(table, settings, german, programFolder);
            if (completion.reported)
                PrintDetailReports(detailReports, table, settings);
            if (!options.portableReports.empty())
                portableWritten = GeneratePortableReportFiles(table, settings, programFolder, options.portableReports);
            if (!options.outputs.empty())
                findings = BuildFindings(table, settings);
            if (options.orphans)
                orphans = OrphanFiles(table, settings);
            if (options.failOnNew) {
                // Without a previous result (a first crawl) every error status is new.
                PageTable previous;
                // The return value is ignored: on failure `previous` stays empty, which the
                // comment above covers.
                LoadPreviousCrawlResult(settings, previous);
                newFailure = HasNewFailure(previous, table, options.strict);
            }
        },
        context.out, context.err);
    // A stopped crawl returns RunCrawl's code (130) and prints no paths.
    if (!completed)
        return code;
    if (completion.websiteDeleted)
        throw CommandError{"the website was deleted during its crawl; its crawl result and reports were not saved"};
    // --fail-on new replaces the 0/1 verdict but keeps 130. For example, three failing URIs that
    // all failed before give 1 from RunCrawl, but newFailure is false, so the result is 0.
    if (options.failOnNew && code != kInterruptedExitCode)
        code = newFailure ? 1 : 0;
    // The result file is checked before its path is printed, then the reports are checked, so an
    // error names the first file that was not written.
    if (!completion.saved)
        throw CommandError{"cannot write the crawl result file " +
                           ToUtf8(WebsiteFilePath(settings.projectFilePath, WebsiteFile::CrawlResult))};
    context.out << "crawl result: " << ToUtf8(WebsiteFilePath(settings.projectFilePath, WebsiteFile::CrawlResult))
                << '\n';
    if (!completion.reported)
        throw CommandError{"cannot write the report files beside " + ToUtf8(settings.projectFilePath)};
    context.out << "report: " << ToUtf8(WebsiteFilePath(settings.projectFilePath, WebsiteFile::MainReport)) << '\n'
                << detailReports.str();
    if (!options.portableReports.empty())
        PrintPortableReports(portableWritten, options.portableReports, context.out);
    for (const std::string& orphan : orphans)
        context.out << "orphan: " << orphan << '\n';
    // Called even without --output; then `findings` is the empty default.
    WriteOutputs(options.outputs, findings, context.out);
    return code;
}

}  // namespace corvane::cli
