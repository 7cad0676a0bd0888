// Shared pieces of the report tests: a language table whose text n reads "[Tn]", so every label can be
// told apart, and a short way to put pages into a table.
#pragma once

#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "store/LanguageTexts.h"
#include "store/Workspace.h"
#include "text/Utf16Text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace corvane::test {

inline std::u16string T(int n)
{
    return u"[T" + ToText(n) + u"]";
}

// Text n is "[Tn]" for every number the reports use.
inline void LoadNumberedTexts()
{
    std::string file;
    for (int n = 1; n < 1000; ++n) {
        char line[32];
        std::snprintf(line, sizeof line, "%04d=[T%d]\n", n, n);
        file += line;
    }
    LoadLanguageBytes(file);
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadNumberedTexts();
        website.NAME = u"Site";
        website.URI = u"http://s/";
        website.LAST = u"01/02/2024 10:00:00";
    }

    // A checked internal HTML page answering 200, without an id until Number().
    PageRecord& Add(std::u16string uri, std::int32_t statusCode = 200)
    {
        auto record = std::make_unique<PageRecord>();
        record->uri = std::move(uri);
        record->checked = true;
        record->statusCode = statusCode;
        record->contentType = u"text/html";
        return table.InsertSorted(std::move(record));
    }
    void Number() { table.NumberRecords(); }

    PageTable table;
    WebsiteSettings website;
};

// The eight report files in the order they are written.
inline constexpr WebsiteFile kReportFiles[] = {
    WebsiteFile::MainReport,       WebsiteFile::BrokenLinks,      WebsiteFile::Redirects,
    WebsiteFile::ClientErrors,     WebsiteFile::ServerErrors,     WebsiteFile::MissingAnchors,
    WebsiteFile::FullInternalList, WebsiteFile::FullExternalList,
};

inline bool Contains(std::u16string_view text, std::u16string_view part)
{
    return text.find(part) != text.npos;
}

inline std::size_t CountOf(std::u16string_view text, std::u16string_view part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace corvane::test
