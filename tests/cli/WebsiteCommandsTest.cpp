#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace corvane::cli::test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(WebsiteCommands, AddListShowSetDelete)
{
    TempWorkspace workspace;
    ASSERT_EQ(workspace.Run({"add", "Shop", " example.org/a/../shop "}).code, 0);
    const CliResult list = workspace.Run({"list"});
    ASSERT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "1\tShop\thttp://example.org/shop\tnever crawled\n");

    EXPECT_EQ(workspace.Run({"set", "1", "threads", "500"}).err, "corvane: THREADS 500 is outside 1..50; using 50\n");
    EXPECT_EQ(workspace.Run({"set", "1", "SKIPEXTERNAL", "0"}).code, 0);
    EXPECT_EQ(workspace.Run({"set", "1", "EXCLUDES", "b, a,,"}).code, 0);
    EXPECT_EQ(workspace.Run({"set", "1", "EXCLUDES", "--add", "C", "--remove", "A"}).code, 0);
    EXPECT_EQ(workspace.Run({"set", "1", "URI", "HTTPS://Example.org/x y"}).code, 0);

    const CliResult show = workspace.Run({"show", "1"});
    EXPECT_TRUE(Has(show.out, "THREADS\t50\n")) << show.out;
    EXPECT_TRUE(Has(show.out, "SKIPEXTERNAL\t0\n"));
    EXPECT_TRUE(Has(show.out, "EXCLUDES\tC, b\n"));
    EXPECT_TRUE(Has(show.out, "URI\thttps://Example.org/x%20y\n"));
    EXPECT_TRUE(Has(show.out, "HPNAMES\tdefault.asp, default.aspx,"));

    EXPECT_EQ(workspace.Run({"delete", "1"}).code, 2);  // no terminal to ask, no --yes
    EXPECT_EQ(workspace.Run({"delete", "1"}, "n\n", true).out, "nothing deleted\n");
    EXPECT_EQ(workspace.Run({"delete", "1", "--yes"}).code, 0);
    EXPECT_TRUE(Has(workspace.Run({"list"}).out, "no websites"));
}

TEST(WebsiteCommands, MistakesAndFailuresGiveOneLineAndExitCodeTwo)
{
    TempWorkspace workspace;
    ASSERT_EQ(workspace.Run({"add", "One", "http://one.example/"}).code, 0);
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
        {"sitemap", "1", "--xml"},  // never crawled
        {"sitemap", "1"},
        {"crawl", "ftp://example.org/"},
        {"crawl", "7"},
        {"crawl", "http://127.0.0.1:9/", "--threads", "many"},
        {"crawl", "http://127.0.0.1:9/", "--no-such-flag"},
    };
    for (const auto& words : mistakes) {
        const CliResult result = workspace.Run(words);
        EXPECT_EQ(result.code, 2) << (words.empty() ? "(nothing)" : words.front());
        EXPECT_TRUE(result.err.starts_with("corvane: ")) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_EQ(workspace.Run({"help"}).code, 0);
}

TEST(WebsiteCommands, AnUnusableWorkspaceIsReported)
{
    TempWorkspace workspace;
    const std::filesystem::path file = workspace.Folder() / "plain-file";
    std::ofstream(file) << "x";
    std::ostringstream out, err;
    std::istringstream in;
    EXPECT_EQ(corvane::cli::Run({"list", "--workspace", (file / "sub").string()}, out, err, in, false), 2);
    EXPECT_TRUE(Has(err.str(), "workspace folder")) << err.str();
}

}  // namespace
}  // namespace corvane::cli::test
