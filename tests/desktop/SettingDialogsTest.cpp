// The four setting dialogs of the website details page, driven through their widgets: fields typed
// into, buttons clicked, Enter and Escape pressed.
#include "desktop/CEditArray.h"
#include "desktop/CEditWebsite.h"
#include "desktop/CMinMaxDefault.h"
#include "desktop/CUserAgentDlg.h"
#include "desktop/QtText.h"
#include "desktop/SharedLook.h"
#include "support/ChildWidgets.h"
#include "support/DesktopTestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

using namespace corvane;
using corvane::test::Child;

namespace {

// Finds the named button and clicks it with the real mouse. For a check box it clicks at (half,
// half) from the top-left corner, so a box 20 px high is clicked at (10, 10).
void Click(const QWidget& dialog, const char* name)
{
    auto* button = Child<QAbstractButton>(dialog, name);
    // A check box takes clicks on its box and text, not on the empty width that a layout gives it.
    const int half = button->height() / 2;
    const QPoint at = qobject_cast<QCheckBox*>(button) != nullptr ? QPoint(half, half) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// Replaces the field's text the way a user does: select all, delete, type.
void TypeOver(QLineEdit* field, const QString& text)
{
    // Ctrl+A selects all and Backspace deletes it. The text then arrives key by key, so validators
    // and text filters see it as they would see a user's typing, which setText would bypass.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// The entries in display order, top to bottom, so tests can check the sorting the list applies.
QStringList Shown(const QListWidget* list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->text();
    return entries;
}

QStringList ToStringList(const std::vector<std::u16string>& entries)
{
    QStringList list;
    for (const std::u16string& entry : entries)
        list << ToQString(entry);
    return list;
}

// Clicks the centre of the row's rectangle inside the viewport. This only hits the row once the
// list has been laid out and exposed.
void ClickEntry(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// The threads setting with caption texts 256 and 257. The data rows below expect kThreadsRange to
// accept 1 to 50.
NumericSettingDialogState Threads(std::int32_t current)
{
    return OpenNumericSettingDialog(Text(256).toStdU16String(), Text(257).toStdU16String(), current, kThreadsRange);
}

// Presses `key` in whatever modal dialog opens next, at the widget that has the focus. A dialog that the
// key did not close would hang the test, so it is closed afterwards and the returned flag set.
std::shared_ptr<bool> PressInNextModal(Qt::Key key)
{
    // Shared so both timer callbacks can still write the flag after this function has returned and
    // the caller is blocked in the dialog.
    auto leftOpen = std::make_shared<bool>(false);
    // A zero-delay timer only fires once an event loop runs. Here that is the modal dialog's own
    // loop, started by the Run call that follows.
    QTimer::singleShot(0, [key, leftOpen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            qFatal("no modal dialog opened");
        // Sending the key to the focused widget lets default-button and Enter handling act as they
        // would for a user.
        QWidget* target = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
        QTest::keyClick(target, key);
        // The second zero-delay shot runs after the key's effects have been processed. Using the
        // modal as context drops the shot if the dialog has already been destroyed.
        QTimer::singleShot(0, modal, [modal, leftOpen] {
            *leftOpen = modal->isVisible();
            if (*leftOpen)
                modal->close();
        });
    });
    return leftOpen;
}

}  // namespace

class SettingDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Created here and not as a plain member, so it comes after the QApplication that QTEST_MAIN
    // builds.
    void initTestCase() { environment_ = std::make_unique<test::DesktopTestEnvironment>(); }

    void textsAndFontsComeFromTheLanguageFile_data();
    void textsAndFontsComeFromTheLanguageFile();
    void websiteOkWritesTheCleanedUriBackIntoTheField_data();
    void websiteOkWritesTheCleanedUriBackIntoTheField();
    void websiteTakesAFolderAndStaysOpenForOneThatCannotBeChecked();
    void listEditorButtonsEditTheShownList_data();
    void listEditorButtonsEditTheShownList();
    void numericFieldTakesTypedDigitsAndOkBringsThemIntoRange_data();
    void numericFieldTakesTypedDigitsAndOkBringsThemIntoRange();
    void numericFieldFiltersPastedText();
    void numericDefaultFillsTheDefaultAndAnEmptyFieldKeepsTheDialogOpen();
    void userAgentOpensOnTheStoredChoice_data();
    void userAgentOpensOnTheStoredChoice();
    void userAgentChoicesActAsOneAndDriveTheCustomField();
    void runReturnsOnEnterAndNothingOnEscape_data();
    void runReturnsOnEnterAndNothingOnEscape();

private:
    std::unique_ptr<test::DesktopTestEnvironment> environment_;
};

void SettingDialogsTest::textsAndFontsComeFromTheLanguageFile_data()
{
    // Each row's dialog is built once and carried to the test function in a shared_ptr. The four
    // numbers are language text ids for title, heading, OK and Cancel.
    QTest::addColumn<std::shared_ptr<QDialog>>("dialog");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("heading");
    QTest::addColumn<int>("ok");
    QTest::addColumn<int>("cancel");
    QTest::addRow("website") << std::shared_ptr<QDialog>(new CEditWebsite({})) << 108 << 115 << 113 << 114;
    QTest::addRow("include list") << std::shared_ptr<QDialog>(new CEditArray(ListKind::Includes, {})) << 237 << 240
                                  << 246 << 247;
    QTest::addRow("black list") << std::shared_ptr<QDialog>(new CEditArray(ListKind::BlackList, {})) << 281 << 282
                                << 246 << 247;
    QTest::addRow("numeric") << std::shared_ptr<QDialog>(new CMinMaxDefault(Threads(20))) << 256 << 256 << 254 << 255;
    QTest::addRow("user agent") << std::shared_ptr<QDialog>(new CUserAgentDlg(u"N")) << 705 << 706 << 707 << 708;
}

void SettingDialogsTest::textsAndFontsComeFromTheLanguageFile()
{
    QFETCH(std::shared_ptr<QDialog>, dialog);
    QFETCH(int, title);
    QFETCH(int, heading);
    QFETCH(int, ok);
    QFETCH(int, cancel);
    QCOMPARE(dialog->windowTitle(), Text(title));
    const auto* headingLabel = Child<QLabel>(*dialog, "heading");
    QCOMPARE(headingLabel->text(), Text(heading));
    // Headings must use the title font size, and the OK button the text font size.
    QCOMPARE(headingLabel->font().pointSize(), Fonts().title.pointSize());
    const auto* okButton = Child<QPushButton>(*dialog, "ok");
    QCOMPARE(okButton->text(), Text(ok));
    // OK is the default button, so Enter anywhere in the dialog presses it.
    QVERIFY(okButton->isDefault());
    QCOMPARE(okButton->font().pointSize(), Fonts().text.pointSize());
    QCOMPARE(Child<QPushButton>(*dialog, "cancel")->text(), Text(cancel));
}

void SettingDialogsTest::websiteOkWritesTheCleanedUriBackIntoTheField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    QTest::addRow("blanks, no scheme, <") << "Shop"
                                          << "  shop.example/a<b  "
                                          << "http://shop.example/a%3Cb";
    // An empty name is accepted, and an upper-case scheme that is already present is left as
    // typed.
    QTest::addRow("capital HTTPS kept") << ""
                                        << "HTTPS://Shop.example/"
                                        << "HTTPS://Shop.example/";
}

void SettingDialogsTest::websiteOkWritesTheCleanedUriBackIntoTheField()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    // The dialog starts with old values, so TypeOver has to replace them and not append to them.
    CEditWebsite dialog({u"old name", u"http://old.example/"});
    dialog.show();
    TypeOver(Child<QLineEdit>(dialog, "name"), name);
    auto* uri = Child<QLineEdit>(dialog, "uri");
    TypeOver(uri, typed);
    Click(dialog, "ok");

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(uri->text(), cleaned);
    QCOMPARE(ToQString(dialog.Result().uri), cleaned);
    QCOMPARE(ToQString(dialog.Result().name), name);
}

