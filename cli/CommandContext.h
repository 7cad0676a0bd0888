// What every subcommand runs with: its output streams, standard input for questions, and the
// workspace folder chosen with --workspace. Main thread only.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace corvane::cli {

struct CommandContext {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    bool inputIsTerminal = false;
    std::filesystem::path workspaceOverride;  // empty: CORVANE_WORKSPACE or the documents folder
};

}  // namespace corvane::cli
