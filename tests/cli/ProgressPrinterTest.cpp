/*
 * Checks that PrintStatistics takes its labels from the loaded language texts, with English for
 * any label left unset, and lines its values up in one column. Lines splits the printed text, and
 * Characters counts UTF-8 characters so that a label with umlauts has the same width as its letter
 * count.
 */
#include "cli/ProgressPrinter.h"

#include "store/LanguageTexts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace corvane::cli {
namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Characters of a UTF-8 line (every byte that does not continue a sequence).
std::size_t Characters(const std::string& line)
{
    std::size_t count = 0;
    for (unsigned char c : line)
        count += (c & 0xC0) != 0x80;
    return count;
}

class StatisticsTable : public testing::Test {
protected:
    void TearDown() override { LoadLanguageBytes({}); }  // later tests expect no language texts
};

TEST_F(StatisticsTable, LabelsComeFromTheLanguageTextsWithEnglishForUnsetOnes)
{
    struct Case {
        std::string languageFile;
        std::string firstLine;
        std::string lastLabel;
    };
    const std::vector<Case> cases = {
        {"", "Records", "External with failed requests"},
        {"0307=Gefundene Adressen\n0323=Extern: ohne Antwort (wiederholt)\n0309=Noch nicht geprüft\n",
         "Gefundene Adressen", "Extern: ohne Antwort (wiederholt)"},
    };
    CrawlStatistics statistics;
    statistics.records = 1234;
    statistics.unchecked = 7;
    statistics.externalWithErrors = 5;
    for (const Case& c : cases) {
        LoadLanguageBytes(c.languageFile);
        std::ostringstream out;
        PrintStatistics(out, statistics);
        const std::vector<std::string> lines = Lines(out.str());
        ASSERT_EQ(lines.size(), 17u);
        EXPECT_EQ(lines[0].rfind(c.firstLine, 0), 0u) << lines[0];
        EXPECT_EQ(lines[0].substr(lines[0].size() - 5), "1.234");
        EXPECT_EQ(lines[1].rfind("Checked", 0), 0u) << lines[1];
        EXPECT_EQ(lines[16].rfind(c.lastLabel, 0), 0u) << lines[16];
        // The values end in one column, whatever the labels hold.
        for (const std::string& line : lines)
            EXPECT_EQ(Characters(line), Characters(lines[0])) << line;
    }
}

}  // namespace
}  // namespace corvane::cli
