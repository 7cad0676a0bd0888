// The pictures of res/: numbered bitmaps (res/bitmaps/NNN-name.png, with NNN-name@2x.png for screens of
// twice the pixel density) and icons (res/icons/NNN-name.png, likewise), looked up by number.
// User-interface thread.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <filesystem>

namespace corvane {

// The folder that holds bitmaps/ and icons/; set once before the first window opens.
void SetResourceFolder(const std::filesystem::path& folder);
const std::filesystem::path& ResourceFolder();

// Bitmap NNN at the pixel ratio of the primary screen (the @2x file above 1.0, when there is one);
// an empty pixmap when no file has that number.
QPixmap Bitmap(int number);

// Icon NNN with both of its sizes; an empty icon when no file has that number.
QIcon NumberedIcon(int number);

// The program's icon (icons 130 and 131).
QIcon ProgramIcon();

// The shared image list: the 16 x 16 icons 223, 224, 225, 226, 232, 227, 228, 229, 230, 233, 234,
// 235, 236, 237 and 238 at positions 0 to 14.
inline constexpr int kImageListSize = 15;
const QIcon& ImageListIcon(int position);

}  // namespace corvane
