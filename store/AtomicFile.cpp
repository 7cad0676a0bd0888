#include "store/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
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

bool WriteWhole(const std::filesystem::path& target, std::string_view bytes, bool replace)
{
    AtomicFileWriter writer(target);
    return writer.Open() && writer.Append(bytes) && writer.Commit(replace);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open()
{
    Discard();
    temporary_ = target_.string() + ".tmp-XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        temporary_.clear();
        failed_ = true;
        return false;
    }
    // mkstemp creates 0600; project files are ordinary user files.
    ::fchmod(fd_, 0644);
    failed_ = false;
    return true;
}

bool AtomicFileWriter::Append(std::string_view bytes)
{
    if (fd_ < 0 || failed_)
        return false;
    failed_ = !WriteAll(fd_, bytes);
    return !failed_;
}

bool AtomicFileWriter::Commit(bool replace)
{
    if (fd_ < 0 || failed_) {
        Discard();
        return false;
    }
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        Discard();
        return false;
    }
    // link() fails with EEXIST instead of replacing, which makes "create if absent" race-free.
    const bool placed = replace ? std::rename(temporary_.c_str(), target_.c_str()) == 0
                                : ::link(temporary_.c_str(), target_.c_str()) == 0;
    if (!placed) {
        Discard();
        return false;
    }
    if (!replace)
        ::unlink(temporary_.c_str());
    temporary_.clear();
    SyncFolder(target_);
    return true;
}

void AtomicFileWriter::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        temporary_.clear();
    }
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    return WriteWhole(target, bytes, true);
}

bool CreateFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    return WriteWhole(target, bytes, false);
}

std::string EncodeUtf16LeWithBom(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(2 + text.size() * 2);
    bytes.push_back(static_cast<char>(0xFF));
    bytes.push_back(static_cast<char>(0xFE));
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}  // namespace corvane
