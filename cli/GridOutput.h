// The grid's rows as text for the command line: an aligned table of the cells the window shows, and JSON
// with one object per row. Pure functions; UTF-8 results.
#pragma once

#include "model/PageRecord.h"
#include "ui/GridModel.h"

#include <string>
#include <vector>

namespace corvane::cli {

// The information line, then a header line and one line per row with the cell texts of the 19 data
// columns, two blanks apart, each padded to its column's widest cell (right-aligned, header included, where
// the grid aligns right). Cells longer than 60 characters are cut and end in "…"; control characters show as blanks.
std::string GridTableText(const GridModel& model);

// A JSON array with one object per row, in order, holding every stored field of the page record under
// its name (id, external, uri, statusCode, ..., canonical; linksIn and linksOut as arrays of ids).
std::string GridJsonText(const std::vector<const PageRecord*>& rows);

}  // namespace corvane::cli
