// The numbered pictures of res/: every number the windows load exists at both pixel densities with the
// size its window lays out, loads through the resource look-up, and the captions drawn into them fit.
#include "desktop/QtText.h"
#include "desktop/Resources.h"
#include "desktop/SharedLook.h"
#include "support/DesktopTestEnvironment.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <filesystem>

using namespace corvane;
using test::DesktopTestEnvironment;

namespace {

// Selects both the folder under res/ and the look-up used: Bitmap for bitmaps, NumberedIcon for
// icons.
enum class Kind { Bitmap, Icon };

struct Picture {
    int number;
    Kind kind;
    // The 2x file must be exactly double this in both directions.
    QSize size;  // at 1x
};

// Sizes at 1x of the windows' buttons. The caption tests also use them: the font pixel size is a
// percentage of the height.
constexpr QSize kPageButton{170, 36};
constexpr QSize kSmallButton{36, 36};
constexpr QSize kToolbarButton{62, 56};
constexpr QSize kBackground{100, 80};
constexpr QSize kListIcon{16, 16};

std::vector<Picture> Pictures()
{
    std::vector<Picture> pictures;
    // Gives every number in the list the same kind and expected size.
    const auto add = [&](Kind kind, QSize size, std::initializer_list<int> numbers) {
        for (int number : numbers)
            pictures.push_back({number, kind, size});
    };
    add(Kind::Bitmap, kPageButton, {136, 135, 137, 160, 159, 161, 139, 138, 140, 164, 163, 162});
    add(Kind::Bitmap, kSmallButton, {167, 168, 132, 133, 152, 151, 150, 149, 148, 147, 158, 157, 156});
    add(Kind::Bitmap, kToolbarButton,
        {178, 177, 179, 175, 174, 176, 185, 184, 186, 188, 187, 189, 182, 181, 183, 191, 190, 192, 206,
         205, 207, 198, 197, 200, 199, 202, 201, 194, 193, 210, 211, 213, 212, 215, 214, 196, 195});
    add(Kind::Bitmap, kBackground, {219});
    add(Kind::Icon, kListIcon, {223, 224, 225, 226, 232, 227, 228, 229, 230, 233, 234, 235, 236, 237, 238, 131});
    // Icon 130 is the only one expected at 32x32, with 64x64 at 2x.
    add(Kind::Icon, QSize(32, 32), {130});
    return pictures;
}

const char* Folder(Kind kind)
{
    return kind == Kind::Bitmap ? "bitmaps" : "icons";
}

// The 1x files of `number` in `folder` (NNN-role.png); more than one would make the look-up arbitrary.
std::vector<std::filesystem::path> FilesOf(const char* folder, int number)
{
    std::vector<std::filesystem::path> files;
    const std::string prefix = std::to_string(number) + "-";
    // directory_iterator throws if the folder cannot be opened, which ends the test with an error.
    for (const auto& entry : std::filesystem::directory_iterator(ResourceFolder() / folder)) {
        const std::string name = entry.path().filename().string();
        // The dash in the prefix keeps numbers apart: "13-" does not match "136-x.png". Excluding
        // @2x.png means each picture counts only its 1x file.
        if (name.starts_with(prefix) && name.ends_with(".png") && !name.ends_with("@2x.png"))
            files.push_back(entry.path());
    }
    return files;
}

QSize ImageSize(const std::filesystem::path& file)
{
    // An unreadable file gives an empty size, which never equals a listed size.
    return QImage(QString::fromStdString(file.string())).size();
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void EveryPictureHasBothDensitiesAtItsSize();
    void EveryPictureLoadsThroughTheLookUp();
    void ImageListAndProgramIconAreComplete();
    void ToolbarCaptionsFitOnOneLine_data();
    void ToolbarCaptionsFitOnOneLine();
    void PageCaptionsFitBesideTheIcon_data();
    void PageCaptionsFitBesideTheIcon();

private:
    DesktopTestEnvironment environment_;
};

void PicturesTest::EveryPictureHasBothDensitiesAtItsSize()
{
    for (const Picture& picture : Pictures()) {
        const auto files = FilesOf(Folder(picture.kind), picture.number);
        QVERIFY2(files.size() == 1,
                 qPrintable(QStringLiteral("picture %1: %2 files").arg(picture.number).arg(files.size())));
        std::filesystem::path dense = files.front();
        dense.replace_filename(files.front().stem().string() + "@2x.png");
        const QString name = QString::fromStdString(files.front().filename().string());
        QVERIFY2(ImageSize(files.front()) == picture.size, qPrintable(name));
        // Doubling scales both sides, so 170x36 must be 340x72.
        QVERIFY2(ImageSize(dense) == picture.size * 2, qPrintable(name + QStringLiteral(" at 2x")));
    }
}

void PicturesTest::EveryPictureLoadsThroughTheLookUp()
{
    for (const Picture& picture : Pictures()) {
        if (picture.kind == Kind::Bitmap) {
            const QPixmap bitmap = Bitmap(picture.number);
            QVERIFY2(!bitmap.isNull(), qPrintable(QString::number(picture.number)));
            // deviceIndependentSize divides by the pixmap's device pixel ratio, so a pixmap loaded
            // at 2x still reports its 1x size.
            QCOMPARE(bitmap.deviceIndependentSize().toSize(), picture.size);
        } else {
            const QIcon icon = NumberedIcon(picture.number);
            QVERIFY2(!icon.isNull(), qPrintable(QString::number(picture.number)));
            const QList<QSize> sizes = icon.availableSizes();
            // An icon listed at 16x16 must offer both 16x16 and 32x32.
            QVERIFY2(sizes.contains(picture.size) && sizes.contains(picture.size * 2),
                     qPrintable(QString::number(picture.number)));
        }
    }
}

void PicturesTest::ImageListAndProgramIconAreComplete()
{
    // Every image list position from 0 to kImageListSize - 1 must give a 16x16 pixmap.
    for (int position = 0; position < kImageListSize; ++position)
        QVERIFY2(!ImageListIcon(position).pixmap(16, 16).isNull(), qPrintable(QString::number(position)));
    const QList<QSize> sizes = ProgramIcon().availableSizes();
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(64, 64)})
        QVERIFY(sizes.contains(size));
}

