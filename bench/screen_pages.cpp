// Writes the four screen pages of a workspace (website list, report list, the first website's details,
// about) as UTF-8 files, so that bench/render_pages.sh can show them: the program itself never writes
// them to disk.
//
//   screen_pages WORKSPACE PROGRAM_FOLDER OUTPUT_DIR english|german
#include "report/ScreenPages.h"
#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/Workspace.h"
#include "text/Utf16Text.h"

#include <fstream>
#include <iostream>

using namespace corvane;

namespace {

bool Write(const std::filesystem::path& file, const ScreenPage& page)
{
    std::ofstream out(file, std::ios::binary);
    out << ToUtf8(page.html);
    std::cout << file.string() << '\n';
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: screen_pages WORKSPACE PROGRAM_FOLDER OUTPUT_DIR english|german\n";
        return 2;
    }
    const std::filesystem::path workspace = argv[1];
    ApplicationPaths paths;
    paths.programFolder = std::filesystem::path(argv[2]) / "";
    paths.workspaceFolder = workspace / "";
    const std::filesystem::path output = argv[3];
    const bool german = std::string_view(argv[4]) == "german";
    if (!LoadLanguageFile(paths.ResourceFolder() / (german ? "deutsch.lang" : "english.lang"))) {
        std::cerr << "screen_pages: cannot read the language file in " << paths.ResourceFolder().string() << '\n';
        return 1;
    }
    WebsiteList list;
    WebsiteSettings current;
    bool written = Write(output / "screen.websites.html", BuildWebsiteListPage(paths, list, current));
    written &= Write(output / "screen.reports.html", BuildReportListPage(paths, list, current));
    if (list.size() > 0)
        written &= Write(output / "screen.details.html", BuildWebsiteDetailsPage(paths, list.paths[0], current));
    const AboutPageOptions about{true, german ? u"Deutsch (German)" : u"English",
                                 german ? UiLanguage::German : UiLanguage::English};
    written &= Write(output / "screen.about.html", BuildAboutPage(paths, about));
    return written ? 0 : 1;
}
