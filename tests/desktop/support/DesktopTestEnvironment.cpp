/*
 * Points the application paths at the source tree and a temporary workspace, loads the chosen
 * language file and sets the resource folder that picture look-ups use; also pumps events for a
 * given time.
 */
#include "support/DesktopTestEnvironment.h"

#include "desktop/Resources.h"
#include "store/LanguageTexts.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <stdexcept>

namespace corvane::test {

DesktopTestEnvironment::DesktopTestEnvironment(std::u16string_view languageFile)
{
    // Appending "" adds a trailing separator, so the folder path ends with a slash.
    application_.paths.programFolder = std::filesystem::path(CORVANE_SOURCE_DIR) / "";
    application_.paths.workspaceFolder = workspace_.Path() / "";
    application_.paths.configFile = workspace_ / "config.ini";
    application_.configuration.languageFileName = std::u16string(languageFile);
    // Any file name containing deutsch.lang selects German; every other name selects English.
    application_.configuration.language =
        languageFile.find(u"deutsch.lang") != std::u16string_view::npos ? UiLanguage::German : UiLanguage::English;
    // Throwing makes setup fail at once instead of letting tests see missing texts.
    if (!LoadConfiguredLanguageFile(application_.paths.ResourceFolder(), languageFile))
        throw std::runtime_error("cannot load the language file");
    SetResourceFolder(application_.paths.ResourceFolder());
}

void ProcessEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Each processEvents call runs for at most 10 ms, so the loop overshoots ms by about one slice
    // at most.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace corvane::test
