/*
 * Runs the corvane command-line program. Main drops the program name from argv, and Run takes the
 * first remaining word as the subcommand. Run answers help itself, looks up every other command in
 * a fixed table and hands the words after it to the handler as an Arguments. Before the handler
 * runs, --workspace is removed from those words and passed on in the CommandContext. Any
 * CommandError thrown along the way, by Run or by a handler, becomes one "corvane: " line on the
 * error stream and exit code 2. Otherwise the handler's return value is the exit code.
 */
#include "cli/CommandLine.h"

#include "cli/Arguments.h"
#include "cli/CrawlCommand.h"
#include "cli/DiffCommand.h"
#include "cli/GridCommand.h"
#include "cli/ReportCommand.h"
#include "cli/SitemapCommand.h"
#include "cli/UriListCommand.h"
#include "cli/WebsiteCommands.h"
#include "store/AtomicFile.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>

namespace corvane::cli {

namespace {

// Printed for help, --help and -h on the output stream with exit code 0, and named in the error
// messages below. The selectors, flags, ranges and exit codes it lists are those the handlers
// accept and return, so the text has to change with them.
constexpr const char* kUsage =
    "usage: corvane COMMAND [arguments] [--workspace DIR]\n"
    "\n"
    "The workspace folder holds every website's files; it is DIR, else $CORVANE_WORKSPACE, else\n"
    "\"Vardel Corvane\" in your documents folder.\n"
    "\n"
    "N names a website: its number as 'list' shows it, or its project file name (as 'add' and 'list'\n"
    "print it), its exact URI or its exact NAME. Numbers follow the newest change and so change after\n"
    "every crawl and 'set'; the other selectors stay. Digits are always taken as a number.\n"
    "\n"
    "commands:\n"
    "  add NAME URI|FOLDER       register a website (a folder is checked from disk); prints its\n"
    "                            project file name\n"
    "  list                      the websites, newest first: number, project file name, name, URI,\n"
    "                            last crawl\n"
    "  show N                    every setting of website N\n"
    "  set N KEY VALUE           change a setting (keys as 'show' prints them); lists take\n"
    "  set N KEY --add X --remove Y    entries separated by commas, or --add/--remove\n"
    "  delete N [--yes]          delete website N and its files\n"
    "  sitemap N (--xml|--txt) [-o FILE]   write the sitemap of website N's last crawl\n"
    "  report N [--output FORMAT=FILE]... [--portable-reports DIR]\n"
    "                            rebuild the report files of website N's last crawl and\n"
    "                            print the main report's path, then 'SECTION: PATH' for each detail\n"
    "                            report that lists something (exit code 1: no crawl result yet)\n"
    "      --output FORMAT=FILE  also write the findings as json, junit, sarif, markdown or github\n"
    "                            (FILE - for standard output; repeatable)\n"
    "      --source-root DIR     sarif and github name a folder website's files relative to DIR (for\n"
    "                            example the repository) instead of the folder (also on crawl, diff)\n"
    "      --portable-reports DIR  also write the eight report pages into DIR as files that stand\n"
    "                            alone (images inside, links between them) for another machine or a\n"
    "                            CI artifact; the report files beside the website stay as they are\n"
    "  diff N [--output FORMAT=FILE]...    what changed between website N's last two crawls: new,\n"
    "                            fixed and still failing links with the pages linking to them, new\n"
    "                            and removed pages, status, title and description changes (exit\n"
    "                            code 1: fewer than two crawls)\n"
    "  crawl START-URI|FOLDER|N [flags]\n"
    "                            crawl a website (the one with that URI or folder, created when new;\n"
    "                            a folder's files are read from disk, see the README for how paths\n"
    "                            resolve), save its crawl result and report files and print its\n"
    "                            statistics, the main report's path and the detail report lines\n"
    "                            as 'report'\n"
    "      --threads N           parallel fetches, 1..50 (default 20)\n"
    "      --timeout S           connect and read time-out in seconds, 1..120 (default 5)\n"
    "      --retries N           further attempts after a request without response, 0..10 (default 1)\n"
    "      --max-depth N         deepest link level whose links are followed, 0..500 (default 100)\n"
    "      --max-pages N         budgets (0, the default, is none; below 0 is refused): stop\n"
    "      --max-records N       dispatching after N pages answered or N records in the table and let\n"
    "      --max-time S          the running fetches finish, or after S seconds stop them too; then\n"
    "                            complete the crawl with what it has\n"
    "      --check-external      also request external URIs (HEAD only)\n"
    "      --http-and-https      count http:// and https:// below the start URI as internal\n"
    "      --include TEXT        URIs containing TEXT are internal (repeatable)\n"
    "      --exclude TEXT        URIs containing TEXT are external (repeatable)\n"
    "      --blacklist TEXT      links containing TEXT are ignored (repeatable)\n"
    "      --user-agent AGENT    N, M, GB, GBM or a text sent as it is\n"
    "      --rate R              at most R requests a second to one host, 0..1000 (default 0: no limit)\n"
    "      --host-connections C  at most C requests at once to one host, 0..50 (default 0: --threads)\n"
    "      --robots              obey each host's robots.txt; excluded URIs are no broken links\n"
    "      --backoff             wait for Retry-After (or back off) on 429 and 503, then try again\n"
    "      --recheck             re-check unverified external links once at the end with GET\n"
    "      --site-url URL        a folder's deployed address: links to it are files of the folder,\n"
    "                            and pages are recorded and reported under it ('' for none)\n"
    "      --orphans             after a folder's crawl, print 'orphan: PATH' for each file of a web\n"
    "                            type that no link reaches\n"
    "      --quiet               no progress line\n"
    "      --output FORMAT=FILE  also write the findings as json, junit, sarif, markdown or github\n"
    "                            (FILE - for standard output; repeatable)\n"
    "      --portable-reports DIR  also write the report pages into DIR to stand alone, as 'report'\n"
    "      --fail-on new|any     new: exit code 1 only for URIs that fail (see below) and did not in\n"
    "                            the previous crawl; any (default): for every such URI\n"
    "      --strict              unverified links (external servers that would not answer a robot:\n"
    "                            401, 403, 429, 999, a bot challenge, no answer) count as broken\n"
    "    Ctrl-C finishes the crawl early with what it has (as a budget does); twice stops without saving\n"
    "    exit code: 0 no URI answered 400 or more, 1 some did or never answered (refused, reset,\n"
    "               time-out), 2 usage error or failure (also: another crawl runs in the workspace),\n"
    "               130 interrupted; unverified links count only with --strict, pages excluded by\n"
    "               robots.txt never\n"
    "  grid N [row options] [--format table|csv|tsv|json] [-o FILE]\n"
    "                            the pages of website N's last crawl as the grid window shows them\n"
    "      --format table        the window's cells, aligned (default); csv and tsv: the CSV export;\n"
    "                            json: every stored field of each page\n"
    "      --delimiter , | ;     the CSV delimiter (default: the export's remembered choice)\n"
    "      --charset NAME        the CSV/TSV character set, one of the export's list (default: the\n"
    "                            remembered choice, else unicode = UTF-16LE with a byte-order mark)\n"
    "  urilist N [row options] [-o FILE]   write the URIs of those rows, one a line (default urilist.txt)\n"
    "    row options (the grid window's filters: every toggle starts on except --html-only):\n"
    "      --internal, --no-internal            internal pages\n"
    "      --external, --no-external            external pages\n"
    "      --status-below-300, --no-status-below-300   status below 300, pages never answered (0) too\n"
    "      --status-3xx, --no-status-3xx        status 300 to 399\n"
    "      --status-4xx, --no-status-4xx        status 400 to 499\n"
    "      --status-5xx, --no-status-5xx        status 500 to 599\n"
    "      --html-only, --no-html-only          only pages whose content type holds text/html\n"
    "      --search-uri TEXT, --search-title TEXT, --search-description TEXT, --search-keywords TEXT\n"
    "                                           the field contains TEXT (ASCII letters without case)\n"
    "      --links-in URI | --links-out URI     the pages that link to URI | that URI links to\n"
    "      --verdict V                          only pages whose verdict is V: ok, redirect, broken,\n"
    "                                           unverified (a server that would not answer a robot) or\n"
    "                                           excluded (by robots.txt)\n"
    "      --sort COLUMN[:asc|:desc]            uri, external, status, content-type, size, charset, depth,\n"
    "                                           links-in, links-out, md5, title, title-length, description,\n"
    "                                           description-length, keywords, keywords-length,\n"
    "                                           meta-refresh, robots, canonical, verdict (default: by URI)\n"
    "  help                      this text\n";

}  // namespace

// The streams and the terminal flag are parameters rather than std::cout and isatty, and the exit
// code is returned instead of passed to exit. The caller therefore decides where output goes and
// what happens after the command.
int Run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err, std::istream& in,
        bool inputIsTerminal)
{
    using Command = int (*)(Arguments&, const CommandContext&);
    // Each handler reads its own words from Arguments and returns its exit code. Lookup is an
    // exact match, so "Crawl" or a prefix such as "cr" counts as an unknown command. The static
    // table is built once, on the first call.
    static const std::map<std::string, Command> commands = {
        {"add", AddCommand},         {"list", ListCommand},     {"show", ShowCommand},       {"set", SetCommand},
        {"delete", DeleteCommand},   {"crawl", CrawlCommand},   {"sitemap", SitemapCommand}, {"grid", GridCommand},
        {"urilist", UriListCommand}, {"report", ReportCommand}, {"diff", DiffCommand},
    };
    // With no words at all, command is empty and leads to the "no command given" error, exit code
    // 2.
    const std::string command = words.empty() ? "" : words.front();
    try {
        // Help is handled before the lookup and needs no Arguments. Words after it, including a
        // --workspace, are ignored and never checked.
        if (command == "help" || command == "--help" || command == "-h") {
            out << kUsage;
            return 0;
        }
        if (command.empty())
            throw CommandError{"no command given (see 'corvane help')"};
        const auto it = commands.find(command);
        if (it == commands.end())
            throw CommandError{"unknown command '" + command + "' (see 'corvane help')"};
        // Only the words after the command name go into Arguments, so its cursor starts at the
        // command's first argument.
        Arguments args(std::vector<std::string>(words.begin() + 1, words.end()));
        // The workspace option is searched only after the command word. "corvane --workspace DIR
        // list" therefore fails as the unknown command '--workspace', while "corvane list
        // --workspace DIR" works. An absent option leaves workspaceOverride empty, and a "needs a
        // folder" error is caught below like any handler's.
        const CommandContext context{out, err, in, inputIsTerminal, args.TakeWorkspaceOption()};
        return it->second(args, context);
    } catch (const CommandError& error) {
        err << "corvane: " << error.message << '\n';
        return 2;
    }
}

int Main(int argc, char** argv)
{
    // Called first, before any command can begin writing files.
    RemoveTemporaryFilesOnSignals();
    // argv + min(argc, 1) skips the program name. When argc is 0 the range is empty, and Run
    // reports that no command was given. Whether standard input is a terminal reaches the handlers
    // as inputIsTerminal.
    return Run(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), std::cout, std::cerr, std::cin,
               ::isatty(STDIN_FILENO) == 1);
}

}  // namespace corvane::cli
