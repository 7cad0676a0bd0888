#include "cli/CommandLine.h"

#include <cstdio>

namespace corvane::cli {

int Main(int, char**)
{
    std::fputs("usage: corvane crawl START-URI [flags]\n", stderr);
    return 2;
}

}  // namespace corvane::cli
