/*
 * Tests the workspace layer: finding the documents and workspace folders from an argument, the
 * environment and the user-dirs file, listing website project files newest first, deleting a
 * website's files, and removing stale temporary files. ScopedEnvironment and TempFolder keep each
 * test's HOME, XDG_CONFIG_HOME and files private. Touch backdates modification times, so the order
 * of websites is set by each test and not by when its files were written.
 */
#include "store/Workspace.h"

#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/time.h>

namespace corvane {
namespace {

// Sets (or unsets) an environment variable for one test and restores it afterwards.
class ScopedEnvironment {
public:
    // The old value is saved before setting, so the destructor can restore it or unset a variable
    // that did not exist before.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~ScopedEnvironment() { Set(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    // Copying is deleted so only one object ever restores the saved value.
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

void Touch(const std::filesystem::path& path, std::int64_t modificationTime)
{
    // Append mode creates a missing file without truncating an existing one, so already saved
    // projects can be backdated.
    std::ofstream(path, std::ios::app).flush();
    // The first entry is the access time and the second the modification time; both get the same
    // whole seconds.
    const timeval times[2] = {{static_cast<time_t>(modificationTime), 0}, {static_cast<time_t>(modificationTime), 0}};
    // A failed ASSERT here returns only from Touch; the calling test goes on but is already marked
    // failed.
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

struct DocumentsCase {
    const char* name;
    std::optional<std::string> userDirs;  // contents of user-dirs.dirs; none for no file
    std::string expectedBelowHome;        // joined to $HOME, or to `expectedAbsolute` when that is set
    std::string expectedAbsolute;
};

// Lets gtest print a parameter by its case name in failure messages.
void PrintTo(const DocumentsCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentsFolderCase : public ::testing::TestWithParam<DocumentsCase> {};

TEST_P(DocumentsFolderCase, FollowsTheUserDirsRules)
{
    const DocumentsCase& c = GetParam();
    test::TempFolder home;
    std::filesystem::create_directories(home / "config");
    if (c.userDirs)
        std::ofstream(home / "config" / "user-dirs.dirs") << *c.userDirs;
    ScopedEnvironment homeVariable("HOME", home.Path().string());
    ScopedEnvironment configVariable("XDG_CONFIG_HOME", (home / "config").string());
    // Built as an absolute base when the case gives one, else HOME, then joined with
    // expectedBelowHome; so "Absolute" expects /srv/docs without the file's trailing slash, and
    // "HomeItself" expects HOME exactly.
    std::filesystem::path expected =
        c.expectedAbsolute.empty() ? home.Path() : std::filesystem::path(c.expectedAbsolute);
    if (!c.expectedBelowHome.empty())
        expected /= c.expectedBelowHome;
    EXPECT_EQ(DocumentsFolder(), expected);
}

// A missing file and relative, unquoted or differently named entries fall back to HOME/Documents;
// spaces around '=' and escaped quotes are accepted; and the last valid line wins over earlier
// lines and over a later invalid one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentsFolderCase,
    ::testing::Values(
        DocumentsCase{"NoFile", std::nullopt, "Documents", ""},
        DocumentsCase{"BelowHome", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                      "Dokumente", ""},
        DocumentsCase{"Absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "", "/srv/docs"},
        DocumentsCase{"EscapesAndSpaces", "  XDG_DOCUMENTS_DIR = \"$HOME/My \\\"Docs\\\"\"", "My \"Docs\"", ""},
        DocumentsCase{"RelativeIsIgnored", "XDG_DOCUMENTS_DIR=\"docs\"\n", "Documents", ""},
        DocumentsCase{"UnquotedIsIgnored", "XDG_DOCUMENTS_DIR=$HOME/docs\n", "Documents", ""},
        DocumentsCase{"HomeItself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "", ""},
        DocumentsCase{
            "LastValidLineWins",
            "XDG_DOCUMENTS_DIR=\"$HOME/first\"\nXDG_DOCUMENTS_DIR=\"$HOME/second\"\nXDG_DOCUMENTS_DIR=\"x\"\n",
            "second", ""},
        DocumentsCase{"OtherVariableWithTheSamePrefix", "XDG_DOCUMENTS_DIRX=\"$HOME/no\"\n", "Documents", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkspaceFolder, OverrideThenEnvironmentThenDocuments)
{
    test::TempFolder home;
    ScopedEnvironment homeVariable("HOME", home.Path().string());
    ScopedEnvironment configVariable("XDG_CONFIG_HOME", (home / "config").string());
    ScopedEnvironment workspaceVariable("CORVANE_WORKSPACE", std::nullopt);
    // With no argument and no variable the folder lies below Documents in HOME; every result ends
    // in one slash.
    EXPECT_EQ(WorkspaceFolder().native(), (home / "Documents" / "Vardel Corvane").native() + "/");
    {
        ScopedEnvironment set("CORVANE_WORKSPACE", (home / "from-env").string());
        EXPECT_EQ(WorkspaceFolder().native(), (home / "from-env").native() + "/");
        // An explicit argument wins over the variable, and its own trailing slash is not doubled.
        EXPECT_EQ(WorkspaceFolder(home / "from-flag/").native(), (home / "from-flag").native() + "/");
    }
    {
        // An empty variable is treated as unset.
        ScopedEnvironment empty("CORVANE_WORKSPACE", "");
        EXPECT_EQ(WorkspaceFolder().native(), (home / "Documents" / "Vardel Corvane").native() + "/");
    }
    // A relative argument is made absolute; only its tail is checked, not the base it was resolved
    // against.
    const std::filesystem::path relative = WorkspaceFolder("relative/ws");
    EXPECT_TRUE(relative.is_absolute());
    EXPECT_TRUE(relative.native().ends_with("/relative/ws/"));
}

TEST(WorkspaceFolder, CreationMakesMissingParents)
{
    test::TempFolder root;
    const std::filesystem::path folder = WorkspaceFolder(root / "Documents" / "Vardel Corvane");
    EXPECT_TRUE(CreateWorkspaceFolder(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Creating a folder that already exists still succeeds.
    EXPECT_TRUE(CreateWorkspaceFolder(folder));
    std::ofstream(root / "file") << "x";
    // A regular file in the path makes creation fail.
    EXPECT_FALSE(CreateWorkspaceFolder(root / "file" / "below"));
}

TEST(WebsiteList, NewestFirstAndEqualTimesInTheOrderFound)
{
    // Newest first with ties kept in input order: b and d at 300 keep their order, then e at 200,
    // then a and c at 100.
    const WebsiteList list = OrderWebsites({{u"a", 100}, {u"b", 300}, {u"c", 100}, {u"d", 300}, {u"e", 200}});
    EXPECT_EQ(list.paths, (std::vector<std::u16string>{u"b", u"d", u"e", u"a", u"c"}));
    EXPECT_EQ(list.modificationTimes, (std::vector<std::int64_t>{300, 300, 200, 100, 100}));
    // Names hold a placeholder until LoadWebsiteNames reads the real ones.
    EXPECT_EQ(list.names, std::vector<std::u16string>(5, u"n/a"));
}

TEST(WebsiteList, FileNamesFollowTheSuffixTable)
{
    EXPECT_EQ(WebsiteFilePath(u"/w/1a.kvel", WebsiteFile::Project), u"/w/1a.kvel");
    EXPECT_EQ(WebsiteFilePath(u"/w/1a.kvel", WebsiteFile::CrawlResult), u"/w/1a.kvel.root");
    EXPECT_EQ(WebsiteFilePath(u"/w/1a.kvel", WebsiteFile::BrokenLinks), u"/w/1a.kvel.report.404.html");
    EXPECT_EQ(WebsiteFilePath(u"/w/1a.kvel", WebsiteFile::MissingAnchors), u"/w/1a.kvel.report.anchors.html");
}

class WorkspaceTest : public ::testing::Test {
protected:
    // Saves through the real Save and then backdates the file, so the listed order follows the
    // given time rather than the order of saving.
    std::u16string AddWebsite(const char* fileName, const char16_t* name, std::int64_t time)
    {
        WebsiteSettings settings;
        settings.projectFilePath = TextFromPath(folder_ / fileName);
        settings.NAME = name;
        settings.URI = u"https://example.test/";
        EXPECT_TRUE(Save(settings));
        Touch(folder_ / fileName, time);
        return settings.projectFilePath;
    }

    test::TempFolder folder_;
};

TEST_F(WorkspaceTest, EnumerationListsOnlyProjectFilesNewestFirst)
{
    const std::u16string older = AddWebsite("1.kvel", u"Older", 1'000'000);
    const std::u16string newer = AddWebsite("2.kvel", u"Newer", 2'000'000);
    // A .kvel file that is not a valid project is still listed; only its name comes back empty.
    std::ofstream(folder_ / "junk.kvel") << "not a profile";
    Touch(folder_ / "junk.kvel", 500'000);
    // Companion files, other extensions, hidden files and folders are all left out of the list.
    std::ofstream(folder_ / "2.kvel.root") << "x";
    std::ofstream(folder_ / "notes.txt") << "x";
    std::ofstream(folder_ / ".hidden.kvel") << "x";
    std::filesystem::create_directory(folder_ / "folder.kvel");

    WebsiteList list;
    ASSERT_TRUE(EnumerateWebsites(folder_.Path(), list));
    ASSERT_EQ(list.paths, (std::vector<std::u16string>{newer, older, TextFromPath(folder_ / "junk.kvel")}));
    EXPECT_EQ(list.modificationTimes, (std::vector<std::int64_t>{2'000'000, 1'000'000, 500'000}));

    WebsiteSettings settings;
    LoadWebsiteNames(list, settings);
    EXPECT_EQ(list.names, (std::vector<std::u16string>{u"Newer", u"Older", u""}));
    // Reading the names leaves the shared settings object without a project path.
    EXPECT_TRUE(settings.projectFilePath.empty());
}

TEST_F(WorkspaceTest, SavingTheSecondWebsiteMovesItToTheFront)
{
    AddWebsite("1.kvel", u"One", 2'000'000);
    const std::u16string second = AddWebsite("2.kvel", u"Two", 1'000'000);
    WebsiteList list;
    ASSERT_TRUE(EnumerateWebsites(folder_.Path(), list));
    ASSERT_EQ(list.paths[1], second);

    WebsiteSettings settings;
    Load(settings, list.paths[1]);
    settings.THREADS = 5;
    // Saving writes the file now, far later than the backdated times, so this website moves to
    // index 0.
    ASSERT_TRUE(Save(settings));
    ASSERT_TRUE(EnumerateWebsites(folder_.Path(), list));
    EXPECT_EQ(list.paths[0], second);
}

TEST_F(WorkspaceTest, AnUnreadableFolderGivesAnEmptyList)
{
    WebsiteList list = OrderWebsites({{u"stale", 1}});
    // A failed enumeration also clears a list that held stale entries, names included.
    EXPECT_FALSE(EnumerateWebsites(folder_ / "missing", list));
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(list.names.empty());
}

TEST_F(WorkspaceTest, DeleteRemovesEveryFileOfTheWebsiteOnly)
{
    const std::u16string kept = AddWebsite("1.kvel", u"Kept", 1'000'000);
    const std::u16string doomed = AddWebsite("2.kvel", u"Doomed", 2'000'000);
    // The suffix table includes the empty suffix for the project file itself; doomed gets it in
    // append mode so its saved settings stay readable, and kept skips it because AddWebsite
    // already wrote it.
    for (std::u16string_view suffix : kWebsiteFileSuffixes) {
        std::ofstream(PathFromText(doomed + std::u16string(suffix)), std::ios::app) << "x";
        if (!suffix.empty())
            std::ofstream(PathFromText(kept + std::u16string(suffix))) << "x";
    }
    // A report whose suffix is not in the table, which deletion must leave alone.
    std::ofstream(PathFromText(doomed + u".report.other.html")) << "x";

    WebsiteList list;
    // Index 0 is doomed, since its time of 2,000,000 is the newer one.
    ASSERT_TRUE(EnumerateWebsites(folder_.Path(), list));
    WebsiteSettings settings;
    std::u16string askedAbout;
    auto answer = [&askedAbout](bool yes) {
        return [&askedAbout, yes](const WebsiteSettings& s) {
            askedAbout = s.NAME + u" " + s.URI;
            return yes;
        };
    };
    // Only two websites are listed, so index 2 is rejected.
    EXPECT_EQ(DeleteWebsite(list, 2, settings, answer(true)), DeleteOutcome::InvalidIndex);
    // The callback receives the settings loaded from the chosen project; declining keeps every
    // file.
    EXPECT_EQ(DeleteWebsite(list, 0, settings, answer(false)), DeleteOutcome::Declined);
    EXPECT_EQ(askedAbout, u"Doomed https://example.test/");
    EXPECT_TRUE(std::filesystem::exists(PathFromText(doomed)));

    EXPECT_EQ(DeleteWebsite(list, 0, settings, answer(true)), DeleteOutcome::Deleted);
    for (std::u16string_view suffix : kWebsiteFileSuffixes) {
        EXPECT_FALSE(std::filesystem::exists(PathFromText(doomed + std::u16string(suffix)))) << ToUtf8(suffix);
        EXPECT_TRUE(std::filesystem::exists(PathFromText(kept + std::u16string(suffix)))) << ToUtf8(suffix);
    }
    EXPECT_TRUE(std::filesystem::exists(PathFromText(doomed + u".report.other.html")));
}

TEST_F(WorkspaceTest, DeletingANeverCrawledWebsiteRemovesItsProjectFile)
{
    const std::u16string path = AddWebsite("1.kvel", u"New", 1'000'000);
    // Returns how many files were removed: only the project file exists, so 1, then 0 once it is
    // gone, and 0 for an empty path.
    EXPECT_EQ(DeleteWebsiteFiles(path), 1);
    EXPECT_FALSE(std::filesystem::exists(PathFromText(path)));
    EXPECT_EQ(DeleteWebsiteFiles(path), 0);
    EXPECT_EQ(DeleteWebsiteFiles(u""), 0);
}

TEST_F(WorkspaceTest, StaleTemporaryFilesOfTheWorkspacesOwnFilesAreRemoved)
{
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Twice the stale age in the past, so these files are stale with a wide margin.
    const std::int64_t old = now - 2 * kStaleTemporaryFileAge.count();
    // Only the first four are removed: each is a workspace file name plus ".tmp-" and exactly six
    // characters and is old enough; "short" has five characters and "AbC1234" seven, notes.txt is
    // not a workspace file, the plain .kvel is not temporary, and the fresh one is too new.
    const struct {
        const char* name;
        std::int64_t time;
        bool removed;
    } files[] = {
        {"1dd8b6244e92990.kvel.tmp-AbC123", old, true},
        {"1dd8b6244e92990.kvel.root.tmp-xyZ789", old, true},
        {"1dd8b6244e92990.kvel.report.404.html.tmp-000000", old, true},
        {"config.ini.tmp-q1w2e3", old, true},
        {"1dd8b6244e92990.kvel.tmp-fresh1", now, false},  // a save that may still be running
        {"notes.txt.tmp-AbC123", old, false},             // not a file of the program
        {"1dd8b6244e92990.kvel.tmp-short", old, false},   // not the pattern
        {"1dd8b6244e92990.kvel.tmp-AbC1234", old, false},
        {"1dd8b6244e92990.kvel", old, false},
    };
    for (const auto& file : files)
        Touch(folder_ / file.name, file.time);
    EXPECT_EQ(RemoveStaleTemporaryFiles(folder_.Path()), 4);
    for (const auto& file : files)
        EXPECT_EQ(std::filesystem::exists(folder_ / file.name), !file.removed) << file.name;
}

}  // namespace
}  // namespace corvane
