// The options that choose the grid's rows, shared by `grid` and `urilist`: the filter toggles, the four
// searches, a links view and a sort; and website N's grid as the window would show it with them.
// Main thread only; failures throw CommandError.
#pragma once

#include "cli/Arguments.h"
#include "cli/CommandContext.h"
#include "model/PageTable.h"
#include "model/WebsiteSettings.h"
#include "ui/GridModel.h"

#include <filesystem>
#include <optional>
#include <string>

namespace corvane::cli {

struct GridRowOptions {
    GridFilter filter;  // toggles as the window opens, no search
    std::optional<GridLinksView> links;
    std::optional<GridSortState> sort;

    // Consumes the next argument (with its value) when it is a row option; false when it is none.
    bool Take(Arguments& args);
};

// Website `number`'s crawl result in a grid refilled with the options and sorted by --sort.
class CommandLineGrid {
public:
    CommandLineGrid(const CommandContext& context, const std::string& number, const GridRowOptions& options);
    CommandLineGrid(const CommandLineGrid&) = delete;
    CommandLineGrid& operator=(const CommandLineGrid&) = delete;

    const GridModel& Model() const { return *model_; }
    const std::filesystem::path& Workspace() const { return workspace_; }

private:
    std::filesystem::path workspace_;
    WebsiteSettings settings_;
    PageTable table_;
    std::optional<GridModel> model_;  // points into table_
};

}  // namespace corvane::cli
