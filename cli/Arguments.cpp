/*
 * Reads command-line words front to back through one cursor, next_. Each Take method looks only at
 * the word under the cursor and moves the cursor past what it accepts. Otherwise it returns false
 * or nullopt and leaves the cursor alone, so the caller can try another flag on the same word.
 * TakeWorkspaceOption differs: it scans every word from the cursor on and erases what it takes,
 * and Run calls it before a command sees the words. Each mistake becomes a thrown CommandError.
 */
#include "cli/Arguments.h"

#include <charconv>

namespace corvane::cli {

std::string Arguments::TakePositional(const std::string& what)
{
    if (Empty())
        throw CommandError{"missing " + what};
    const std::string& value = args_[next_];
    // A lone "-" passes as a value, but "--" and any "--word" are refused.
    if (value.size() > 1 && value.starts_with("--"))
        throw CommandError{"expected " + what + ", got option '" + value + "'"};
    ++next_;
    return value;
}

bool Arguments::TakeFlag(const std::string& flag)
{
    if (Empty() || args_[next_] != flag)
        return false;
    ++next_;
    return true;
}

std::optional<std::string> Arguments::TakeOption(const std::string& flag)
{
    if (Empty())
        return std::nullopt;
    const std::string& arg = args_[next_];
    // "--threads=20" with flag "--threads" yields "20", and "--threads=" yields an empty value.
    if (arg.starts_with(flag + "=")) {
        ++next_;
        return arg.substr(flag.size() + 1);
    }
    if (arg != flag)
        return std::nullopt;
    // With the separate form, "--threads" as the last word throws instead of returning nullopt.
    // The following word is taken as it stands, even when it starts with "--".
    if (next_ + 1 >= args_.size())
        throw CommandError{"option " + flag + " needs a value"};
    next_ += 2;
    return args_[next_ - 1];
}

std::optional<std::int64_t> Arguments::TakeNumber(const std::string& flag)
{
    const std::optional<std::string> text = TakeOption(flag);
    if (!text)
        return std::nullopt;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, error] = std::from_chars(text->data(), end, value);
    // The whole text must parse. "20" gives 20 and "-3" gives -3. "20s" stops at 's', and a value
    // too large for int64 fails with result_out_of_range; both throw.
    if (text->empty() || error != std::errc() || ptr != end)
        throw CommandError{"option " + flag + " needs a whole number, not '" + *text + "'"};
    return value;
}

std::string Arguments::TakeWorkspaceOption()
{
    std::string folder;
    // i advances only when nothing was erased, because erasing shifts the next word into slot i.
    // If the option appears twice, both copies are removed and the last one's folder is returned.
    for (std::size_t i = next_; i < args_.size();) {
        if (args_[i] == "--workspace") {
            if (i + 1 >= args_.size() || args_[i + 1].empty())
                throw CommandError{"option --workspace needs a folder"};
            folder = args_[i + 1];
            args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i),
                        args_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (args_[i].starts_with("--workspace=")) {
            // 12 is the length of "--workspace=".
            folder = args_[i].substr(12);
            if (folder.empty())
                throw CommandError{"option --workspace needs a folder"};
            args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return folder;
}

void Arguments::RejectNext(const std::string& command) const
{
    // Reads args_[next_] without a bounds check, so it may be called only while Empty() is false.
    throw CommandError{"unknown argument '" + args_[next_] + "' for '" + command + "' (see 'corvane help')"};
}

}  // namespace corvane::cli
