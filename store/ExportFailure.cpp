/*
 * Turns a SaveFailure into the text of the export error box and hands it to the front end's
 * ShowError, with the cause built by SaveFailureCause.
 */
#include "store/ExportFailure.h"

#include "store/LanguageTexts.h"
#include "store/PathText.h"

#include <system_error>

namespace corvane {

namespace {

constexpr int kSaveFailedCaption = 556;
constexpr int kSaveFailedText = 557;
constexpr int kUnconvertibleText = 820;

}  // namespace

std::u16string SaveFailureCause(const SaveFailure& failure, std::u16string_view charset)
{
    if (failure.unconvertible)
        return LanguageText(kUnconvertibleText) + u" " + std::u16string(charset);
    // systemError is read as an operating system error number; system_category gives the
    // platform's message, converted from UTF-8 to UTF-16.
    return FromUtf8(std::error_code(failure.systemError, std::system_category()).message());
}

void ShowSaveFailure(ExportShell& shell, const std::filesystem::path& path, const SaveFailure& failure,
                     std::u16string_view charset)
{
    shell.ShowError(LanguageText(kSaveFailedText) + u" " + TextFromPath(path) + u"\n" +
                        SaveFailureCause(failure, charset),
                    LanguageText(kSaveFailedCaption));
}

}  // namespace corvane
