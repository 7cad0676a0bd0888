#include "cli/CommandLine.h"
#include "cli/CrawlCommand.h"
#include "support/FixtureSite.h"

#include <gtest/gtest.h>

#include <sstream>

namespace corvane::cli {
namespace {

using test::FixtureSite;

// Runs the crawl subcommand with the given arguments; returns its exit code.
int Crawl(std::vector<std::string> words, std::string* out = nullptr, std::string* err = nullptr)
{
    std::vector<char*> argv = {const_cast<char*>("corvane"), const_cast<char*>("crawl")};
    for (std::string& word : words)
        argv.push_back(word.data());
    Arguments args(static_cast<int>(argv.size()), argv.data(), 2);
    std::ostringstream outStream, errStream;
    const int code = CrawlCommand(args, outStream, errStream);
    if (out)
        *out = outStream.str();
    if (err)
        *err = errStream.str();
    return code;
}

int RunMain(std::vector<std::string> words)
{
    std::vector<char*> argv = {const_cast<char*>("corvane")};
    for (std::string& word : words)
        argv.push_back(word.data());
    return Main(static_cast<int>(argv.size()), argv.data());
}

TEST(CrawlCommand, ExitCodeTellsWhetherSomethingIsBroken)
{
    FixtureSite site;
    site.Add("/", {200, "text/html", "<a href=\"ok.html\">ok</a>", ""});
    site.Add("/ok.html", {200, "text/html", "<p>fine</p>", ""});
    std::string out;
    EXPECT_EQ(Crawl({site.Url("/"), "--quiet"}, &out), 0);
    EXPECT_NE(out.find("Records"), std::string::npos);
    EXPECT_NE(out.find("Internal 2xx"), std::string::npos);

    site.Add("/ok.html", {200, "text/html", "<a href=\"gone.html\">gone</a>", ""});
    EXPECT_EQ(Crawl({site.Url("/"), "--quiet"}), 1);
}

TEST(CrawlCommand, OutOfRangeNumbersAreBroughtIntoRangeWithANote)
{
    FixtureSite site;
    site.Add("/", {200, "text/plain", "", ""});
    std::string err;
    EXPECT_EQ(Crawl({site.Url("/"), "--threads", "500", "--timeout=0", "--quiet"}, nullptr, &err), 0);
    EXPECT_NE(err.find("--threads 500 is outside 1..50; using 50"), std::string::npos) << err;
    EXPECT_NE(err.find("--timeout 0 is outside 1..120; using 1"), std::string::npos) << err;
}

TEST(CrawlCommand, UsageMistakesGiveExitCodeTwo)
{
    const std::vector<std::vector<std::string>> mistakes = {
        {},
        {"bogus"},
        {"crawl"},
        {"crawl", "ftp://example.org/"},
        {"crawl", "not a uri"},
        {"crawl", "http://127.0.0.1:9/", "--threads", "many"},
        {"crawl", "http://127.0.0.1:9/", "--threads"},
        {"crawl", "http://127.0.0.1:9/", "--no-such-flag"},
        {"crawl", "http://127.0.0.1:9/", "--user-agent", ""},
    };
    for (const auto& words : mistakes)
        EXPECT_EQ(RunMain(words), 2) << (words.empty() ? "(nothing)" : words.back());
    EXPECT_EQ(RunMain({"help"}), 0);
}

}  // namespace
}  // namespace corvane::cli
