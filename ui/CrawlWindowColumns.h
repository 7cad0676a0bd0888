// The remembered widths of the crawl window's worker list, kept in config.ini under "WORK" as "C1"
// (slot number) and "C2" (activity). User-interface thread; each call reads or writes the file itself.
#pragma once

#include <cstdint>
#include <filesystem>

namespace corvane {

struct WorkerColumnWidths {
    std::int32_t number = 100;
    std::int32_t activity = 500;
    bool operator==(const WorkerColumnWidths&) const = default;
};

// The stored widths; a width that is missing or not greater than 50 pixels stays at its default.
WorkerColumnWidths ReadWorkerColumnWidths(const std::filesystem::path& configFile);

// Writes both widths; false when the file could not be written.
bool SaveWorkerColumnWidths(const std::filesystem::path& configFile, const WorkerColumnWidths& widths);

}  // namespace corvane