namespace {

// Language files and the caption texts each kind of button carries.
void AddCaptionRows(std::initializer_list<int> texts)
{
    QTest::addColumn<QString>("languageFile");
    QTest::addColumn<int>("text");
    for (const char* language : {"english.lang", "deutsch.lang"})
        for (int text : texts)
            QTest::addRow("%s %d", language, text) << QString::fromLatin1(language) << text;
}

// The width of language text `text` of `languageFile` in the caption face at `percent` of `height`
// (the toolbar captions use 20 percent in every face).
int CaptionWidth(const QString& languageFile, int text, int height, int percent)
{
    // Building the environment loads that language file, so Text(text) returns that language's
    // wording while it exists.
    const DesktopTestEnvironment language(languageFile.toStdU16String());
    const CaptionFace face = CaptionFontFace();
    QFont font(face.family);
    // Integer pixel size: toolbar 56 * 20 / 100 = 11 px, page 36 * 55 / 100 = 19 px.
    font.setPixelSize(height * percent / 100);
    return QFontMetrics(font).horizontalAdvance(Text(text));
}

}  // namespace

void PicturesTest::ToolbarCaptionsFitOnOneLine_data()
{
    AddCaptionRows({514, 515, 516, 517, 518, 519, 520, 521, 522, 524, 525, 549, 554, 558, 560});
}

void PicturesTest::ToolbarCaptionsFitOnOneLine()
{
    QFETCH(QString, languageFile);
    QFETCH(int, text);
    const int width = CaptionWidth(languageFile, text, kToolbarButton.height(), 20);
    // 62 - 2 leaves 60 px for a toolbar caption.
    QVERIFY2(width <= kToolbarButton.width() - 2, qPrintable(QStringLiteral("%1 px").arg(width)));
}

void PicturesTest::PageCaptionsFitBesideTheIcon_data()
{
    AddCaptionRows({10, 11, 12, 303});
}

void PicturesTest::PageCaptionsFitBesideTheIcon()
{
    QFETCH(QString, languageFile);
    QFETCH(int, text);
    const int width = CaptionWidth(languageFile, text, kPageButton.height(), 55);
    // 170 - 36 - 4 leaves 130 px: the button's height is taken off its width as a square, and 4 px
    // more.
    QVERIFY2(width <= kPageButton.width() - kPageButton.height() - 4, qPrintable(QStringLiteral("%1 px").arg(width)));
}

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
