/*
 * Builds the loading page's file URL from the program folder text, which gets a trailing slash so
 * that names can be appended.
 */
#include "ui/ProgramSession.h"

#include "report/FileUrl.h"
#include "store/PathText.h"

namespace corvane {

std::u16string ProgramSession::ProgramFolderText() const
{
    std::u16string folder = TextFromPath(application.paths.programFolder);
    // An empty folder stays empty.
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    return folder;
}

std::u16string ProgramSession::LoadingPageUrl() const
{
    return FileUrl(ProgramFolderText() + std::u16string(kResourceFolderName) + u"/kvelload.html");
}

}  // namespace corvane
