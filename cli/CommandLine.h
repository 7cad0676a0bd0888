// The command-line front end: parses the subcommand and its flags and runs it on the core.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corvane::cli {

// Runs one command line (without the program name); returns the exit code: 0 success, 1 a crawl found
// URIs with a status of 400 or more, 2 a usage mistake or failure (one line on `err`), 130 interrupted.
int Run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err, std::istream& in,
        bool inputIsTerminal);

// Run() on the process's arguments and standard streams.
int Main(int argc, char** argv);

}  // namespace corvane::cli
