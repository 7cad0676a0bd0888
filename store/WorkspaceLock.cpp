#include "store/WorkspaceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// A symlink planted under the lock file's name (a workspace kept inside a checkout can hold one) must
// not make the process-id write truncate the file it points to: nothing is followed, and only a
// regular file is taken. O_NONBLOCK keeps a FIFO from blocking the open.
WorkspaceLock::Outcome OpenLockFile(const std::filesystem::path& path, int& fd)
{
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0)
        return errno == ELOOP || errno == EISDIR ? WorkspaceLock::Outcome::NotAFile : WorkspaceLock::Outcome::Failed;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        fd = -1;
        return WorkspaceLock::Outcome::NotAFile;
    }
    return WorkspaceLock::Outcome::Locked;
}

std::string ReadHolder(int fd)
{
    char buffer[32];
    const ssize_t length = ::pread(fd, buffer, sizeof buffer, 0);
    std::string holder(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    while (!holder.empty() && (holder.back() < '0' || holder.back() > '9'))
        holder.pop_back();
    return holder;
}

void WriteHolder(int fd)
{
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, id.data(), id.size(), 0);
}

}  // namespace

WorkspaceLock::Outcome WorkspaceLock::LockForEdit(const std::filesystem::path& workspaceFolder, WorkspaceLock& lock)
{
    lock.Release();
    int fd = -1;
    if (const Outcome opened = OpenLockFile(workspaceFolder / kEditLockFileName, fd); opened != Outcome::Locked)
        return opened;
    int result;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return Outcome::Failed;
    }
    lock.fd_ = fd;
    return Outcome::Locked;
}

WorkspaceLock::Outcome WorkspaceLock::LockForCrawl(const std::filesystem::path& workspaceFolder, WorkspaceLock& lock,
                                                   std::string& holder)
{
    lock.Release();
    int fd = -1;
    if (const Outcome opened = OpenLockFile(workspaceFolder / kCrawlLockFileName, fd); opened != Outcome::Locked)
        return opened;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        holder = busy ? ReadHolder(fd) : std::string();
        ::close(fd);
        return busy ? Outcome::Busy : Outcome::Failed;
    }
    WriteHolder(fd);
    lock.fd_ = fd;
    return Outcome::Locked;
}

WorkspaceLock::~WorkspaceLock()
{
    Release();
}

WorkspaceLock::WorkspaceLock(WorkspaceLock&& other) noexcept : fd_(other.fd_)
{
    other.fd_ = -1;
}

WorkspaceLock& WorkspaceLock::operator=(WorkspaceLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void WorkspaceLock::Release()
{
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor of the open file releases the flock
        fd_ = -1;
    }
}

}  // namespace corvane
