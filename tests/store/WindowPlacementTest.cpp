/*
 * Tests window placement. CentredRect centres the current window size on the primary screen, and
 * ChooseWindowPlacement decides whether a stored rect can be used. RectToStore decides what
 * closing a window writes. SaveWindowPlacement and RestoreWindowPlacement round-trip TOP, BOTTOM,
 * LEFT and RIGHT per section of config.ini. A stored rect that is unset, too small, off every
 * monitor, inverted or the maximised mark gives the centred window instead.
 */
#include "store/WindowPlacement.h"
#include "store/AtomicFile.h"
#include "store/TextFileReading.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace corvane {
namespace {

constexpr ScreenSize kPrimary{1920, 1080};
// Two 1920 x 1080 monitors side by side.
constexpr ScreenSize kAllMonitors{3840, 1080};
constexpr WindowRect kCurrent{10, 10, 810, 610};  // 800 x 600
// (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240, grown by one pixel on every side.
constexpr WindowRect kCentred{559, 239, 1361, 841};

TEST(WindowPlacement, CentredRectUsesIntegerDivisionAndGrowsByOnePixel)
{
    EXPECT_EQ(CentredRect(kCurrent, kPrimary), kCentred);
    // For 801 x 601: (1920 - 801) / 2 = 559 and (1080 - 601) / 2 = 239, each minus one for the
    // border, while right is 559 + 801 + 1 = 1361.
    EXPECT_EQ(CentredRect(WindowRect{0, 0, 801, 601}, kPrimary), (WindowRect{558, 238, 1361, 841}));
    // A window larger than the screen ends up partly above and left of it.
    EXPECT_EQ(CentredRect(WindowRect{0, 0, 1000, 700}, ScreenSize{800, 600}), (WindowRect{-101, -51, 901, 651}));
}

struct PlacementCase {
    const char* name;
    WindowRect stored;
    ScreenSize virtualScreen;
    WindowPlacement expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(StoredPlacement, IsKeptOnlyWhenUsable)
{
    const WindowPlacement chosen =
        ChooseWindowPlacement(GetParam().stored, kCurrent, kPrimary, GetParam().virtualScreen);
    EXPECT_EQ(chosen.rect, GetParam().expected.rect);
    EXPECT_EQ(chosen.maximised, GetParam().expected.maximised);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// 770 x 570 is accepted as the minimum, so "TooLow", at 569 high, and 100 wide both fail. {1, 1,
// 1, 1} is the maximised mark. A virtual screen of 0 x 0 skips the on-screen check, and extreme or
// reversed coordinates must not overflow the size arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Rects, StoredPlacement,
    ::testing::Values(
        PlacementCase{"Usable", {100, 50, 1000, 700}, kAllMonitors, {{100, 50, 1000, 700}, false}},
        PlacementCase{"ExactlyTheMinimumSize", {0, 0, 770, 570}, kAllMonitors, {{0, 0, 770, 570}, false}},
        PlacementCase{"NeverSaved", {0, 0, 0, 0}, kAllMonitors, {kCentred, false}},
        PlacementCase{"HundredPixelsWide", {100, 100, 200, 800}, kAllMonitors, {kCentred, false}},
        PlacementCase{"TooLow", {100, 100, 1000, 669}, kAllMonitors, {kCentred, false}},
        PlacementCase{"Maximised", {1, 1, 1, 1}, kAllMonitors, {kCentred, true}},
        PlacementCase{"LeftNegative", {-5, 100, 1000, 800}, kAllMonitors, {kCentred, false}},
        PlacementCase{"TopNegative", {100, -5, 1000, 800}, kAllMonitors, {kCentred, false}},
        PlacementCase{"OnTheSecondMonitor", {2000, 100, 3000, 800}, kAllMonitors, {{2000, 100, 3000, 800}, false}},
        PlacementCase{"MonitorGone", {2000, 100, 3000, 800}, kPrimary, {kCentred, false}},
        PlacementCase{"BelowAllMonitors", {100, 1100, 1000, 1800}, kAllMonitors, {kCentred, false}},
        PlacementCase{
            "VirtualScreenUnknown", {5000, 100, 6000, 800}, ScreenSize{0, 0}, {{5000, 100, 6000, 800}, false}},
        PlacementCase{"ExtremeValuesDoNotOverflow", {kMin, kMin, kMax, kMax}, kAllMonitors, {kCentred, false}},
        PlacementCase{"RightBeforeLeft", {1000, 100, kMin, 800}, kAllMonitors, {kCentred, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPlacement, WhatClosingStores)
{
    const WindowRect rect{100, 50, 1000, 700};
    // The unnamed flags work like this: the first false or the second true stores nothing, while
    // the third true stores kMaximisedMark in place of the rect.
    EXPECT_EQ(RectToStore({true, false, false, rect}), rect);
    EXPECT_EQ(RectToStore({true, false, true, rect}), kMaximisedMark);
    EXPECT_EQ(RectToStore({true, true, false, rect}), std::nullopt);
    EXPECT_EQ(RectToStore({false, false, false, rect}), std::nullopt);
}

TEST(WindowPlacement, SavedPositionIsRestoredPerSection)
{
    test::TempFolder folder;
    const auto config = folder / "config.ini";
    // With no config file yet, restoring gives the centred window.
    EXPECT_EQ(RestoreWindowPlacement(config, kMainWindowSection, kCurrent, kPrimary, kAllMonitors).rect, kCentred);

    ASSERT_TRUE(SaveWindowPlacement(config, kMainWindowSection, {true, false, false, {100, 50, 1000, 700}}));
    ASSERT_TRUE(SaveWindowPlacement(config, kGridWindowSection, {true, false, true, {0, 0, 10, 10}}));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(config, bytes));
    // The file is UTF-16LE with a BOM and CRLF lines, its sections follow the order of saving, and
    // the maximised grid window stores its mark as all ones.
    EXPECT_EQ(bytes,
              EncodeUtf16LeWithBom(u"[WINDOW]\r\nTOP=50\r\nBOTTOM=700\r\nLEFT=100\r\nRIGHT=1000\r\n"
                                   u"[GRID]\r\nTOP=1\r\nBOTTOM=1\r\nLEFT=1\r\nRIGHT=1\r\n"));

    // Closing while minimised or hidden leaves the stored position as it was.
    EXPECT_FALSE(SaveWindowPlacement(config, kMainWindowSection, {true, true, false, {5, 5, 900, 900}}));
    // Returns false and leaves both sections as they were.
    EXPECT_FALSE(SaveWindowPlacement(config, kMainWindowSection, {false, false, false, {5, 5, 900, 900}}));

    const WindowPlacement main = RestoreWindowPlacement(config, kMainWindowSection, kCurrent, kPrimary, kAllMonitors);
    EXPECT_EQ(main.rect, (WindowRect{100, 50, 1000, 700}));
    EXPECT_FALSE(main.maximised);
    const WindowPlacement grid = RestoreWindowPlacement(config, kGridWindowSection, kCurrent, kPrimary, kAllMonitors);
    EXPECT_EQ(grid.rect, kCentred);
    // The maximised mark restores as the centred rect with the maximised flag set.
    EXPECT_TRUE(grid.maximised);
    // A section that was never saved gives the centred window.
    EXPECT_EQ(RestoreWindowPlacement(config, kCrawlWindowSection, kCurrent, kPrimary, kAllMonitors).rect, kCentred);
}

TEST(WindowPlacement, JunkValuesGiveTheCentredWindow)
{
    const ProfileFile config =
        ProfileFile::FromText(u"[WORK]\r\nLEFT=abc\r\nTOP=\"12\"\r\nRIGHT=99999999999999\r\nBOTTOM=-\r\n");
    const WindowRect stored = ReadWindowRect(config, kCrawlWindowSection);
    // Unparsable LEFT and BOTTOM read as 0, the quotes around 12 are dropped, and the oversized
    // RIGHT saturates at the int32 maximum.
    EXPECT_EQ(stored, (WindowRect{0, 12, kMax, 0}));
    EXPECT_EQ(ChooseWindowPlacement(stored, kCurrent, kPrimary, kAllMonitors).rect, kCentred);
}

}  // namespace
}  // namespace corvane