void SettingDialogsTest::websiteTakesAFolderAndStaysOpenForOneThatCannotBeChecked()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    CEditWebsite dialog({u"docs", u""});
    dialog.show();
    auto* uri = Child<QLineEdit>(dialog, "uri");
    auto* problem = Child<QLabel>(dialog, "folderProblem");
    QVERIFY(Child<QPushButton>(dialog, "chooseFolder")->isVisible());

    // A subfolder that does not exist: OK leaves the result Rejected, keeps the dialog open and
    // shows the folder problem label.
    TypeOver(uri, folder.path() + QStringLiteral("/missing"));
    Click(dialog, "ok");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.isVisible());
    QVERIFY(problem->isVisible());

    TypeOver(uri, folder.path());
    Click(dialog, "ok");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QString expected = QUrl::fromLocalFile(QFileInfo(folder.path()).canonicalFilePath()).toString() + '/';
    QCOMPARE(ToQString(dialog.Result().uri), expected);
    QCOMPARE(uri->text(), expected);
}

void SettingDialogsTest::listEditorButtonsEditTheShownList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("select");  // row clicked first, -1 for none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");  // empty: only the selection and the typing
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("selected");  // the entry shown selected afterwards, empty for none
    QTest::addColumn<QString>("field");

    // ListKind is passed as an int and cast back when the dialog is built.
    const auto includes = static_cast<int>(ListKind::Includes);
    const auto excludes = static_cast<int>(ListKind::Excludes);
    const QString a = "http://a.example/";
    const QString b = "http://b.example/";
    // b comes first in stored order; opening must show the sorted order a, b.
    const QStringList two{b, a};
    const QStringList sorted{a, b};
    QTest::addRow("opens sorted") << includes << two << -1 << ""
                                  << "" << sorted << ""
                                  << "";
    // After sorting, row 0 is "  /private  " because a space sorts before '/'. The field receives
    // the trimmed copy, while the list keeps the blanks.
    QTest::addRow("selection copies trimmed") << excludes << QStringList{"/admin", "  /private  "} << 0 << ""
                                              << "" << QStringList{"  /private  ", "/admin"} << "  /private  "
                                              << "/private";
    // Without a scheme, an include is not added and the typed text stays in the field.
    QTest::addRow("include without scheme: nothing") << includes << two << -1 << "c.example"
                                                     << "add" << sorted << ""
                                                     << "c.example";
    QTest::addRow("include with scheme: added in order") << includes << two << -1 << "http://aa.example/"
                                                         << "add" << QStringList{a, "http://aa.example/", b} << ""
                                                         << "";
    QTest::addRow("add keeps the selection, empties the field")
        << includes << two << 1 << "http://aa.example/"
        << "add" << QStringList{a, "http://aa.example/", b} << b << "";
    // Enter in the field adds what was typed; it does not press OK.
    QTest::addRow("Enter in the field adds") << includes << two << -1 << "http://aa.example/"
                                             << "Return" << QStringList{a, "http://aa.example/", b} << ""
                                             << "";
    QTest::addRow("keypad Enter in the field adds") << excludes << QStringList{"/b"} << -1 << "/a"
                                                    << "Enter" << QStringList{"/a", "/b"} << ""
                                                    << "";
    // Excludes compare without case, so /admin is not added beside /Admin, yet the field is still
    // emptied.
    QTest::addRow("exclude differing in case: one entry") << excludes << QStringList{"/Admin"} << -1 << "/admin"
                                                          << "add" << QStringList{"/Admin"} << ""
                                                          << "";
    // Row 0 is a after sorting. Replacing it with c re-sorts the list to b, c.
    QTest::addRow("replace the selected entry") << includes << two << 0 << "http://c.example/"
                                                << "replace" << QStringList{b, "http://c.example/"} << ""
                                                << "";
    // With no selection, Replace changes nothing and the typed text stays.
    QTest::addRow("replace with nothing selected") << includes << two << -1 << "http://c.example/"
                                                   << "replace" << sorted << ""
                                                   << "http://c.example/";
    QTest::addRow("delete the selected entry") << includes << two << 1 << ""
                                               << "delete" << QStringList{a} << ""
                                               << "";
}

