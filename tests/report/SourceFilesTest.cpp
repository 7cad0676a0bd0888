#include "report/SourceFiles.h"

#include "support/TempFolder.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(SourceFiles, APageOfAFolderIsTheFileItWasReadFromAndAWebPageItsAddress)
{
    test::TempFolder temp;
    const std::filesystem::path repository = std::filesystem::canonical(temp.Path());
    test::WriteTestFile(repository / "public" / "docs" / "index.html", "<p>docs</p>");
    test::WriteTestFile(repository / "public" / "about.html", "<p>about</p>");
    WebsiteSettings website;
    website.URI = u"file://" + FromUtf8((repository / "public").string()) + u"/";
    const SourceFiles files(website);
    // With a repository the result is relative to it, so each path gains the public/ prefix seen
    // in the third column.
    const SourceFiles inRepository(website, repository);

    struct Case {
        std::u16string address;
        std::u16string file;
        std::u16string inRepository;
    };
    // Each case traces one rule. A folder address maps to its index.html, and a name without
    // extension gains .html. Query and fragment are dropped, and percent escapes are decoded, so
    // %20 becomes a space.
    const Case cases[] = {
        {website.URI + u"docs/", u"docs/index.html", u"public/docs/index.html"},
        {website.URI + u"about", u"about.html", u"public/about.html"},
        {website.URI + u"about.html?x#y", u"about.html", u"public/about.html"},
        // Gone since the crawl: the path its address names.
        {website.URI + u"old/", u"old/index.html", u"public/old/index.html"},
        {website.URI + u"new%20page.html", u"new page.html", u"public/new page.html"},
        {u"https://www.example.org/x", u"https://www.example.org/x", u"https://www.example.org/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files.Of(c.address), c.file) << ToUtf8(c.address);
        EXPECT_EQ(inRepository.Of(c.address), c.inRepository) << ToUtf8(c.address);
    }

    // A website on the web keeps every address.
    WebsiteSettings web;
    web.URI = u"https://www.example.org/";
    // A second website whose URI uses https keeps the address as given, even though a repository
    // is passed.
    EXPECT_EQ(SourceFiles(web, repository).Of(u"https://www.example.org/a.html"), u"https://www.example.org/a.html");
}

}  // namespace
}  // namespace corvane
