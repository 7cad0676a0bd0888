#include "cli/CommandLine.h"

#include "cli/Arguments.h"
#include "cli/CrawlCommand.h"

#include <iostream>
#include <string>

namespace corvane::cli {

namespace {

constexpr const char* kUsage =
    "usage: corvane COMMAND [arguments]\n"
    "\n"
    "commands:\n"
    "  crawl START-URI [flags]   crawl a website and print its statistics\n"
    "      --threads N           parallel fetches, 1..50 (default 20)\n"
    "      --timeout S           connect and read time-out in seconds, 1..120 (default 5)\n"
    "      --retries N           further attempts after a request without response, 0..10 (default 1)\n"
    "      --max-depth N         deepest link level whose links are followed, 0..500 (default 100)\n"
    "      --check-external      also request external URIs (HEAD only)\n"
    "      --http-and-https      count http:// and https:// below the start URI as internal\n"
    "      --include TEXT        URIs containing TEXT are internal (repeatable)\n"
    "      --exclude TEXT        URIs containing TEXT are external (repeatable)\n"
    "      --blacklist TEXT      links containing TEXT are ignored (repeatable)\n"
    "      --user-agent AGENT    N, M, GB, GBM or a text sent as it is\n"
    "      --quiet               no progress line\n"
    "    exit code: 0 no URI answered 400 or more, 1 some did, 2 usage error, 130 interrupted\n"
    "  help                      this text\n";

}  // namespace

int Main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        Arguments args(argc, argv, 2);
        if (command == "crawl")
            return CrawlCommand(args, std::cout, std::cerr);
        if (command == "help" || command == "--help" || command == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (command.empty())
            throw UsageError{"no command given (see 'corvane help')"};
        throw UsageError{"unknown command '" + command + "' (see 'corvane help')"};
    } catch (const UsageError& error) {
        std::cerr << "corvane: " << error.message << '\n';
        return 2;
    }
}

}  // namespace corvane::cli