void SettingDialogsTest::listEditorButtonsEditTheShownList()
{
    QFETCH(int, kind);
    QFETCH(QStringList, stored);
    QFETCH(int, select);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QStringList, shown);
    QFETCH(QString, selected);
    QFETCH(QString, field);

    std::vector<std::u16string> entries;
    for (const QString& entry : stored)
        entries.push_back(FromQString(entry));
    CEditArray dialog(static_cast<ListKind>(kind), entries);
    dialog.show();
    // Waiting for exposure makes visualItemRect and the mouse clicks land on rows that have been
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* list = Child<QListWidget>(dialog, "list");
    auto* edit = Child<QLineEdit>(dialog, "field");
    if (select >= 0)
        ClickEntry(list, select);
    if (!typed.isEmpty())
        TypeOver(edit, typed);
    // Return and Enter are sent as keys in the field, not clicked as buttons.
    if (button == "Return" || button == "Enter")
        QTest::keyClick(edit, button == "Return" ? Qt::Key_Return : Qt::Key_Enter);
    else if (!button.isEmpty())
        Click(dialog, button.toLatin1().constData());

    QCOMPARE(Shown(list), shown);
    const QList<QListWidgetItem*> selection = list->selectedItems();
    QCOMPARE(selection.isEmpty() ? QString() : selection.front()->text(), selected);
    QCOMPARE(edit->text(), field);
    // None of these actions may close the editor.
    QVERIFY(dialog.isVisible());
}

