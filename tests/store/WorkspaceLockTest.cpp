/*
 * Tests the crawl and edit lock files of a workspace folder: a busy crawl lock reports its
 * holder's pid, the edit lock is independent of the crawl lock, a moved lock stays held by the new
 * object, and a symlink or FIFO under a lock file name is refused. Free probes a lock file through
 * its own open file description, so it sees locks held by this same process.
 */
#include "store/WorkspaceLock.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

// Whether another open file description could take the lock file now.
bool Free(const std::filesystem::path& lockFile)
{
    // A missing or unopenable file counts as not free, so Free is only meaningful while the lock
    // file exists.
    const int fd = ::open(lockFile.c_str(), O_RDWR);
    if (fd < 0)
        return false;
    // flock locks belong to the open file description, so this fresh open conflicts even with a
    // lock this process holds; LOCK_NB returns at once instead of waiting, and closing drops any
    // lock taken here.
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
    // The first lock was taken by this process, so the reported holder is our own pid.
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
    // Free returning true also shows that Release leaves the lock file in place.
    EXPECT_TRUE(Free(folder / kEditLockFileName));

    first.Release();
    // The object that got Busy can simply try again once the holder releases.
    EXPECT_EQ(WorkspaceLock::LockForCrawl(folder.Path(), second, holder), WorkspaceLock::Outcome::Locked);

    WorkspaceLock missing;
    EXPECT_EQ(WorkspaceLock::LockForEdit(folder / "no-such-folder", missing), WorkspaceLock::Outcome::Failed);
}

// Whatever stands under a lock file's name that is not a regular file is neither followed nor changed.
TEST(WorkspaceLock, ASymlinkOrFifoInPlaceOfALockFileIsRefusedAndLeftAlone)
{
    test::TempFolder folder;
    const std::filesystem::path victim = folder / "victim.txt";
    {
        std::FILE* file = std::fopen(victim.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("precious\n", file);
        std::fclose(file);
    }
    // Kind 0 links to an existing file, 1 to a file that does not exist, and 2 makes a FIFO; any
    // earlier entry is removed first.
    const auto prepare = [&](const char* name, int kind) {
        const std::filesystem::path path = folder / name;
        std::filesystem::remove(path);
        if (kind == 0)
            std::filesystem::create_symlink(victim, path);
        else if (kind == 1)
            std::filesystem::create_symlink(folder / "absent.txt", path);
        else
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    };
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        prepare(kCrawlLockFileName, kind);
        prepare(kEditLockFileName, kind);
        WorkspaceLock crawl, edit;
        std::string holder;
        EXPECT_EQ(WorkspaceLock::LockForCrawl(folder.Path(), crawl, holder), WorkspaceLock::Outcome::NotAFile);
        EXPECT_EQ(WorkspaceLock::LockForEdit(folder.Path(), edit), WorkspaceLock::Outcome::NotAFile);
        EXPECT_FALSE(crawl.Held());
        EXPECT_FALSE(edit.Held());
    }
    // "precious\n" is 9 bytes, so the file behind the symlink was neither truncated nor written.
    EXPECT_EQ(std::filesystem::file_size(victim), 9u);
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.txt"));
}

}  // namespace
}  // namespace corvane
