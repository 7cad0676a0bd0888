/*
 * Creates a private workspace folder under the system temporary folder and deletes it with its
 * contents on destruction. Run passes command lines to the command-line entry point against that
 * folder through in-memory streams.
 */
#include "CliTestSupport.h"

#include <cstdlib>
#include <sstream>

namespace corvane::cli::test {

TempWorkspace::TempWorkspace()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-cli-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
}

TempWorkspace::~TempWorkspace()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

CliResult TempWorkspace::Run(std::vector<std::string> words, const std::string& input, bool terminal) const
{
    // The workspace option is appended after the caller's words, so it always comes last. Because
    // `words` is a copy, the caller's list stays unchanged.
    words.push_back("--workspace");
    words.push_back(folder_.string());
    std::ostringstream out, err;
    std::istringstream in(input);
    CliResult result;
    result.code = corvane::cli::Run(words, out, err, in, terminal);
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace corvane::cli::test
