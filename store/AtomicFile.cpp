/*
 * Writes a file by filling a temporary beside the target, created by mkstemp, then syncing and
 * closing it. It is moved into place with rename when replacing, or with link when it may only be
 * created if absent, and then the folder is synced. Open, Append and Commit run in that order; the
 * first failure keeps its errno, and every later step returns false. Discard, also run by the
 * destructor, closes and removes any temporary left over. Live temporaries are listed in a fixed
 * slot table, so the handler that RemoveTemporaryFilesOnSignals installs can unlink them before
 * the process dies.
 */
#include "store/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// The temporary files open for writing, for a signal handler to remove. A slot is free (0), being
// filled (1) or listed (2); the handler reads only listed slots, and paths too long for a slot are
// simply not listed.
constexpr int kLiveSlots = 64;
constexpr std::size_t kLivePathBytes = 1024;
struct LiveSlot {
    std::atomic<int> state{0};
    char path[kLivePathBytes];
};
LiveSlot gLiveTemporaries[kLiveSlots];

int ListLiveTemporary(const std::string& path)
{
    // The path needs one more byte for its terminating zero; a longer temporary goes unlisted and
    // survives a signal.
    if (path.size() >= kLivePathBytes)
        return -1;
    for (int i = 0; i < kLiveSlots; ++i) {
        int expected = 0;
        // The 0 to 1 exchange claims the slot for this caller alone. The path is copied before the
        // release store of 2, so a reader that sees 2 with acquire also sees the whole path.
        if (gLiveTemporaries[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(gLiveTemporaries[i].path, path.c_str(), path.size() + 1);
            gLiveTemporaries[i].state.store(2, std::memory_order_release);
            return i;
        }
    }
    // Every slot is taken: writing still works, but this temporary is not removed on a signal.
    return -1;
}

void UnlistLiveTemporary(int& slot)
{
    if (slot >= 0)
        gLiveTemporaries[slot].state.store(0, std::memory_order_release);
    slot = -1;
}

extern "C" void RemoveTemporariesAndDie(int signalNumber)
{
    // After unlinking, the default action is restored and the signal raised again, so the process
    // ends as that signal would have ended it.
    RemoveLiveTemporaryFiles();
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // EINTR retries the same write; a short write advances past the bytes already written and
        // loops.
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes a rename or link in the folder durable.
void SyncFolder(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

bool WriteWhole(const std::filesystem::path& target, std::string_view bytes, bool replace, int* systemError)
{
    AtomicFileWriter writer(target);
    // A failed step skips the rest, and the writer's destructor discards the temporary.
    const bool written = writer.Open() && writer.Append(bytes) && writer.Commit(replace);
    if (!written && systemError)
        *systemError = writer.SystemError();
    return written;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Open()
{
    Discard();
    failed_ = false;
    systemError_ = 0;
    // mkstemp replaces the six X; IsTemporaryFileName recognises this same suffix.
    temporary_ = target_.string() + ".tmp-XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        Fail(errno);
        return false;
    }
    // mkstemp creates 0600; project files are ordinary user files.
    ::fchmod(fd_, 0644);
    liveSlot_ = ListLiveTemporary(temporary_);
    return true;
}

bool AtomicFileWriter::Append(std::string_view bytes)
{
    if (fd_ < 0 || failed_)
        return false;
    if (!WriteAll(fd_, bytes))
        Fail(errno);
    return !failed_;
}

bool AtomicFileWriter::Commit(bool replace)
{
    if (fd_ < 0 || failed_) {
        Discard();
        return false;
    }
    // errno is saved right after fsync because close may overwrite it, so a failed fsync reports
    // its own error.
    const bool synced = ::fsync(fd_) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        Fail(synced ? errno : syncError);
        Discard();
        return false;
    }
    // link() fails with EEXIST instead of replacing, which makes "create if absent" race-free.
    const bool placed = replace ? std::rename(temporary_.c_str(), target_.c_str()) == 0
                                : ::link(temporary_.c_str(), target_.c_str()) == 0;
    if (!placed) {
        Fail(errno);
        Discard();
        return false;
    }
    // After link, the target and the temporary are two names of one file; unlinking the temporary
    // leaves only the target.
    if (!replace)
        ::unlink(temporary_.c_str());
    UnlistLiveTemporary(liveSlot_);
    temporary_.clear();
    SyncFolder(target_);
    return true;
}

void AtomicFileWriter::Fail(int error)
{
    // Only the first error is kept; later failures set failed_ but leave systemError_ as it was.
    if (!failed_)
        systemError_ = error;
    failed_ = true;
}

void AtomicFileWriter::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        UnlistLiveTemporary(liveSlot_);
        temporary_.clear();
    }
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, int* systemError)
{
    return WriteWhole(target, bytes, true, systemError);
}

bool CreateFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    return WriteWhole(target, bytes, false, nullptr);
}

std::string EncodeUtf16LeWithBom(std::u16string_view text)
{
    std::string bytes;
    // Two bytes per UTF-16 code unit, low byte first, after the FF FE mark: u"A" gives FF FE 41
    // 00.
    bytes.reserve(2 + text.size() * 2);
    bytes.push_back(static_cast<char>(0xFF));
    bytes.push_back(static_cast<char>(0xFE));
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

bool IsTemporaryFileName(std::string_view fileName)
{
    constexpr std::string_view kMark = ".tmp-";
    constexpr std::size_t kRandomLength = 6;
    // The name must be longer than the 11-character ".tmp-XXXXXX" suffix: "report.tmp-a1B2c3"
    // matches, and ".tmp-a1B2c3" alone does not.
    if (fileName.size() <= kMark.size() + kRandomLength)
        return false;
    const std::size_t markAt = fileName.size() - kRandomLength - kMark.size();
    if (fileName.substr(markAt, kMark.size()) != kMark)
        return false;
    for (char c : fileName.substr(markAt + kMark.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

void RemoveLiveTemporaryFiles()
{
    for (LiveSlot& slot : gLiveTemporaries) {
        // Only listed slots are read, so a slot that is still being filled is skipped; unlink is
        // async-signal-safe, which lets the handler call it.
        if (slot.state.load(std::memory_order_acquire) == 2)
            ::unlink(slot.path);
    }
}

void RemoveTemporaryFilesOnSignals()
{
    struct sigaction action {};
    // The handler is installed for hang-up, interrupt, terminate and quit; other signals keep
    // their action.
    action.sa_handler = RemoveTemporariesAndDie;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGHUP, SIGINT, SIGTERM, SIGQUIT})
        sigaction(signalNumber, &action, nullptr);
}

}  // namespace corvane
