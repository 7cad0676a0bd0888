/*
 * Checks SiteFolder, which answers addresses from a folder on disk the way a static web host
 * would. The fixture builds a temporary site of pages, a subfolder with its own index.html, an
 * empty folder and three symbolic links. Two of those links point into a sibling folder of
 * secrets. It then sets settings_.URI to the site folder as a file address. Each test takes a
 * SiteFolder from Folder() and checks Read, ServedFile, Serves or Orphans, so any change to
 * settings_ must come before that call.
 */
#include "engine/SiteFolder.h"

#include "support/TempFolder.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A built site beside a folder of secrets that links inside it point at.
class SiteFolderTest : public ::testing::Test {
protected:
    SiteFolderTest()
    {
        corvane::test::WriteTestFile(site_ / "index.html", "<title>Home</title>");
        corvane::test::WriteTestFile(site_ / "page.html", "<p>page</p>");
        corvane::test::WriteTestFile(site_ / "about.html", "<p>about</p>");
        corvane::test::WriteTestFile(site_ / "a b.html", "<p>space</p>");
        corvane::test::WriteTestFile(site_ / "docs" / "index.html", "<p>docs</p>");
        corvane::test::WriteTestFile(site_ / "docs" / "default.html", "<p>not the home page</p>");
        corvane::test::WriteTestFile(site_ / "img" / "logo.PNG", "12345");
        corvane::test::WriteTestFile(site_ / "style.css", "body{}");
        corvane::test::WriteTestFile(site_ / "data.bin", "xy");
        fs::create_directories(site_ / "empty");
        corvane::test::WriteTestFile(outside_ / "secret.html", "<p>secret</p>");
        // leak.html and leakdir lead outside the site and must give 404, while alias.html leads to
        // page.html inside the site and is served.
        fs::create_symlink(outside_ / "secret.html", site_ / "leak.html");
        fs::create_symlink(outside_, site_ / "leakdir");
        fs::create_symlink(site_ / "page.html", site_ / "alias.html");
        settings_.URI = u"file://" + FromUtf8(site_.string()) + u"/";
    }

    SiteFolder Folder() const { return *SiteFolder::Of(settings_); }
    std::u16string At(std::u16string_view rest) const { return settings_.URI + std::u16string(rest); }

    test::TempFolder temp_;
    // Declared after temp_, so the temporary folder already exists when fs::canonical, which needs
    // an existing path, resolves it.
    fs::path site_ = fs::canonical(temp_.Path()) / "site";
    fs::path outside_ = fs::canonical(temp_.Path()) / "outside";
    WebsiteSettings settings_;
    std::atomic<bool> abort_{false};
};

TEST_F(SiteFolderTest, AnswersEachAddressAsAStaticHostWould)
{
    struct Case {
        std::u16string_view address;
        std::int32_t status;
        std::u16string_view type;
        std::string servedFile;  // empty: no file answers
        std::string bytes;
    };
    // The rows show the host's rules. "about" finds about.html, and "docs" without a slash is
    // redirected. A file path with a trailing slash and a folder without index.html are both 404.
    // An escaped ".." is followed only while it stays inside. Bytes are expected only for HTML and
    // CSS: the PNG and the binary file give a type but no bytes.
    const Case cases[] = {
        {u"", 200, u"text/html", "index.html", "<title>Home</title>"},
        {u"page.html", 200, u"text/html", "page.html", "<p>page</p>"},
        {u"page.html?x=1#top", 200, u"text/html", "page.html", "<p>page</p>"},
        {u"docs/", 200, u"text/html", "docs/index.html", "<p>docs</p>"},
        {u"about", 200, u"text/html", "about.html", "<p>about</p>"},
        {u"a%20b.html", 200, u"text/html", "a b.html", "<p>space</p>"},
        {u"docs/%2e%2e/page.html", 200, u"text/html", "page.html", "<p>page</p>"},
        {u"alias.html", 200, u"text/html", "page.html", "<p>page</p>"},
        {u"style.css", 200, u"text/css", "style.css", "body{}"},
        {u"img/logo.PNG", 200, u"image/png", "img/logo.PNG", ""},
        {u"data.bin", 200, u"application/octet-stream", "data.bin", ""},
        {u"docs", 301, u"", "", ""},
        {u"missing.html", 404, u"", "", ""},
        {u"page.html/", 404, u"", "", ""},
        {u"empty/", 404, u"", "", ""},
        {u"%00.html", 404, u"", "", ""},
        {u"%2e%2e/outside/secret.html", 404, u"", "", ""},
        {u"leak.html", 404, u"", "", ""},
        {u"leakdir/secret.html", 404, u"", "", ""},
    };
    const SiteFolder folder = Folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.address));
        const FolderAnswer answer = folder.Read(At(c.address), 1024, nullptr, abort_);
        EXPECT_EQ(answer.statusCode, c.status);
        EXPECT_EQ(answer.contentType, c.type);
        EXPECT_EQ(answer.bytes, c.bytes);
        // ServedFile names the answering file relative to the site, and is empty for the redirect
        // and for every 404.
        EXPECT_EQ(folder.ServedFile(At(c.address)), c.servedFile);
    }
}

