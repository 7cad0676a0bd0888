#include "store/WorkspaceLock.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace corvane {
namespace {

// Whether another open file description could take the lock file now.
bool Free(const std::filesystem::path& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDWR);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

TEST(WorkspaceLock, ASecondCrawlIsToldWhoCrawlsAndTheLocksEndWithTheirObjects)
{
    test::TempFolder folder;
    WorkspaceLock first;
    std::string holder;
    ASSERT_EQ(WorkspaceLock::LockForCrawl(folder.Path(), first, holder), WorkspaceLock::Outcome::Locked);
    EXPECT_FALSE(Free(folder / kCrawlLockFileName));

    WorkspaceLock second;
    EXPECT_EQ(WorkspaceLock::LockForCrawl(folder.Path(), second, holder), WorkspaceLock::Outcome::Busy);
    EXPECT_EQ(holder, std::to_string(::getpid()));
    EXPECT_FALSE(second.Held());

    // The edit lock is another lock: taking it does not wait for the crawl.
    WorkspaceLock edit;
    ASSERT_EQ(WorkspaceLock::LockForEdit(folder.Path(), edit), WorkspaceLock::Outcome::Locked);
    EXPECT_FALSE(Free(folder / kEditLockFileName));
    WorkspaceLock moved = std::move(edit);
    EXPECT_FALSE(edit.Held());
    EXPECT_FALSE(Free(folder / kEditLockFileName));
    moved.Release();
    EXPECT_TRUE(Free(folder / kEditLockFileName));

    first.Release();
    EXPECT_EQ(WorkspaceLock::LockForCrawl(folder.Path(), second, holder), WorkspaceLock::Outcome::Locked);

    WorkspaceLock missing;
    EXPECT_EQ(WorkspaceLock::LockForEdit(folder / "no-such-folder", missing), WorkspaceLock::Outcome::Failed);
}

}  // namespace
}  // namespace corvane
