/*
 * Looks up a language text by number as a QString.
 */
#include "desktop/QtText.h"

#include "store/LanguageTexts.h"

namespace corvane {

QString Text(int number)
{
    return ToQString(LanguageText(number));
}

}  // namespace corvane