TEST_F(SiteFolderTest, SaysWhyAnAddressGivesNoFile)
{
    const SiteFolder folder = Folder();
    EXPECT_EQ(folder.Read(At(u"missing.html"), 1024, nullptr, abort_).statusText, kNotFoundOnDiskText);
    EXPECT_EQ(folder.Read(At(u"leak.html"), 1024, nullptr, abort_).statusText, kOutsideSiteText);
    EXPECT_EQ(folder.Read(At(u"%2e%2e/outside/secret.html"), 1024, nullptr, abort_).statusText, kOutsideSiteText);

    // The redirect adds the slash before the query, keeps the query and drops the fragment.
    const FolderAnswer redirect = folder.Read(At(u"docs?v=2#intro"), 1024, nullptr, abort_);
    EXPECT_EQ(redirect.statusCode, 301);
    EXPECT_EQ(redirect.location, At(u"docs/?v=2"));

    // A file that cannot be read is a failure with the system's reason, not a status.
    ASSERT_EQ(::mkfifo((site_ / "pipe.html").c_str(), 0600), 0);
    const FolderAnswer pipe = folder.Read(At(u"pipe.html"), 1024, nullptr, abort_);
    EXPECT_EQ(pipe.statusCode, 0);
    EXPECT_EQ(pipe.statusText, std::u16string(kUnreadableFilePrefix) + u"not a regular file");
}

TEST_F(SiteFolderTest, ReadsAPageUpToTheLimitAndTellsWhenItWasCut)
{
    const SiteFolder folder = Folder();
    // page.html holds 11 bytes. A limit of 11 reads it whole, and a limit of 5 keeps "<p>pa" while
    // still reporting the full size.
    const FolderAnswer whole = folder.Read(At(u"page.html"), 11, nullptr, abort_);
    EXPECT_FALSE(whole.truncated);
    const FolderAnswer cut = folder.Read(At(u"page.html"), 5, nullptr, abort_);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.bytes, "<p>pa");
    EXPECT_EQ(cut.size, 11);
}

TEST_F(SiteFolderTest, ADeployedAddressStandsForTheFolder)
{
    // Set before Folder() builds the folder from settings_.
    settings_.SITEURL = u"https://docs.example/v1/";
    const SiteFolder folder = Folder();
    EXPECT_EQ(folder.Address(), u"https://docs.example/v1/");
    EXPECT_TRUE(folder.Serves(u"https://docs.example/v1/page.html"));
    EXPECT_FALSE(folder.Serves(u"https://docs.example/v2/page.html"));
    EXPECT_EQ(folder.Read(u"https://docs.example/v1/about", 1024, nullptr, abort_).bytes, "<p>about</p>");

    // SiteUrlSetting lowercases the scheme, drops the query and the fragment, and ends the path
    // with "/". Any other scheme, or none, gives empty text.
    EXPECT_EQ(SiteUrlSetting(u"https://docs.example"), u"https://docs.example/");
    EXPECT_EQ(SiteUrlSetting(u"HTTP://docs.example/v1?x#y"), u"http://docs.example/v1/");
    EXPECT_EQ(SiteUrlSetting(u"ftp://docs.example/"), u"");
    EXPECT_EQ(SiteUrlSetting(u"docs"), u"");
}

TEST_F(SiteFolderTest, OrphansAreTheWebFilesNoAddressWasAnsweredWith)
{
    const SiteFolder folder = Folder();
    // Of the files not served, leak.html and alias.html are links and data.bin is of no web type,
    // so none of them is listed. The expected list is in byte order of the relative paths.
    const std::vector<std::string> served = {"index.html", "page.html", "docs/index.html"};
    // Symbolic links and files of no web type are left out; what is outside is never looked at.
    EXPECT_EQ(folder.Orphans(served),
              (std::vector<std::string>{"a b.html", "about.html", "docs/default.html", "img/logo.PNG", "style.css"}));
}

}  // namespace
}  // namespace corvane
