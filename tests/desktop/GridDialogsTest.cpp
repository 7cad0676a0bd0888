// The grid's search dialog, the CSV options dialog and the exports' save dialog, driven through their widgets
// while they run modally.
#include "desktop/CGridCSVOptions.h"
#include "desktop/CGridSearch.h"
#include "desktop/QtExportShell.h"
#include "desktop/QtText.h"
#include "support/ChildWidgets.h"
#include "support/DesktopTestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>

using namespace corvane;
using corvane::test::Child;
using corvane::test::InNextModal;

namespace {

// Clicks at the centre of the button found by object name.
void Click(const QWidget& dialog, const char* button)
{
    QTest::mouseClick(Child<QAbstractButton>(dialog, button), Qt::LeftButton);
}

// A check box takes clicks on its box and its text only; it may be stretched far wider than that.
void ClickBox(const QWidget& dialog, const char* box)
{
    // The click lands 6 pixels from the left edge at half height, on the box itself, wherever the
    // stretched widget ends.
    auto* check = Child<QCheckBox>(dialog, box);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
}

QString Field(const QWidget& dialog, const char* name)
{
    return Child<QLineEdit>(dialog, name)->text();
}

}  // namespace

// environment_ is built before the first slot and lasts for the whole run, so every slot shares
// it.
class GridDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void searchOpensFilledAndReturnsTheTextsAsEntered()
    {
        // Fields in the order the dialog shows them: address, title, description, keywords.
        const GridSearchTexts current{u"blog", u"Home", u"", u""};
        QStringList shown;
        // The action is registered before Run, because Run blocks until the dialog closes.
        InNextModal([&shown](QWidget& dialog) {
            for (const char* name : {"uri", "title", "description", "keywords"})
                shown << Field(dialog, name);
            // Leading and trailing spaces must come back as typed, untrimmed.
            QTest::keyClicks(Child<QLineEdit>(dialog, "keywords"), QStringLiteral("  spaced "));
            Click(dialog, "ok");
        });
        const std::optional<GridSearchTexts> result = CGridSearch::Run(nullptr, current);
        QCOMPARE(shown, (QStringList{"blog", "Home", "", ""}));
        QVERIFY(result.has_value());
        QVERIFY(*result == (GridSearchTexts{u"blog", u"Home", u"", u"  spaced "}));
    }

    void searchResetEmptiesTheFieldsAndCancelKeepsNothing()
    {
        const GridSearchTexts current{u"a", u"b", u"c", u"d"};
        QStringList afterReset;
        InNextModal([&afterReset](QWidget& dialog) {
            // Reset clears all four fields but leaves the dialog open.
            Click(dialog, "reset");
            for (const char* name : {"uri", "title", "description", "keywords"})
                afterReset << Field(dialog, name);
            QVERIFY(dialog.isVisible());
            Click(dialog, "cancel");
        });
        // Cancel returns nothing, even after Reset changed the fields.
        QVERIFY(!CGridSearch::Run(nullptr, current).has_value());
        QCOMPARE(afterReset, (QStringList{"", "", "", ""}));
    }

    void searchTakesEnterAsOkAndEscapeAsCancel()
    {
        InNextModal([](QWidget& dialog) {
            QLineEdit* title = Child<QLineEdit>(dialog, "title");
            QTest::keyClicks(title, QStringLiteral("News"));
            // Return in a field accepts the dialog with what was typed.
            QTest::keyClick(title, Qt::Key_Return);
        });
        const std::optional<GridSearchTexts> entered = CGridSearch::Run(nullptr, {});
        QVERIFY(entered.has_value());
        QCOMPARE(ToQString(entered->title), QStringLiteral("News"));

        InNextModal([](QWidget& dialog) {
            QLineEdit* uri = Child<QLineEdit>(dialog, "uri");
            QTest::keyClicks(uri, QStringLiteral("x"));
            // Escape drops the typed "x" with the rest.
            QTest::keyClick(uri, Qt::Key_Escape);
        });
        QVERIFY(!CGridSearch::Run(nullptr, {}).has_value());
    }

    void csvOptionsPreselectTheStoredChoice_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<bool>("semicolonChecked");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("exported");
        // A stored comma checks the comma box, and "unicode" is selected by its exact name.
        QTest::newRow("comma, unicode") << ","
                                        << "unicode" << false << "unicode"
                                        << "unicode";
        // "UTF" selects "utf-8": the first entry starting with the stored text, compared without
        // regard to case, and that entry's name is what comes back.
        QTest::newRow("semicolon, first name with the prefix") << ";"
                                                               << "UTF" << true << "utf-8"
                                                               << "utf-8";
        // An unknown charset selects nothing, and accepting then returns "unicode".
        QTest::newRow("unknown charset selects nothing") << ","
                                                         << "latin-9" << false << ""
                                                         << "unicode";
    }
    void csvOptionsPreselectTheStoredChoice()
    {
        QFETCH(QString, delimiter);
        QFETCH(QString, charset);
        QFETCH(bool, semicolonChecked);
        QFETCH(QString, selected);
        QFETCH(QString, exported);
        // The delimiter is the first UTF-16 unit of the row's text.
        const CsvOptions stored{FromQString(delimiter).front(), FromQString(charset)};
        bool comma = false;
        bool semicolon = false;
        QString shown;
        InNextModal([&](QWidget& dialog) {
            comma = Child<QCheckBox>(dialog, "comma")->isChecked();
            semicolon = Child<QCheckBox>(dialog, "semicolon")->isChecked();
            shown = Child<QComboBox>(dialog, "charset")->currentText();
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        const std::optional<CsvOptions> result = CGridCSVOptions::Run(nullptr, stored);
        QCOMPARE(semicolon, semicolonChecked);
        // Exactly one of the two boxes is checked.
        QCOMPARE(comma, !semicolonChecked);
        QCOMPARE(shown, selected);
        QVERIFY(result.has_value());
        QCOMPARE(ToQString(result->charset), exported);
        QCOMPARE(result->delimiter, stored.delimiter);
    }

    void csvOptionsDelimiterBoxesActAsOneChoice()
    {
        bool semicolonAfterComma = true;
        bool commaAfterSecondClick = false;
        InNextModal([&](QWidget& dialog) {
            // With semicolon checked, clicking comma moves the choice to comma.
            ClickBox(dialog, "comma");
            semicolonAfterComma = Child<QCheckBox>(dialog, "semicolon")->isChecked();
            ClickBox(dialog, "comma");  // the checked box stays checked
            commaAfterSecondClick = Child<QCheckBox>(dialog, "comma")->isChecked();
            auto* charsets = Child<QComboBox>(dialog, "charset");
            // findText returns -1 for a missing entry, which would clear the choice and fail the
            // last comparison.
            charsets->setCurrentIndex(charsets->findText(QStringLiteral("koi8-r")));
            Click(dialog, "ok");
        });
        const std::optional<CsvOptions> result = CGridCSVOptions::Run(nullptr, {u';', u"unicode"});
        QVERIFY(!semicolonAfterComma);
        QVERIFY(commaAfterSecondClick);
        QVERIFY(result.has_value());
        QVERIFY(*result == (CsvOptions{u',', u"koi8-r"}));
    }

    void csvOptionsEscapeCancels()
    {
        InNextModal([](QWidget& dialog) {
            // The click is made and then discarded by Escape.
            ClickBox(dialog, "comma");
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QVERIFY(!CGridCSVOptions::Run(nullptr, {u';', u"utf-8"}).has_value());
    }

    // The first save dialog opens in the documents folder, every later one in the folder of the last file
    // saved, from any window; a folder that has gone since is passed over.
    void saveDialogStartsInTheLastFolderUsed()
    {
        test::TempFolder home;
        const std::filesystem::path documents = home / "Papers";
        const std::filesystem::path chosen = home / "exports";
        std::filesystem::create_directories(documents);
        std::filesystem::create_directories(chosen);
        // QStandardPaths reads user-dirs.dirs from XDG_CONFIG_HOME, so the documents location
        // becomes Papers inside the temporary folder.
        std::ofstream(home / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.Path().string()));

        QWidget mainWindow;
        QWidget gridWindow;
        // Two shells with different parents check that the last folder is shared between windows.
        QtExportShell fromMain(&mainWindow);
        QtExportShell fromGrid(&gridWindow);
        const auto ask = [](QtExportShell& shell, const std::filesystem::path& answer) {
            QString opened;
            InNextModal([&](QWidget& modal) {
                auto& dialog = dynamic_cast<QFileDialog&>(modal);
                opened = dialog.directory().absolutePath();
                dialog.selectFile(QString::fromStdString(answer.string()));
                static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, which takes the chosen name
            });
            const std::optional<std::filesystem::path> saved = shell.AskSaveFilePath({u"csv", u"pages.csv", u""});
            // A cancelled dialog would give an empty path text.
            return QStringList{opened, QString::fromStdString(saved.value_or("").string())};
        };
        const auto text = [](const std::filesystem::path& path) { return QString::fromStdString(path.string()); };
        // Opened in, and saved as:
        QCOMPARE(ask(fromGrid, chosen / "pages.csv"), (QStringList{text(documents), text(chosen / "pages.csv")}));
        QCOMPARE(ask(fromMain, documents / "map.xml"), (QStringList{text(chosen), text(documents / "map.xml")}));
        // map.xml was saved in Papers, so the grid's next dialog opens there.
        QCOMPARE(ask(fromGrid, chosen / "b.txt").first(), text(documents));
        // b.txt made exports the last folder, and once exports is gone the dialog opens in Papers
        // instead.
        std::filesystem::remove_all(chosen);
        QCOMPARE(ask(fromGrid, documents / "c.txt").first(), text(documents));
        // Unset so that later tests see the environment unchanged.
        qunsetenv("XDG_CONFIG_HOME");
    }

private:
    test::DesktopTestEnvironment environment_;
};

QTEST_MAIN(GridDialogsTest)
#include "GridDialogsTest.moc"
