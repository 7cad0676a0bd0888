// A generated crawl result for the grid window's benchmark and screenshots: a site of n pages (a tenth of
// them images, every thirteenth external, some redirects and errors, titles in shuffled order), written
// to a workspace folder like a finished crawl's, and the program state a grid window opens with.
#pragma once

#include "desktop/Resources.h"
#include "store/CrawlResultFile.h"
#include "store/PathText.h"
#include "store/StartUp.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace gridbench {

inline std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

inline std::unique_ptr<corvane::PageRecord> GeneratedPage(std::uint32_t index, std::uint32_t pages)
{
    auto page = std::make_unique<corvane::PageRecord>();
    const std::string n = std::to_string(index);
    page->external = index % 13 == 5;
    const std::string folder = index % 7 == 0 ? "News" : "blog";
    page->uri = page->external ? Widen("https://cdn.example.net/lib/script-" + n + ".js")
                               : Widen("https://www.example.com/" + folder + "/post-" + n + ".html");
    page->statusCode = index % 50 == 0 ? 404 : (index % 20 == 0 ? 301 : (index % 997 == 0 ? 500 : 200));
    page->statusText = page->statusCode == 200 ? u"OK" : u"Other";
    page->contentType =
        page->external ? u"application/javascript" : (index % 10 == 3 ? u"image/png" : u"text/html; charset=utf-8");
    page->charset = page->contentType.ends_with(u"utf-8") ? u"utf-8" : u"";
    page->size = (index * 7919LL) % 200'000;
    page->depth = static_cast<std::int32_t>(index % 9);
    if (page->contentType.starts_with(u"text/html")) {
        page->title = Widen("Post " + std::to_string((index * 31ULL) % pages) + " - Example, \"the\" blog");
        page->description = Widen("About post " + n + " and what it tells the reader");
        page->keywords = u"example, blog";
        page->md5 = Widen("digest" + n + "==================").substr(0, 24);
    }
    page->linksIn = {index / 2, index / 3};
    page->linksOut = {(index + 1) % pages, (index + 7) % pages};
    page->checked = true;
    return page;
}

// The state of a program started with the source tree's res/ and English or German texts; config.ini in
// `workspace`.
inline corvane::ApplicationState StartedProgram(const std::filesystem::path& workspace, const std::u16string& language)
{
    corvane::ApplicationState application;
    application.paths.programFolder = std::filesystem::path(CORVANE_SOURCE_DIR) / "";
    application.paths.workspaceFolder = workspace / "";
    application.paths.configFile = workspace / "config.ini";
    application.configuration.languageFileName = language;
    application.configuration.language = corvane::LanguageOfFile(language);
    if (!corvane::LoadConfiguredLanguageFile(application.paths.ResourceFolder(), language))
        throw std::runtime_error("cannot load the language file");
    corvane::SetResourceFolder(application.paths.ResourceFolder());
    return application;
}

// A website in `workspace` whose crawl result holds `pages` generated pages.
inline corvane::WebsiteSettings GeneratedWebsite(const std::filesystem::path& workspace, std::uint32_t pages)
{
    corvane::WebsiteSettings website;
    website.projectFilePath = corvane::TextFromPath(workspace / "example.kvel");
    website.NAME = u"Example";
    website.URI = u"https://www.example.com/";
    corvane::PageTable table;
    for (std::uint32_t index = 0; index < pages; ++index) {
        auto page = GeneratedPage(index, pages);
        page->id = static_cast<std::int32_t>(index);
        table.InsertSorted(std::move(page));
    }
    if (!corvane::SaveCrawlResult(table, website, false))
        throw std::runtime_error("cannot write the crawl result");
    return website;
}

}  // namespace gridbench
