// The command-line front end: parses the subcommand and its flags and runs it on the core.
#pragma once

namespace corvane::cli {

// Returns the process exit code.
int Main(int argc, char** argv);

}  // namespace corvane::cli
