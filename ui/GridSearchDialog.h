// The grid search dialog without its widgets: the four search texts, Reset and OK. User-interface thread.
#pragma once

#include "ui/GridFilter.h"

namespace corvane {

struct GridSearchDialogTextNumbers {
    int title = 526;
    int heading = 527;
    int uriLabel = 531;
    int titleLabel = 532;
    int descriptionLabel = 545;
    int keywordsLabel = 546;
    int caseNote = 533;
    int ok = 528;
    int cancel = 529;
    int reset = 530;
};
inline constexpr GridSearchDialogTextNumbers kGridSearchDialogTexts;

// The dialog edits its own copy; the grid's texts change only through OK.
struct GridSearchDialogState {
    GridSearchTexts fields;
};

GridSearchDialogState OpenGridSearchDialog(const GridSearchTexts& current);
// Reset empties the four fields; the dialog stays open.
void ResetGridSearchDialog(GridSearchDialogState& state);
// OK: the four texts as entered, not trimmed.
GridSearchTexts AcceptGridSearchDialog(const GridSearchDialogState& state);

}  // namespace corvane
