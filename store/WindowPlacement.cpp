/*
 * Decides where a window opens from the rectangle stored in a profile section and the measured
 * screens, and what is stored when it closes. RestoreWindowPlacement reads the four keys and hands
 * them to ChooseWindowPlacement, which falls back to CentredRect. SaveWindowPlacement writes
 * RectToStore's result, or nothing.
 */
#include "store/WindowPlacement.h"

namespace corvane {

WindowRect CentredRect(const WindowRect& current, ScreenSize primaryScreen)
{
    const std::int64_t width = current.Width();
    const std::int64_t height = current.Height();
    // Example: an 800 by 600 window on a 1920 by 1080 screen gives left 560 and top 240, so the
    // result is 559, 239, 1361, 841.
    const std::int64_t left = (primaryScreen.width - width) / 2;
    const std::int64_t top = (primaryScreen.height - height) / 2;
    // Sizes come from a real window and screen, so the sums stay far inside 32 bits.
    return {static_cast<std::int32_t>(left - 1), static_cast<std::int32_t>(top - 1),
            static_cast<std::int32_t>(left + width + 1), static_cast<std::int32_t>(top + height + 1)};
}

WindowPlacement ChooseWindowPlacement(const WindowRect& stored, const WindowRect& current, ScreenSize primaryScreen,
                                      ScreenSize virtualScreen)
{
    // Checked before the usability test, because the mark's zero width would otherwise make it
    // unusable.
    if (stored == kMaximisedMark)
        return {CentredRect(current, primaryScreen), true};
    // A virtual screen with a zero or negative side counts as unknown, and then only position and
    // size are checked; a left equal to the virtual width still passes.
    const bool knownVirtualScreen = virtualScreen.width > 0 && virtualScreen.height > 0;
    const bool unusable =
        (knownVirtualScreen && (virtualScreen.width < stored.left || virtualScreen.height < stored.top)) ||
        stored.left < 0 || stored.top < 0 || stored.Width() < kMinimumWindowWidth ||
        stored.Height() < kMinimumWindowHeight;
    return {unusable ? CentredRect(current, primaryScreen) : stored, false};
}

std::optional<WindowRect> RectToStore(const WindowState& state)
{
    if (!state.visible || state.minimised)
        return std::nullopt;
    return state.maximised ? kMaximisedMark : state.rect;
}

WindowRect ReadWindowRect(const ProfileFile& config, std::u16string_view section)
{
    return {config.GetInt(section, u"LEFT", 0), config.GetInt(section, u"TOP", 0), config.GetInt(section, u"RIGHT", 0),
            config.GetInt(section, u"BOTTOM", 0)};
}

WindowPlacement RestoreWindowPlacement(const std::filesystem::path& configFile, std::u16string_view section,
                                       const WindowRect& current, ScreenSize primaryScreen, ScreenSize virtualScreen)
{
    ProfileFile config;
    config.Load(configFile);
    // A section with no keys reads as all zeros, and the zero width makes ChooseWindowPlacement
    // centre the window.
    return ChooseWindowPlacement(ReadWindowRect(config, section), current, primaryScreen, virtualScreen);
}

bool SaveWindowPlacement(const std::filesystem::path& configFile, std::u16string_view section, const WindowState& state)
{
    const std::optional<WindowRect> rect = RectToStore(state);
    // Each write replaces the file atomically; a failure stops before the next key.
    return rect && WriteProfileInt(configFile, section, u"TOP", rect->top) &&
        WriteProfileInt(configFile, section, u"BOTTOM", rect->bottom) &&
        WriteProfileInt(configFile, section, u"LEFT", rect->left) &&
        WriteProfileInt(configFile, section, u"RIGHT", rect->right);
}

}  // namespace corvane
