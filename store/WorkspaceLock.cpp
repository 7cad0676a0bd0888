#include "store/WorkspaceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace corvane {

namespace {

int OpenLockFile(const std::filesystem::path& path)
{
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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
    const int fd = OpenLockFile(workspaceFolder / kEditLockFileName);
    if (fd < 0)
        return Outcome::Failed;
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
    const int fd = OpenLockFile(workspaceFolder / kCrawlLockFileName);
    if (fd < 0)
        return Outcome::Failed;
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
