/*
 * Copies the grid's search texts into the dialog state, empties them on Reset and returns the
 * edited copy on OK.
 */
#include "ui/GridSearchDialog.h"

namespace corvane {

GridSearchDialogState OpenGridSearchDialog(const GridSearchTexts& current)
{
    return {current};
}

void ResetGridSearchDialog(GridSearchDialogState& state)
{
    state.fields = {};
}

GridSearchTexts AcceptGridSearchDialog(const GridSearchDialogState& state)
{
    return state.fields;
}

}  // namespace corvane
