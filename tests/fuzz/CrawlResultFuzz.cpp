// Feeds arbitrary bytes to the crawl result reader as the whole file. Checks that nothing crashes, that
// every record read is checked and not in progress, and that a record written back and read again writes
// the same line: once a record has gone through the writer, saving and loading keep it as it is. Values
// are written as they are, so that holds only for texts without a "<" that could read as a tag.
#include "store/CrawlResultFile.h"
#include "store/Workspace.h"
#include "text/Utf16Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace corvane {
namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string& FuzzFolder()
{
    static std::string folder;
    return folder;
}

// A project file path in a folder of its own, made once per fuzzing process and removed when it exits.
const WebsiteSettings& FuzzWebsite()
{
    static const WebsiteSettings settings = [] {
        std::string& folder = FuzzFolder();
        folder = (std::filesystem::temp_directory_path() / "corvane-fuzz-XXXXXX").string();
        Require(mkdtemp(folder.data()) != nullptr);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzFolder(), ignored);
        });
        WebsiteSettings website;
        website.projectFilePath = FromUtf8(folder + "/fuzz.kvel");
        return website;
    }();
    return settings;
}

bool HoldsTagStart(const PageRecord& record)
{
    const auto tagStart = [](const std::u16string& text) { return text.find(u'<') != std::u16string::npos; };
    for (const std::u16string* text :
         {&record.uri, &record.statusText, &record.contentType, &record.md5, &record.title, &record.charset,
          &record.description, &record.keywords, &record.metaRefresh, &record.robots, &record.canonical}) {
        if (tagStart(*text))
            return true;
    }
    return std::any_of(record.anchors.begin(), record.anchors.end(), tagStart);
}

void CheckCrawlResult(std::string_view bytes)
{
    const WebsiteSettings& website = FuzzWebsite();
    {
        std::ofstream file(ToUtf8(WebsiteFilePath(website.projectFilePath, WebsiteFile::CrawlResult)),
                           std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Require(file.good());
    }
    PageTable table;
    Require(LoadCrawlResult(website, table));

    CrawlResultLineParser parser;
    for (const PageRecord& record : table) {
        Require(record.checked && !record.inProgress);
        const std::u16string written = CrawlResultLine(record);
        Require(written.find(u'\n') == std::u16string::npos);
        if (!HoldsTagStart(record))
            Require(CrawlResultLine(*parser.Parse(written)) == written);
    }
}

}  // namespace
}  // namespace corvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvane::CheckCrawlResult(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