void SettingDialogsTest::numericFieldTakesTypedDigitsAndOkBringsThemIntoRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownWhileTyping");
    QTest::addColumn<int>("accepted");
    // Values are clamped only on OK: 0 stays shown while typing and is accepted as 1, and 999 is
    // accepted as 50.
    QTest::addRow("below the minimum") << "0"
                                       << "0" << 1;
    QTest::addRow("above the maximum") << "999"
                                       << "999" << 50;
    // Only the digits of "1a-b2 " get in, leaving 12.
    QTest::addRow("letters never get in") << "1a-b2 "
                                          << "12" << 12;
}

void SettingDialogsTest::numericFieldTakesTypedDigitsAndOkBringsThemIntoRange()
{
    QFETCH(QString, typed);
    QFETCH(QString, shownWhileTyping);
    QFETCH(int, accepted);
    CMinMaxDefault dialog(Threads(20));
    dialog.show();
    auto* field = Child<QLineEdit>(dialog, "value");
    // The spy records every intermediate text, so even a non-digit shown for a moment fails the
    // row.
    QSignalSpy shown(field, &QLineEdit::textChanged);
    TypeOver(field, typed);
    QCOMPARE(field->text(), shownWhileTyping);
    for (const QList<QVariant>& change : shown)
        QVERIFY2(!change.front().toString().contains(QRegularExpression("[^0-9]")),
                 qPrintable(change.front().toString()));

    Click(dialog, "ok");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Result(), accepted);
    QCOMPARE(field->text(), QString::number(accepted));
}

void SettingDialogsTest::numericFieldFiltersPastedText()
{
    CMinMaxDefault dialog(Threads(20));
    dialog.show();
    auto* field = Child<QLineEdit>(dialog, "value");
    // Pasting "3 x 5" leaves only the digits, 35, with the cursor after them at position 2.
    QGuiApplication::clipboard()->setText(QStringLiteral("3 x 5"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("35"));
    QCOMPARE(field->cursorPosition(), 2);
}

void SettingDialogsTest::numericDefaultFillsTheDefaultAndAnEmptyFieldKeepsTheDialogOpen()
{
    CMinMaxDefault dialog(Threads(7));
    dialog.show();
    auto* field = Child<QLineEdit>(dialog, "value");
    // The range line is built by NumericRangeLine from the same range the dialog uses.
    QCOMPARE(Child<QLabel>(dialog, "range")->text(), ToQString(NumericRangeLine(kThreadsRange)));

    // With an empty field, OK keeps the dialog open instead of accepting.
    TypeOver(field, QString());
    Click(dialog, "ok");
    QVERIFY(dialog.isVisible());

    Click(dialog, "default");
    QCOMPARE(field->text(), QString::number(kThreadsRange.dialogDefault));
    QVERIFY(dialog.isVisible());

    // Enter on the Default button is still OK.
    QTest::keyClick(Child<QPushButton>(dialog, "default"), Qt::Key_Return);
    // The dialog has closed with Accepted and returns the default value.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Result(), kThreadsRange.dialogDefault);
}

void SettingDialogsTest::userAgentOpensOnTheStoredChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QString>("custom");
    // Only the exact code GB selects box 1019. Lower-case gb and an empty value fall to the custom
    // box 1021, which keeps the stored text and is the only state with the field enabled.
    QTest::addRow("code GB") << "GB" << 1019 << "";
    QTest::addRow("gb is custom") << "gb" << 1021 << "gb";
    QTest::addRow("empty is custom") << "" << 1021 << "";
}

void SettingDialogsTest::userAgentOpensOnTheStoredChoice()
{
    QFETCH(QString, stored);
    QFETCH(int, checked);
    QFETCH(QString, custom);
    CUserAgentDlg dialog(FromQString(stored));
    // Boxes 1017 to 1021 are the five choices; exactly the expected one must be checked.
    for (int id = 1017; id <= 1021; ++id) {
        const QByteArray name = "choice" + QByteArray::number(id);
        QCOMPARE(Child<QCheckBox>(dialog, name.constData())->isChecked(), id == checked);
    }
    auto* field = Child<QLineEdit>(dialog, "custom");
    QCOMPARE(field->text(), custom);
    QCOMPARE(field->isEnabled(), checked == 1021);
}

