/*
 * Starts from the English texts and overlays each non-empty language text, text 840 for BadAddress
 * and one number higher for each later failure.
 */
#include "ui/FetchFailureTexts.h"

#include "store/LanguageTexts.h"

namespace corvane {

FetchFailureTexts FetchFailureTextsFromLanguage()
{
    constexpr int kFirstText = 840;
    constexpr std::size_t kFirstFailure = std::size_t(FetchFailure::BadAddress);
    FetchFailureTexts texts = EnglishFetchFailureTexts();
    for (std::size_t i = kFirstFailure; i < kFetchFailureCount; ++i) {
        const std::u16string& text = LanguageText(kFirstText + int(i - kFirstFailure));
        // An empty text keeps the English one.
        if (!text.empty())
            texts[i] = text;
    }
    return texts;
}

}  // namespace corvane
