/*
 * Forks a child process that saves crawl results in an endless loop, kills it with SIGKILL after a
 * random delay, and then checks that the crawl result file is byte for byte one of two reference
 * images and that the project file still loads. FillTable builds the two distinct tables. The
 * reference bytes come from saving each table once before the loop. TemporaryFiles counts leftover
 * temporary files, so the test can show that at least one kill landed inside a save.
 */
#include "store/CrawlResultFile.h"

#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "store/TextFileReading.h"
#include "store/Workspace.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace corvane {
namespace {

// Clears the table first so every call yields exactly 5,000 records; the mark goes into each uri
// and title, so tables filled with different marks save to different bytes.
void FillTable(PageTable& table, char16_t mark)
{
    table.Clear();
    for (int i = 0; i < 5'000; ++i) {
        auto record = std::make_unique<PageRecord>();
        record->id = i;
        record->uri = u"https://example.test/" + std::u16string(1, mark) + ToText(i);
        record->title = std::u16string(40, mark);
        record->linksOut = {1, 2, 3, 4, 5, 6, 7, 8};
        table.InsertSorted(std::move(record));
    }
}

// Counts only direct entries of the folder whose file name contains ".tmp-"; subfolders are not
// searched.
int TemporaryFiles(const std::filesystem::path& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().native().find(".tmp-") != std::string::npos ? 1 : 0;
    return count;
}

// A child saves two different tables in turn, without end; the parent kills it at random moments.
// Every time, the crawl result file and the project file must each be a complete old or new version.
TEST(KilledSave, LeavesTheOldOrTheNewFileNeverATornOne)
{
    test::TempFolder folder;
    WebsiteSettings settings;
    settings.projectFilePath = TextFromPath(folder / "site.kvel");
    settings.NAME = u"Site";
    const std::filesystem::path root =
        PathFromText(WebsiteFilePath(settings.projectFilePath, WebsiteFile::CrawlResult));

    PageTable first, second;
    FillTable(first, u'a');
    FillTable(second, u'b');
    std::string firstBytes, secondBytes;
    // Saving second and then first records both reference images and leaves the first table's
    // bytes on disk when the loop starts.
    ASSERT_TRUE(SaveCrawlResult(second, settings, false));
    ASSERT_TRUE(ReadFileBytes(root, secondBytes));
    ASSERT_TRUE(SaveCrawlResult(first, settings, false));
    ASSERT_TRUE(ReadFileBytes(root, firstBytes));

    // The fixed seed makes the sequence of kill delays the same on every run.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 30'000);
    int torn = 0;
    int killedMidSave = 0;
    int temporaryFilesBefore = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // In the child, even iterations save second with the third argument true and odd ones save
        // first with false; _exit ends the child without running the atexit handlers it inherited
        // from the test process.
        if (child == 0) {
            for (int i = 0; i < 100'000; ++i)
                SaveCrawlResult(i % 2 == 0 ? second : first, settings, i % 2 == 0);
            ::_exit(0);
        }
        // The delay is 0 to 30,000 microseconds, so the kill lands at different points of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        // Reaping the child ensures it is dead before the file is read, so the check sees the
        // final state a kill leaves.
        int status = 0;
        ::waitpid(child, &status, 0);

        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(root, bytes));
        if (bytes != firstBytes && bytes != secondBytes)
            ++torn;
        // Compared with the count after the previous round, only files left by this round add to
        // killedMidSave; for example 2 before and 3 now counts one.
        killedMidSave += TemporaryFiles(folder.Path()) > temporaryFilesBefore ? 1 : 0;
        temporaryFilesBefore = TemporaryFiles(folder.Path());
        WebsiteSettings loaded;
        ASSERT_TRUE(Load(loaded, settings.projectFilePath));
        EXPECT_EQ(loaded.NAME, u"Site");
        // The project file must still carry the NAME written in setup and a non-empty LAST after
        // every kill.
        EXPECT_FALSE(loaded.LAST.empty());
    }
    EXPECT_EQ(torn, 0);
    // A kill during a save leaves its temporary file behind; without any, the test proved nothing.
    EXPECT_GT(killedMidSave, 0);
}

}  // namespace
}  // namespace corvane
