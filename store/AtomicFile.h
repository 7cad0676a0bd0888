// Writing files so that a crash, a kill or a full disk never leaves a torn file: the bytes go to a
// temporary file in the same folder, which is flushed and then renamed over the target.
// Safe on any thread for distinct targets; one AtomicFileWriter belongs to one thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

// False (and the old file untouched) when any step fails; `systemError` (if given) then receives its errno.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, int* systemError = nullptr);

// Like WriteFileAtomically, but never replaces a file: false when `target` already exists.
bool CreateFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// UTF-16LE bytes with a byte-order mark, the form of every file the program writes for itself.
std::string EncodeUtf16LeWithBom(std::u16string_view text);

// True for a name of the temporary files made here: any name, then ".tmp-" and six letters or digits.
bool IsTemporaryFileName(std::string_view fileName);

// Removes every temporary file that is still open for writing in this process. Async-signal-safe:
// for a handler of a fatal signal, which must not leave them beside their targets.
void RemoveLiveTemporaryFiles();

// Installs handlers for SIGHUP, SIGINT, SIGTERM and SIGQUIT that remove the live temporary files and
// then end the process by the signal as before. Handlers that a caller installs later take over.
void RemoveTemporaryFilesOnSignals();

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
    // The errno of the step that failed first; 0 while nothing has failed.
    int SystemError() const { return systemError_; }

private:
    void Discard();
    void Fail(int error);

    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
    bool failed_ = false;
    int systemError_ = 0;
    int liveSlot_ = -1;  // where the temporary file is listed for RemoveLiveTemporaryFiles
};

}  // namespace corvane
