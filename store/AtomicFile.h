// Writing files so that a crash, a kill or a full disk never leaves a torn file: the bytes go to a
// temporary file in the same folder, which is flushed and then renamed over the target.
// Safe on any thread for distinct targets; one AtomicFileWriter belongs to one thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

// False (and the old file untouched) when any step fails.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Like WriteFileAtomically, but never replaces a file: false when `target` already exists.
bool CreateFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// UTF-16LE bytes with a byte-order mark, the form of every file the program writes for itself.
std::string EncodeUtf16LeWithBom(std::u16string_view text);

// The same in pieces, for files too large to build in memory first. The target changes only in
// Commit; a writer destroyed without a successful Commit removes its temporary file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; false when it cannot be created.
    bool Open();
    // False once any write has failed; later calls do nothing.
    bool Append(std::string_view bytes);
    // Flushes the temporary file and renames it over the target (or, with replace false, gives it the
    // target's name only if no file of that name exists). False, with the target untouched, on failure.
    bool Commit(bool replace = true);

private:
    void Discard();

    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace corvane
