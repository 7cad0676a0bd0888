#include "engine/CrawlController.h"

#include "support/TempFolder.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvane {
namespace {

namespace fs = std::filesystem;

const PageRecord& At(CrawlController& crawl, const std::u16string& uri)
{
    const PageRecord* record = crawl.Table().Find(uri);
    if (!record)
        throw std::runtime_error("no record for " + ToUtf8(uri));
    return *record;
}

class FolderCrawlTest : public ::testing::Test {
protected:
    FolderCrawlTest()
    {
        corvane::test::WriteTestFile(
            site_ / "index.html",
            "<html><head><title>Home</title></head><body>"
            "<a href=\"/docs/guide.html#setup\">guide</a> <a href=\"docs\">docs</a>"
            "<a href=\"../../../etc/passwd\">up</a> <a href=\"missing.html\">gone</a>"
            "<a href=\"https://docs.example/about\">about</a> <link rel=stylesheet href=\"/css/site.css\">"
            "</body></html>");
        corvane::test::WriteTestFile(site_ / "about.html",
                                     "<title>About</title><a href=\"/docs/guide.html#nowhere\">x</a>");
        corvane::test::WriteTestFile(site_ / "docs" / "index.html",
                                     "<title>Docs</title><a href=\"guide.html\">guide</a>");
        corvane::test::WriteTestFile(site_ / "docs" / "guide.html",
                                     "<title>Guide</title><h2 id=\"setup\">Setup</h2><a href=\"/\">home</a>");
        corvane::test::WriteTestFile(site_ / "css" / "site.css", "body { background: url(../img/bg.png) }");
        corvane::test::WriteTestFile(site_ / "img" / "bg.png", "PNG");
        root_ = u"file://" + FromUtf8(site_.string()) + u"/";
        settings_.URI = root_;
        settings_.THREADS = 4;
    }

    void CrawlToEnd(CrawlController& crawl)
    {
        crawl.Start();
        crawl.Wait();
        ASSERT_EQ(crawl.State(), CrawlState::Complete);
    }

    test::TempFolder temp_;
    fs::path site_ = fs::canonical(temp_.Path()) / "site";
    std::u16string root_;
    WebsiteSettings settings_;
};

TEST_F(FolderCrawlTest, ReadsTheFolderAsTheDeployedSiteWithoutAServer)
{
    CrawlController crawl(settings_);
    CrawlToEnd(crawl);

    const PageRecord& home = At(crawl, root_);
    EXPECT_EQ(home.statusCode, 200);
    EXPECT_EQ(home.title, u"Home");
    // A root-relative link means the folder's root, never the file system's.
    EXPECT_EQ(At(crawl, root_ + u"docs/guide.html").title, u"Guide");
    EXPECT_EQ(At(crawl, root_ + u"css/site.css").contentType, u"text/css");
    EXPECT_EQ(At(crawl, root_ + u"img/bg.png").contentType, u"image/png");
    EXPECT_EQ(At(crawl, root_ + u"docs").statusCode, 301);
    EXPECT_EQ(At(crawl, root_ + u"docs/").title, u"Docs");
    const PageRecord& missing = At(crawl, root_ + u"missing.html");
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.statusText, kNotFoundOnDiskText);
    EXPECT_FALSE(missing.external);

    // A link that climbs out of the folder is recorded, never read, and reported as outside the site.
    const PageRecord& up = At(crawl, u"file:///etc/passwd");
    EXPECT_TRUE(up.external);
    EXPECT_EQ(up.statusCode, 404);
    EXPECT_EQ(up.statusText, kOutsideSiteText);
    EXPECT_EQ(up.size, 0);

    // External links are left unchecked, as the website says (no request leaves for them).
    const PageRecord& external = At(crawl, u"https://docs.example/about");
    EXPECT_TRUE(external.external);
    EXPECT_EQ(external.statusCode, 0);
}

TEST_F(FolderCrawlTest, ADeployedAddressMakesItsLinksFilesOfTheFolder)
{
    settings_.SITEURL = u"https://docs.example/";
    CrawlController crawl(settings_);
    CrawlToEnd(crawl);

    // Records carry the deployed addresses; the absolute link to the site is one of its files.
    EXPECT_EQ(crawl.Table().Find(root_), nullptr);
    EXPECT_EQ(At(crawl, u"https://docs.example/").title, u"Home");
    const PageRecord& about = At(crawl, u"https://docs.example/about");
    EXPECT_FALSE(about.external);
    EXPECT_EQ(about.title, u"About");
    EXPECT_EQ(At(crawl, u"https://docs.example/docs/guide.html").statusCode, 200);
    // Dot segments stop at the deployed root, as in a browser.
    EXPECT_EQ(At(crawl, u"https://docs.example/etc/passwd").statusText, kNotFoundOnDiskText);
}

TEST_F(FolderCrawlTest, AFolderHasNoRobotsTxtToAskFor)
{
    // Were robots.txt asked for, the file: address of it could not be requested and every page would
    // be recorded as not requested.
    settings_.ROBOTS = true;
    CrawlController crawl(settings_);
    CrawlToEnd(crawl);
    EXPECT_EQ(At(crawl, root_ + u"docs/guide.html").statusCode, 200);
    EXPECT_EQ(At(crawl, u"file:///etc/passwd").statusText, kOutsideSiteText);
}

}  // namespace
}  // namespace corvane