void SettingDialogsTest::userAgentChoicesActAsOneAndDriveTheCustomField()
{
    // MyAgent/1.0 is not a listed code, so the dialog opens on the custom choice.
    CUserAgentDlg dialog(u"MyAgent/1.0");
    dialog.show();
    auto* field = Child<QLineEdit>(dialog, "custom");
    const auto checkedIds = [&] {
        QList<int> ids;
        for (int id = 1017; id <= 1021; ++id) {
            if (Child<QCheckBox>(dialog, ("choice" + QByteArray::number(id)).constData())->isChecked())
                ids << id;
        }
        return ids;
    };

    Click(dialog, "choice1018");
    QCOMPARE(checkedIds(), QList<int>{1018});
    QCOMPARE(field->text(), QString());
    QVERIFY(!field->isEnabled());
    // Choosing box 1018 empties and disables the custom field and makes the result the code M.
    QCOMPARE(dialog.Result(), u"M");

    // Clicking the chosen box again leaves it chosen: there is always one choice.
    Click(dialog, "choice1018");
    QCOMPARE(checkedIds(), QList<int>{1018});

    Click(dialog, "choice1021");
    QCOMPARE(checkedIds(), QList<int>{1021});
    QVERIFY(field->isEnabled());
    // The field was emptied when 1018 was chosen, so the typed text is the whole result.
    QTest::keyClicks(field, QStringLiteral("Bot/2"));
    QCOMPARE(dialog.Result(), u"Bot/2");
}

void SettingDialogsTest::runReturnsOnEnterAndNothingOnEscape_data()
{
    // Each run opens a dialog modally and describes what Run returned, "nothing" for nullopt.
    using Run = std::function<QString()>;
    QTest::addColumn<Run>("run");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("returned");

    // A nullopt result describes as "nothing"; otherwise the value is described.
    const auto orNothing = [](const auto& result, auto describe) {
        return result ? describe(*result) : QStringLiteral("nothing");
    };
    const Run website = [=] {
        return orNothing(CEditWebsite::Run(nullptr, {u"Shop", u"shop.example"}),
                         [](const WebsiteDialogState& s) { return ToQString(s.name + u" " + s.uri); });
    };
    const Run list = [=] {
        // The blank entry is dropped and "/a " is trimmed, so Enter yields the sorted list /a|/b.
        return orNothing(CEditArray::Run(nullptr, ListKind::Excludes, {u"/b", u" ", u"/a "}),
                         [](const std::vector<std::u16string>& l) { return ToStringList(l).join('|'); });
    };
    const Run numeric = [=] {
        // A current value of 999 is above the range and is accepted as 50.
        return orNothing(CMinMaxDefault::Run(nullptr, Threads(999)), [](std::int32_t v) { return QString::number(v); });
    };
    const Run userAgent = [=] {
        return orNothing(CUserAgentDlg::Run(nullptr, u"GBM"), [](const std::u16string& v) { return ToQString(v); });
    };
    QTest::addRow("website, Enter") << website << int(Qt::Key_Return) << "Shop http://shop.example";
    QTest::addRow("website, Escape") << website << int(Qt::Key_Escape) << "nothing";
    QTest::addRow("list, Enter") << list << int(Qt::Key_Enter) << "/a|/b";
    QTest::addRow("list, Escape") << list << int(Qt::Key_Escape) << "nothing";
    QTest::addRow("numeric, Enter") << numeric << int(Qt::Key_Return) << "50";
    QTest::addRow("numeric, Escape") << numeric << int(Qt::Key_Escape) << "nothing";
    QTest::addRow("user agent, Enter") << userAgent << int(Qt::Key_Return) << "GBM";
    QTest::addRow("user agent, Escape") << userAgent << int(Qt::Key_Escape) << "nothing";
}

void SettingDialogsTest::runReturnsOnEnterAndNothingOnEscape()
{
    using Run = std::function<QString()>;
    QFETCH(Run, run);
    QFETCH(int, key);
    QFETCH(QString, returned);
    // Must be armed before run(), because run() blocks in the modal loop until the key closes the
    // dialog.
    const std::shared_ptr<bool> leftOpen = PressInNextModal(static_cast<Qt::Key>(key));
    QCOMPARE(run(), returned);
    // True means the key left the dialog open and the timer had to close it.
    QVERIFY(!*leftOpen);
}

QTEST_MAIN(SettingDialogsTest)
#include "SettingDialogsTest.moc"
