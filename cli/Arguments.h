// A small reader of command-line arguments: positional values and --flags, with clear messages
// for every mistake. Used on the main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::cli {

// A usage mistake or a failed command; its text is shown as "corvane: TEXT" and the program exits with 2.
struct CommandError {
    std::string message;
};

class Arguments {
public:
    explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {}

    bool Empty() const { return next_ >= args_.size(); }
    // The next argument, which must not be a flag; `what` names it in the error message.
    std::string TakePositional(const std::string& what);
    // If the next argument is `flag`, consume it and return true.
    bool TakeFlag(const std::string& flag);
    // If the next argument is `flag`, consume it and its value.
    std::optional<std::string> TakeOption(const std::string& flag);
    // Like TakeOption, and the value must be a whole number.
    std::optional<std::int64_t> TakeNumber(const std::string& flag);
    // Removes "--workspace DIR" (or "--workspace=DIR") wherever it stands and returns DIR; empty when absent.
    std::string TakeWorkspaceOption();
    // The next argument is not understood: throw a CommandError naming it.
    [[noreturn]] void RejectNext(const std::string& command) const;

private:
    std::vector<std::string> args_;
    std::size_t next_ = 0;
};

}  // namespace corvane::cli
