#include "cli/CrawlCommand.h"

#include "cli/ProgressPrinter.h"
#include "engine/UrlRules.h"
#include "text/Utf16Text.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ostream>
#include <thread>

namespace corvane::cli {

namespace {

std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int) { gInterrupted.store(true); }

bool ReadNumber(Arguments& args, const std::string& flag, const SettingRange& range, std::int32_t& field,
                std::ostream& err)
{
    const std::optional<std::int64_t> value = args.TakeNumber(flag);
    if (!value)
        return false;
    field = range.Clamp(*value);
    if (field != *value)
        err << "corvane: " << flag << ' ' << *value << " is outside " << range.least << ".." << range.greatest
            << "; using " << field << '\n';
    return true;
}

bool ReadListEntry(Arguments& args, const std::string& flag, std::vector<std::u16string>& list)
{
    const std::optional<std::string> value = args.TakeOption(flag);
    if (!value)
        return false;
    list.push_back(FromUtf8(*value));
    SortSettingsList(list);
    return true;
}

}  // namespace

bool ReadCrawlFlags(Arguments& args, WebsiteSettings& settings, std::ostream& err)
{
    bool progress = true;
    while (!args.Empty()) {
        if (args.TakeFlag("--quiet")) {
            progress = false;
        } else if (args.TakeFlag("--check-external")) {
            settings.SKIPEXTERNAL = false;
        } else if (args.TakeFlag("--http-and-https")) {
            settings.HTTPANDS = true;
        } else if (const auto agent = args.TakeOption("--user-agent")) {
            if (agent->empty())
                throw UsageError{"option --user-agent needs N, M, GB, GBM or a text"};
            settings.USERAGENT = FromUtf8(*agent);
        } else if (ReadListEntry(args, "--include", settings.INCLUDES) ||
                   ReadListEntry(args, "--exclude", settings.EXCLUDES) ||
                   ReadListEntry(args, "--blacklist", settings.BLACKLIST)) {
        } else if (!(ReadNumber(args, "--threads", kThreadsRange, settings.THREADS, err) ||
                     ReadNumber(args, "--timeout", kTimeoutRange, settings.TIMEOUT, err) ||
                     ReadNumber(args, "--retries", kMaxRetriesRange, settings.MAXRETRIES, err) ||
                     ReadNumber(args, "--max-depth", kMaxDepthRange, settings.MAXDEPTH, err))) {
            args.RejectNext("crawl");
        }
    }
    return progress;
}

int RunCrawl(const WebsiteSettings& settings, bool progress, const CrawlController::CompletionHook& onComplete,
             std::ostream& out, std::ostream& err)
{
    gInterrupted.store(false);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previousInt {}, previousTerm {};
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);

    ProgressPrinter printer(err, progress);
    CrawlController controller(settings, &printer, onComplete);
    controller.Start();
    bool interrupted = false;
    while (!printer.WaitForEnd(std::chrono::milliseconds(200))) {
        if (gInterrupted.load() && !interrupted) {
            interrupted = true;
            controller.Stop();
        }
        printer.Tick();
    }
    controller.Wait();
    printer.Finish();

    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);

    PrintStatistics(out, controller.Snapshot().statistics);
    if (controller.State() != CrawlState::Complete) {
        err << "corvane: crawl stopped before completion; nothing was saved\n";
        return 130;
    }
    for (const PageRecord& record : controller.Table()) {
        if (record.statusCode >= 400)
            return 1;
    }
    return 0;
}

int CrawlCommand(Arguments& args, std::ostream& out, std::ostream& err)
{
    WebsiteSettings settings;
    const std::string raw = args.TakePositional("start URI");
    settings.URI = Canonicalize(Trim(FromUtf8(raw)));
    const std::u16string lower = ToLowerAscii(settings.URI);
    if (settings.URI.empty() || !(lower.starts_with(u"http://") || lower.starts_with(u"https://")))
        throw UsageError{"'" + raw + "' is not an absolute http:// or https:// URI"};
    const bool progress = ReadCrawlFlags(args, settings, err);
    return RunCrawl(settings, progress, {}, out, err);
}

}  // namespace corvane::cli
