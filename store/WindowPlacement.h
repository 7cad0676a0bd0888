// Where the main, grid and crawl progress windows open, and what is stored when they close: the rules
// as pure functions of stored values and screen sizes, plus their reading and writing in config.ini.
// The desktop layer measures the window and the screens and applies the result. User-interface thread.
#pragma once

#include "store/ProfileFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace corvane {

inline constexpr std::u16string_view kMainWindowSection = u"WINDOW";
inline constexpr std::u16string_view kGridWindowSection = u"GRID";
inline constexpr std::u16string_view kCrawlWindowSection = u"WORK";

inline constexpr std::int32_t kMinimumWindowWidth = 770;
inline constexpr std::int32_t kMinimumWindowHeight = 570;

// Screen pixels; right and bottom are exclusive.
struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int64_t Width() const { return std::int64_t{right} - left; }
    std::int64_t Height() const { return std::int64_t{bottom} - top; }
    bool operator==(const WindowRect&) const = default;
};

// The stored rectangle that stands for a maximised window.
inline constexpr WindowRect kMaximisedMark{1, 1, 1, 1};

struct ScreenSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct WindowPlacement {
    WindowRect rect;
    bool maximised = false;  // show maximised after moving to rect
};

// The window's current rectangle moved to the middle of the primary screen, then grown by 1 pixel on every side.
WindowRect CentredRect(const WindowRect& current, ScreenSize primaryScreen);

// The stored rectangle, unless it is unusable: left or top negative or beyond a known virtual screen
// (all monitors), or narrower than 770 or lower than 570 pixels; then the centred rectangle. The
// maximised mark gives the centred rectangle, shown maximised.
WindowPlacement ChooseWindowPlacement(const WindowRect& stored, const WindowRect& current, ScreenSize primaryScreen,
                                      ScreenSize virtualScreen);

struct WindowState {
    bool visible = true;
    bool minimised = false;
    bool maximised = false;
    WindowRect rect;  // in screen coordinates
};

// What closing the window stores: nothing for a hidden or minimised window, the mark for a maximised one.
std::optional<WindowRect> RectToStore(const WindowState& state);

// "LEFT", "TOP", "RIGHT", "BOTTOM" of the section, 0 each when missing.
WindowRect ReadWindowRect(const ProfileFile& config, std::u16string_view section);

// Reads the section of config.ini and chooses the placement.
WindowPlacement RestoreWindowPlacement(const std::filesystem::path& configFile, std::u16string_view section,
                                       const WindowRect& current, ScreenSize primaryScreen, ScreenSize virtualScreen);

// Writes "TOP", "BOTTOM", "LEFT", "RIGHT" in this order when RectToStore gives a rectangle. True when
// something was written.
bool SaveWindowPlacement(const std::filesystem::path& configFile, std::u16string_view section,
                         const WindowState& state);

}  // namespace corvane
