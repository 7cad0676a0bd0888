/*
 * Drives the command-line front end in a TempWorkspace, one command at a time, and checks each
 * command's exit code, standard output and standard error. Each test adds websites, then runs
 * list, show, set, delete or sitemap on them and looks at the files left in the workspace folder.
 * A website can be chosen by list number, project file name, start URI or name. The file name
 * stays fixed while `set` renumbers the list. Every mistake must end with exit code 2 and a single
 * "corvane: " line on standard error. ImmutableFile pins a project file through the Linux
 * file-attribute ioctl so that a delete is made to fail.
 */
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace corvane::cli::test {
namespace {

// An empty `part` always matches, since find("") returns 0.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The project file name that `add` prints: "added website NAME.kvel: ...".
std::string FileNameIn(const std::string& added)
{
    // Skips past "website " (8 characters) and cuts at the next colon. For "added website X.kvel:
    // Shop", start is 6 + 8 = 14 and the colon is at 20, so substr(14, 6) gives "X.kvel".
    const std::size_t start = added.find("website ") + 8;
    return added.substr(start, added.find(':', start) - start);
}

TEST(WebsiteCommands, AddListShowSetDelete)
{
    TempWorkspace workspace;
    // The URI has blanks around it and a "a/../" segment. The expected line shows it trimmed,
    // given http as its scheme and with the dot segment resolved.
    const CliResult added = workspace.Run({"add", "Shop", " example.org/a/../shop "});
    ASSERT_EQ(added.code, 0);
    const std::string file = FileNameIn(added.out);
    EXPECT_EQ(added.out, "added website " + file + ": Shop  http://example.org/shop\n");
    const CliResult list = workspace.Run({"list"});
    ASSERT_EQ(list.code, 0);
    // List columns are separated by tabs: number, project file, name, URI and crawl state.
    EXPECT_EQ(list.out, "1\t" + file + "\tShop\thttp://example.org/shop\tnever crawled\n");

    // Setting names are matched without regard to case. A value out of range is clamped to the
    // nearer bound and warned about on stderr, while the command still succeeds.
    EXPECT_EQ(workspace.Run({"set", "1", "threads", "500"}).err, "corvane: THREADS 500 is outside 1..50; using 50\n");
    EXPECT_EQ(workspace.Run({"set", "1", "SKIPEXTERNAL", "0"}).code, 0);
    EXPECT_EQ(workspace.Run({"set", "1", "rate", "2000"}).err, "corvane: RATE 2000 is outside 0..1000; using 1000\n");
    EXPECT_EQ(workspace.Run({"set", "1", "ROBOTS", "1"}).code, 0);
    // Empty entries in the comma list are dropped. The later --remove A takes out "a", as the "C,
    // b" expected by show proves.
    EXPECT_EQ(workspace.Run({"set", "1", "EXCLUDES", "b, a,,"}).code, 0);
    EXPECT_EQ(workspace.Run({"set", "1", "EXCLUDES", "--add", "C", "--remove", "A"}).code, 0);
    // The show check below expects the scheme lowercased, the host's case kept and the blank
    // percent-encoded.
    EXPECT_EQ(workspace.Run({"set", "1", "URI", "HTTPS://Example.org/x y"}).code, 0);

    const CliResult show = workspace.Run({"show", "1"});
    EXPECT_TRUE(Has(show.out, "THREADS\t50\n")) << show.out;
    EXPECT_TRUE(Has(show.out, "SKIPEXTERNAL\t0\n"));
    // Matching this run pins the order of these lines, and it pins the default 0 of the settings
    // that were never set.
    EXPECT_TRUE(Has(show.out, "RATE\t1000\nHOSTCONNECTIONS\t0\nROBOTS\t1\nBACKOFF\t0\nRECHECK\t0\n")) << show.out;
    EXPECT_TRUE(Has(show.out, "EXCLUDES\tC, b\n"));
    EXPECT_TRUE(Has(show.out, "URI\thttps://Example.org/x%20y\n"));
    // HPNAMES has a default list even though it was never set.
    EXPECT_TRUE(Has(show.out, "HPNAMES\tdefault.asp, default.aspx,"));

    EXPECT_EQ(workspace.Run({"delete", "1"}).code, 2);  // no terminal to ask, no --yes
    // The run is given "n\n" as its input, and that answer leaves the website in place.
    EXPECT_EQ(workspace.Run({"delete", "1"}, "n\n", true).out, "nothing deleted\n");
    EXPECT_EQ(workspace.Run({"delete", "1", "--yes"}).code, 0);
    EXPECT_TRUE(Has(workspace.Run({"list"}).out, "no websites"));
}

// A killed command leaves the temporary files it was writing; those of the deleted website go with it,
// however young, and another website's stay.
TEST(WebsiteCommands, DeleteRemovesTheWebsitesLeftoverTemporaryFiles)
{
    TempWorkspace workspace;
    const std::string gone = FileNameIn(workspace.Run({"add", "Gone", "http://example.org/"}).out);
    const std::string kept = FileNameIn(workspace.Run({"add", "Kept", "http://example.net/"}).out);
    // Each leftover is the project file name, an optional middle part and ".tmp-" followed by six
    // characters. All of them must go.
    const std::vector<std::string> leftovers = {gone + ".tmp-a1B2c3", gone + ".report.full.internal.html.tmp-Zz9yX8",
                                                gone + ".root.tmp-000000"};
    // Near misses that the delete must leave alone: another website's temporary file, a middle
    // part the delete does not claim, a five-character suffix, and a file that belongs to no
    // project.
    const std::vector<std::string> others = {kept + ".report.html.tmp-a1B2c3", gone + ".notes.tmp-a1B2c3",
                                             gone + ".report.html.tmp-short", "config.ini.tmp-a1B2c3"};
    for (const std::vector<std::string>* names : {&leftovers, &others})
        for (const std::string& name : *names)
            std::ofstream(workspace.Folder() / name) << "part of a file";

    ASSERT_EQ(workspace.Run({"delete", gone, "--yes"}).code, 0);
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(workspace.Folder() / name)) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(std::filesystem::exists(workspace.Folder() / name)) << name;
    // The other website's project file survives too.
    EXPECT_TRUE(std::filesystem::exists(workspace.Folder() / kept));
}

TEST(WebsiteCommands, EveryCommandTakesAStableSelector)
{
    TempWorkspace workspace;
    const std::string first = FileNameIn(workspace.Run({"add", "First", "http://one.example/"}).out);
    const std::string second = FileNameIn(workspace.Run({"add", "Second", "http://two.example/"}).out);
    ASSERT_EQ(workspace.Run({"add", "Twin", "http://twin.example/a"}).code, 0);
    // Two websites named "Twin" make that name ambiguous as a selector.
    ASSERT_EQ(workspace.Run({"add", "Twin", "http://twin.example/b"}).code, 0);
    ASSERT_NE(first, second);

    // A selector can be the file name, the start URI or the name, and all three must reach the
    // same website.
    for (const std::string& selector : {first, std::string("http://one.example/"), std::string("First")}) {
        const CliResult shown = workspace.Run({"show", selector});
        EXPECT_EQ(shown.code, 0) << selector << ": " << shown.err;
        EXPECT_TRUE(shown.out.starts_with("website\t" + first + "\n")) << shown.out;
        EXPECT_TRUE(Has(shown.out, "NAME\tFirst\n")) << shown.out;
    }
    // `set` makes its website the newest and so renumbers the list; the file name still names the same one.
    EXPECT_EQ(workspace.Run({"set", second, "THREADS", "3"}).code, 0);
    // After these two sets the list numbers have moved, but the file names still find the right
    // websites.
    EXPECT_EQ(workspace.Run({"set", first, "THREADS", "4"}).code, 0);
    EXPECT_TRUE(Has(workspace.Run({"show", second}).out, "THREADS\t3\n"));
    EXPECT_TRUE(Has(workspace.Run({"show", first}).out, "THREADS\t4\n"));

    const CliResult twins = workspace.Run({"show", "Twin"});
    EXPECT_EQ(twins.code, 2);
    EXPECT_TRUE(Has(twins.err, "names more than one website")) << twins.err;
    EXPECT_EQ(workspace.Run({"show", "Nobody"}).code, 2);

    EXPECT_EQ(workspace.Run({"delete", second, "--yes"}).code, 0);
    const std::string list = workspace.Run({"list"}).out;
    EXPECT_FALSE(Has(list, second)) << list;
    EXPECT_TRUE(Has(list, first)) << list;
}

TEST(WebsiteCommands, MistakesAndFailuresGiveOneLineAndExitCodeTwo)
{
    TempWorkspace workspace;
    ASSERT_EQ(workspace.Run({"add", "One", "http://one.example/"}).code, 0);
    // Each entry is an argument list that must fail. The empty list means running with no
    // arguments at all.
    const std::vector<std::vector<std::string>> mistakes = {
        {},
        {"bogus"},
        {"show"},
        {"show", "2"},
        {"show", "0"},
        {"show", "x"},
        {"set", "1", "NOPE", "1"},
        {"set", "1", "THREADS", "many"},
        {"set", "1", "HTTPANDS", "yes"},
        {"set", "1", "LAST", "today"},
        {"set", "1", "INCLUDES", "relative/path"},
        {"set", "1", "EXCLUDES", "--remove", "absent"},
        {"set", "1", "THREADS"},
        {"list", "extra"},
        {"sitemap", "1"},
        {"crawl", "ftp://example.org/"},
        {"crawl", "7"},
        {"crawl", "http://127.0.0.1:9/", "--threads", "many"},
        {"crawl", "http://127.0.0.1:9/", "--no-such-flag"},
        // A negative budget is a typo, not "no limit".
        {"set", "1", "MAXTIME", "-5"},
        {"crawl", "http://127.0.0.1:9/", "--max-pages", "-1"},
        {"crawl", "http://127.0.0.1:9/", "--max-records", "-3"},
        {"crawl", "http://127.0.0.1:9/", "--max-time", "-10"},
    };
    for (const auto& words : mistakes) {
        const CliResult result = workspace.Run(words);
        // Tags a failure with the command word, or "(nothing)" for the empty list.
        EXPECT_EQ(result.code, 2) << (words.empty() ? "(nothing)" : words.front());
        EXPECT_TRUE(result.err.starts_with("corvane: ")) << result.err;
        // Exactly one newline means the message is a single line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_EQ(workspace.Run({"help"}).code, 0);
    const CliResult shown = workspace.Run({"show", "1"});
    // The rejected MAXTIME -5 left the default 0 in place.
    EXPECT_NE(shown.out.find("MAXTIME\t0\n"), std::string::npos) << shown.out;
    // A crawl that fails its argument checks must not add a website.
    EXPECT_EQ(workspace.Run({"list"}).out.find("127.0.0.1:9"), std::string::npos);
}

// Marks a file immutable for its lifetime (even root cannot delete it then); false where the file
// system or the process's capabilities do not allow it.
class ImmutableFile {
public:
    // If open fails, fd_ is negative and Set returns at once, so IsSet stays false.
    explicit ImmutableFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY)) { Set(true); }
    ~ImmutableFile()
    {
        // The flag is cleared before close because the ioctl needs the open descriptor.
        if (set_)
            Set(false);
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool IsSet() const { return set_; }

private:
    void Set(bool on)
    {
        int flags = 0;
        // The current flags are read first so that the other attribute bits are written back
        // unchanged.
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0)
            return;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // set_ becomes true only when turning the flag on succeeded. After Set(false) it is always
        // false.
        set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0 && on;
    }
    int fd_;
    bool set_ = false;
};

