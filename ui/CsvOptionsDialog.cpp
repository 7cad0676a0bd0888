/*
 * Keeps the options dialog's state as a delimiter flag and an optional list position, opened from
 * the stored options and turned back into CsvOptions on OK.
 */
#include "ui/CsvOptionsDialog.h"

namespace corvane {

CsvOptionsDialogState OpenCsvOptionsDialog(const CsvOptions& stored)
{
    // Any stored delimiter other than a comma ticks the semicolon box.
    return {stored.delimiter != u',', PreselectedCsvCharset(stored.charset)};
}

void ChooseCsvDelimiter(CsvOptionsDialogState& state, bool semicolon)
{
    state.semicolon = semicolon;
}

void SelectCsvCharset(CsvOptionsDialogState& state, std::size_t position)
{
    state.selection = position < kCsvCharsets.size() ? std::optional(position) : std::nullopt;
}

CsvOptions AcceptCsvOptionsDialog(const CsvOptionsDialogState& state)
{
    return {state.semicolon ? u';' : u',', ChosenCsvCharset(state.selection)};
}

}  // namespace corvane
