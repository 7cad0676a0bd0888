/*
 * Runs start-up as a local phase and then a network phase. The local phase sets the folders in
 * ApplicationState and reads config.ini into the configuration. It then loads the language file
 * and decides whether this is a first run. The network phase fills updateInfo and may send the
 * first-run notification. The offer phase reads updateInfo and the configuration. StartUp runs the
 * three in order and skips the last two when the local phase says not to proceed.
 */
#include "store/StartUp.h"

#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/Workspace.h"

#include <optional>

namespace corvane {

bool LoadConfiguredLanguageFile(const std::filesystem::path& resourceFolder, std::u16string_view languageFileName)
{
    // LANGFILE names a file inside res/; anything that could lead out of it is refused.
    const bool plainFileName = !languageFileName.empty() && languageFileName != u"." && languageFileName != u".." &&
        languageFileName.find(u'/') == std::u16string_view::npos &&
        languageFileName.find(u'\0') == std::u16string_view::npos;
    return plainFileName && LoadLanguageFile(resourceFolder / PathFromText(languageFileName));
}

StartUpResult StartUp(const StartUpOptions& options, StartUpShell& shell, ApplicationState& state)
{
    // The network steps need the configuration that the local steps read, so they never run after
    // a refusal.
    const StartUpResult result = StartUpLocalSteps(options, shell, state);
    if (!result.proceed)
        return result;
    state.updateInfo = StartUpNetworkSteps(state);
    OfferUpdateAtStartUp(state, shell);
    return result;
}

StartUpResult StartUpLocalSteps(const StartUpOptions& options, StartUpShell& shell, ApplicationState& state)
{
    std::optional<std::filesystem::path> programFolder =
        options.programFolder.empty() ? RunningProgramFolder() : std::optional(options.programFolder / "");
    if (!programFolder)
        return {false, -1};
    state.paths.programFolder = *programFolder;

    state.paths.workspaceFolder = WorkspaceFolder(options.workspaceFolder);
    CreateWorkspaceFolder(state.paths.workspaceFolder);
    RemoveStaleTemporaryFiles(state.paths.workspaceFolder);
    state.paths.configFile = state.paths.workspaceFolder / PathFromText(kConfigFileName);

    ProfileFile config;
    // The result of Load is not checked; ReadConfiguration works from whatever was loaded.
    config.Load(state.paths.configFile);
    state.configuration = ReadConfiguration(config);

    if (!LoadConfiguredLanguageFile(state.paths.ResourceFolder(), state.configuration.languageFileName)) {
        shell.ShowCriticalError(kLanguageFileErrorText, kLanguageFileErrorCaption);
        // Exit code 0 follows the critical error, and no further message is shown.
        return {false, 0};
    }

    state.firstRun = IsFirstRun(config);
    return {};
}

UpdateInfo StartUpNetworkSteps(const ApplicationState& state)
{
    // The function works on a copy, so `state` is only read and this call can run off the
    // user-interface thread.
    UpdateInfo info = state.updateInfo;
    FetchUpdateInfo(info, state.configuration.updateServer, kProductCode);
    if (state.firstRun)
        NotifyFirstRun(state.configuration.updateServer, kProductCode, LanguageCode(state.configuration.language));
    return info;
}

void OfferUpdateAtStartUp(const ApplicationState& state, StartUpShell& shell)
{
    // The offer is made only when automatic update is on.
    if (state.configuration.autoUpdate)
        OfferUpdate(state.updateInfo, shell);
}

}  // namespace corvane
