// The status texts of records that got no response, in the user-interface language. Call after the
// language file was loaded; the result is an owned copy.
#pragma once

#include "model/FetchFailure.h"

namespace corvane {

// Language texts 840 onwards, one per failure from BadAddress on; English where the file has none.
FetchFailureTexts FetchFailureTextsFromLanguage();

}  // namespace corvane
