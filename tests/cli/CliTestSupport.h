// Runs command lines against a temporary workspace and keeps what they printed.
#pragma once

#include "cli/CommandLine.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::cli::test {

struct CliResult {
    int code = 0;
    std::string out;
    std::string err;
};

class TempWorkspace {
public:
    TempWorkspace();
    ~TempWorkspace();
    const std::filesystem::path& Folder() const { return folder_; }

    // Runs `words` with "--workspace FOLDER" added; `input` is what standard input holds.
    CliResult Run(std::vector<std::string> words, const std::string& input = "", bool terminal = false) const;

private:
    std::filesystem::path folder_;
};

}  // namespace corvane::cli::test
