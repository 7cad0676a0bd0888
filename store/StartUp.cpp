#include "store/StartUp.h"

#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/Workspace.h"

#include <optional>

namespace corvane {

namespace {

// LANGFILE names a file inside res/; anything that could lead out of it is refused.
bool IsPlainFileName(std::u16string_view name)
{
    return !name.empty() && name != u"." && name != u".." && name.find(u'/') == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos;
}

}  // namespace

StartUpResult StartUp(const StartUpOptions& options, StartUpShell& shell, ApplicationState& state)
{
    std::optional<std::filesystem::path> programFolder =
        options.programFolder.empty() ? RunningProgramFolder() : std::optional(options.programFolder / "");
    if (!programFolder)
        return {false, -1};
    state.paths.programFolder = *programFolder;

    state.paths.workspaceFolder = WorkspaceFolder(options.workspaceFolder);
    CreateWorkspaceFolder(state.paths.workspaceFolder);
    state.paths.configFile = state.paths.workspaceFolder / PathFromText(kConfigFileName);

    ProfileFile config;
    config.Load(state.paths.configFile);
    state.configuration = ReadConfiguration(config);

    const std::u16string& languageFile = state.configuration.languageFileName;
    if (!IsPlainFileName(languageFile) ||
        !LoadLanguageFile(state.paths.ResourceFolder() / PathFromText(languageFile))) {
        shell.ShowCriticalError(kLanguageFileErrorText, kLanguageFileErrorCaption);
        return {false, 0};
    }

    FetchUpdateInfo(state.updateInfo, state.configuration.updateServer, kProductCode);
    if (state.configuration.autoUpdate)
        OfferUpdate(state.updateInfo, shell);

    if (IsFirstRun(config))
        NotifyFirstRun(state.configuration.updateServer, kProductCode, LanguageCode(state.configuration.language));
    return {};
}

}  // namespace corvane
