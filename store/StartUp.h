// What happens between the launch and the first page: folders, config.ini, the language file, the
// update check and offer, the first-run notification. Platform calls go through StartUpShell.
// Runs once on the user-interface thread before any window is shown; the network steps block it for
// at most their time-outs.
#pragma once

#include "store/Configuration.h"
#include "store/UpdateCheck.h"

#include <filesystem>
#include <string_view>

namespace corvane {

inline constexpr std::u16string_view kLanguageFileErrorText =
    u"Language file not found or damaged.\nPlease re-install the software.";
inline constexpr std::u16string_view kLanguageFileErrorCaption = u"Critical Error";

// The questions and the browser of the update offer, and the one message start-up may show itself.
class StartUpShell : public virtual UpdateShell {
public:
    // Message box without owner window, with an error icon and an OK button.
    virtual void ShowCriticalError(std::u16string_view text, std::u16string_view caption) = 0;
};

// Everything start-up fixes for the whole run.
struct ApplicationState {
    ApplicationPaths paths;
    Configuration configuration;
    UpdateInfo updateInfo;
    bool firstRun = false;  // the main window's placement was never saved
};

struct StartUpOptions {
    std::filesystem::path programFolder;    // empty: RunningProgramFolder()
    std::filesystem::path workspaceFolder;  // empty: WorkspaceFolder() with its environment rules
};

struct StartUpResult {
    bool proceed = true;  // false: end the process with exitCode, showing nothing more
    int exitCode = 0;
};

// Loads the language file named by LANGFILE from `resourceFolder`; false when the name is not a plain
// file name (nothing may lead out of the folder) or the file cannot be read.
bool LoadConfiguredLanguageFile(const std::filesystem::path& resourceFolder, std::u16string_view languageFileName);

// Program folder (exit code -1 when it cannot be found), workspace folder (created; a failure is
// ignored), config.ini, the language file from res/ (the critical error and exit code 0 when it
// cannot be loaded or its name is not a plain file name), the update information, the offer when
// automatic update is on, and the first-run notification.
StartUpResult StartUp(const StartUpOptions& options, StartUpShell& shell, ApplicationState& state);

// The same in three steps, so that a window can show before the network answers: the local steps up to
// the language file (on the user-interface thread); the update information and the first-run
// notification (blocking for at most their time-outs; any thread, reads `state` only); the offer.
StartUpResult StartUpLocalSteps(const StartUpOptions& options, StartUpShell& shell, ApplicationState& state);
UpdateInfo StartUpNetworkSteps(const ApplicationState& state);
void OfferUpdateAtStartUp(const ApplicationState& state, StartUpShell& shell);

}  // namespace corvane