TEST(WebsiteCommands, AProjectFileThatCannotBeDeletedIsReported)
{
    TempWorkspace workspace;
    const std::filesystem::path project =
        workspace.Folder() / FileNameIn(workspace.Run({"add", "Stays", "http://stays.example/"}).out);
    const ImmutableFile pinned(project);
    // The test is skipped, not failed, when the flag cannot be set.
    if (!pinned.IsSet())
        GTEST_SKIP() << "this file system cannot pin a file";
    const CliResult result = workspace.Run({"delete", "1", "--yes"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    // The message gives the website's number, the file's path and, after ": ", the system's
    // reason.
    EXPECT_TRUE(Has(result.err, "cannot delete website 1: " + project.string() + ": ")) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_TRUE(Has(workspace.Run({"list"}).out, "Stays"));
}

TEST(WebsiteCommands, ASitemapOfAWebsiteNeverCrawledHoldsOnlyItsStartUri)
{
    TempWorkspace workspace;
    // The '&' in the start URI must come out as "&amp;" in the XML.
    ASSERT_EQ(workspace.Run({"add", "One", "http://one.example/a?b&c"}).code, 0);
    const std::filesystem::path xml = workspace.Folder() / "never.xml";
    const CliResult written = workspace.Run({"sitemap", "1", "--xml", "-o", xml.string()});
    EXPECT_EQ(written.code, 0) << written.err;
    // The command succeeds but warns that there is no crawl result to draw on.
    EXPECT_TRUE(Has(written.err, "no crawl result")) << written.err;
    std::ifstream file(xml, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Five line breaks: the check below shows they are CRLF.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
    EXPECT_TRUE(Has(text, "\t\t<loc>http://one.example/a?b&amp;c</loc>\r\n")) << text;
}

TEST(WebsiteCommands, AnUnusableWorkspaceIsReported)
{
    TempWorkspace workspace;
    // A plain file, so a workspace path beneath it can never be a folder.
    const std::filesystem::path file = workspace.Folder() / "plain-file";
    std::ofstream(file) << "x";
    std::ostringstream out, err;
    std::istringstream in;
    // Run is called directly with string streams, so no temporary workspace is involved.
    EXPECT_EQ(corvane::cli::Run({"list", "--workspace", (file / "sub").string()}, out, err, in, false), 2);
    EXPECT_TRUE(Has(err.str(), "workspace folder")) << err.str();
}

}  // namespace
}  // namespace corvane::cli::test
