/*
 * Turns a SaveFailure into a message: for an unconvertible character it names the charset, shown
 * as Windows-1252 for "ansi", otherwise the system's error text.
 */
#include "cli/SaveFailureText.h"

#include <system_error>

namespace corvane::cli {

std::string SaveFailureText(const SaveFailure& failure, std::string_view charset)
{
    if (failure.unconvertible)
        return "a value holds a character that " + std::string(charset == "ansi" ? "Windows-1252" : charset) + " lacks";
    return std::error_code(failure.systemError, std::system_category()).message();
}

}  // namespace corvane::cli
