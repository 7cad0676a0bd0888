/*
 * Finds numbered pictures by scanning a subfolder of the resource folder for a file named with the
 * number and a dash. Each lookup is cached, misses included, and the @2x companion is loaded on
 * denser screens. The folder is one global path. The cache is keyed only by subfolder and number,
 * so the folder must be set before the first lookup.
 */
#include "desktop/Resources.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <array>
#include <map>

namespace corvane {
namespace {

std::filesystem::path& Folder()
{
    // A function-local static gives the one folder that every lookup shares.
    static std::filesystem::path folder;
    return folder;
}

// The 1x file of picture `number` in `subfolder`, or an empty path.
std::filesystem::path FindPicture(const char* subfolder, int number)
{
    // Misses are stored as empty paths, so a missing number scans the folder only once.
    static std::map<std::pair<std::string, int>, std::filesystem::path> found;
    const auto key = std::make_pair(std::string(subfolder), number);
    if (const auto it = found.find(key); it != found.end())
        return it->second;
    std::filesystem::path result;
    // The dash keeps number 22 from matching "223-x.png".
    const std::string prefix = std::to_string(number) + "-";
    std::error_code error;
    // With the error overload, a missing folder yields no entries and an empty result.
    for (const auto& entry : std::filesystem::directory_iterator(Folder() / subfolder, error)) {
        const std::string name = entry.path().filename().string();
        // Directory order is unspecified; of two files with the same number, whichever comes first
        // is taken.
        if (name.starts_with(prefix) && name.ends_with(".png") && !name.ends_with("@2x.png")) {
            result = entry.path();
            break;
        }
    }
    found.emplace(key, result);
    return result;
}

std::filesystem::path DoubleDensityFile(const std::filesystem::path& file)
{
    std::filesystem::path result = file;
    result.replace_filename(file.stem().string() + "@2x.png");
    return result;
}

QString PathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

qreal ScreenRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the ratio is taken as 1.
    return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

void SetResourceFolder(const std::filesystem::path& folder)
{
    Folder() = folder;
}
const std::filesystem::path& ResourceFolder()
{
    return Folder();
}

QPixmap Bitmap(int number)
{
    const std::filesystem::path file = FindPicture("bitmaps", number);
    if (file.empty())
        return {};
    if (ScreenRatio() > 1.0) {
        QPixmap dense(PathText(DoubleDensityFile(file)));
        if (!dense.isNull()) {
            // Ratio 2 makes the dense pixmap draw at the logical size of the 1x file; if the @2x
            // file is missing or unreadable, the 1x file follows.
            dense.setDevicePixelRatio(2.0);
            return dense;
        }
    }
    return QPixmap(PathText(file));
}

namespace {

// Adds icon `number` with both of its sizes to `icon`.
void AddIconFiles(QIcon& icon, int number)
{
    const std::filesystem::path file = FindPicture("icons", number);
    if (file.empty())
        return;
    icon.addFile(PathText(file));
    const std::filesystem::path dense = DoubleDensityFile(file);
    // The @2x file is added only when it exists, so a lone 1x file still makes a usable icon.
    if (std::filesystem::exists(dense))
        icon.addFile(PathText(dense));
}

}  // namespace

QIcon NumberedIcon(int number)
{
    QIcon icon;
    AddIconFiles(icon, number);
    return icon;
}

QIcon ProgramIcon()
{
    QIcon icon;
    AddIconFiles(icon, 130);
    AddIconFiles(icon, 131);
    return icon;
}

const QIcon& ImageListIcon(int position)
{
    static constexpr std::array<int, kImageListSize> kNumbers{223, 224, 225, 226, 232, 227, 228, 229,
                                                              230, 233, 234, 235, 236, 237, 238};
    // The icons are loaded once, on the first call.
    static const std::array<QIcon, kImageListSize> icons = [] {
        std::array<QIcon, kImageListSize> loaded;
        for (int i = 0; i < kImageListSize; ++i)
            loaded[i] = NumberedIcon(kNumbers[i]);
        return loaded;
    }();
    static const QIcon none;
    // An out-of-range position gets a shared null icon, so the returned reference stays valid.
    return position >= 0 && position < kImageListSize ? icons[position] : none;
}

}  // namespace corvane
