// The CSV options dialog without its widgets: delimiter boxes that act as one choice and the list of
// character sets (kCsvCharsets) with its preselection. User-interface thread.
#pragma once

#include "ui/CsvOptions.h"

#include <cstddef>
#include <optional>

namespace corvane {

struct CsvOptionsDialogTextNumbers {
    int title = 561;
    int comma = 562;
    int semicolon = 563;
    int explanation = 564;
    int charsetLabel = 565;
    int ok = 566;
    int cancel = 567;
};
inline constexpr CsvOptionsDialogTextNumbers kCsvOptionsDialogTexts;

struct CsvOptionsDialogState {
    bool semicolon = false;                // the semicolon box; the comma box is its opposite
    std::optional<std::size_t> selection;  // position in kCsvCharsets
};

// The comma box when the stored delimiter is a comma, else the semicolon box; the first list name that
// begins with the stored charset (ASCII case ignored), or no selection.
CsvOptionsDialogState OpenCsvOptionsDialog(const CsvOptions& stored);

void ChooseCsvDelimiter(CsvOptionsDialogState& state, bool semicolon);
// A position outside the list selects nothing.
void SelectCsvCharset(CsvOptionsDialogState& state, std::size_t position);

// OK: the options to store and export with; no selection means "unicode".
CsvOptions AcceptCsvOptionsDialog(const CsvOptionsDialogState& state);

}  // namespace corvane
