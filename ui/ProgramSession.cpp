#include "ui/ProgramSession.h"

#include "store/PathText.h"

namespace corvane {

std::u16string ProgramSession::ProgramFolderText() const
{
    std::u16string folder = TextFromPath(application.paths.programFolder);
    if (!folder.empty() && folder.back() != u'/')
        folder += u'/';
    return folder;
}

}  // namespace corvane
