/*
 * Tests that RemoveTemporaryFilesOnSignals deletes the temporary files of AtomicFileWriter saves
 * still open when SIGINT, SIGTERM or SIGHUP arrives, while the process still ends by that signal.
 * It also tests that IsTemporaryFileName accepts exactly the names the writer creates. A forked
 * child installs the handling, opens two writers and reports through a pipe before waiting, so the
 * parent sends the signal only once the temporary files exist.
 */
#include "store/AtomicFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane {
namespace {

// Looks only at the folder's own entries, not at subfolders.
bool HasTemporaryFile(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (IsTemporaryFileName(entry.path().filename().native()))
            return true;
    }
    return false;
}

// A child process opens saves and waits; the signal must take their temporary files with it and still
// end the process by that signal.
TEST(TemporaryFileSignal, ASaveCutShortBySignalLeavesNoTemporaryFile)
{
    // Each signal gets its own folder, pipe and child process.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        test::TempFolder folder;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Installed before the writers open, so their temporary files are known when the
            // signal arrives.
            RemoveTemporaryFilesOnSignals();
            AtomicFileWriter project(folder / "site.kvel");
            AtomicFileWriter report(folder / "site.kvel.report.html");
            if (!project.Open() || !project.Append("half") || !report.Open())
                ::_exit(3);
            (void)!::write(ready[1], "r", 1);
            // Keeps the child alive until the signal arrives.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        EXPECT_TRUE(HasTemporaryFile(folder.Path()));
        ::kill(child, signalNumber);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The handling must let the signal end the process rather than letting it exit normally.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        EXPECT_FALSE(HasTemporaryFile(folder.Path())) << signalNumber;
        // The cut-short save must not leave a final file behind.
        EXPECT_FALSE(std::filesystem::exists(folder / "site.kvel"));
    }
}

TEST(TemporaryFileSignal, TheNamePatternIsTheWritersOwn)
{
    // Going by these cases, a temporary name is a non-empty base name, then ".tmp-", then exactly
    // six letters or digits.
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"a.kvel.tmp-AbC123", true},
        {"config.ini.tmp-000000", true},
        {"a.kvel.tmp-AbC12", false},
        {"a.kvel.tmp-AbC1234", false},
        {"a.kvel.tmp-AbC12!", false},
        {".tmp-AbC123", false},
        {"a.kvel", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTemporaryFileName(c.name), c.temporary) << c.name;
    test::TempFolder folder;
    AtomicFileWriter writer(folder / "x.kvel");
    ASSERT_TRUE(writer.Open());
    // A real Open leaves only entries that match the pattern.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_TRUE(IsTemporaryFileName(entry.path().filename().native())) << entry.path();
}

}  // namespace
}  // namespace corvane
