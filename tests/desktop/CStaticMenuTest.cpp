// The bitmap button through the mouse: hover and resting pictures, toggles, the disabled picture, the
// command on a press, captions, and the tooltip.
#include "desktop/CStaticMenu.h"
#include "support/DesktopTestEnvironment.h"

#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using namespace corvane;
using namespace corvane::test;

namespace {

using Picture = CStaticMenu::Picture;

QPixmap Plain(QColor colour)
{
    QPixmap picture(40, 30);
    picture.fill(colour);
    return picture;
}

// Two buttons side by side in a shown window, the second a toggle that starts on.
struct Bar {
    QWidget window;
    CStaticMenu* plain = new CStaticMenu(1, &window);
    CStaticMenu* toggle = new CStaticMenu(2, &window);

    Bar()
    {
        plain->SetPictures(Plain(Qt::gray), Plain(Qt::white), Plain(Qt::darkGray));
        plain->SetShowsDisabledPicture(true);
        toggle->SetPictures(Plain(Qt::gray), Plain(Qt::white), {}, Plain(Qt::blue));
        toggle->SetToggle(true);
        plain->move(0, 0);
        toggle->move(40, 0);
        window.resize(120, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

}  // namespace

class CStaticMenuTest : public QObject {
    Q_OBJECT

private slots:
    void hoverMovesFromOneButtonToTheNext()
    {
        Bar bar;
        QTest::mouseMove(&bar.window, QPoint(10, 10));
        QTRY_COMPARE(bar.plain->Current(), Picture::Hover);
        QCOMPARE(bar.toggle->Current(), Picture::On);
        QTest::mouseMove(&bar.window, QPoint(50, 10));
        QTRY_COMPARE(bar.toggle->Current(), Picture::Hover);
        QCOMPARE(bar.plain->Current(), Picture::Normal);
        QTest::mouseMove(&bar.window, QPoint(100, 50));
        QTRY_COMPARE(bar.toggle->Current(), Picture::On);  // a toggle that is on rests on its on picture
    }

    void pressSendsTheIdAndFlipsAToggle()
    {
        Bar bar;
        QSignalSpy plain(bar.plain, &CStaticMenu::Command);
        QSignalSpy toggle(bar.toggle, &CStaticMenu::Command);
        QTest::mousePress(bar.toggle, Qt::LeftButton);
        QCOMPARE(toggle.count(), 1);
        QCOMPARE(toggle.first().first().toInt(), 2);
        QVERIFY(!bar.toggle->IsOn());
        QCOMPARE(bar.toggle->Current(), Picture::Normal);
        QTest::mousePress(bar.toggle, Qt::RightButton);
        QCOMPARE(toggle.count(), 1);

        bar.plain->setEnabled(false);
        QCOMPARE(bar.plain->Current(), Picture::Disabled);
        QTest::mouseClick(bar.plain, Qt::LeftButton);
        QCOMPARE(plain.count(), 0);
        bar.plain->setEnabled(true);
        QCOMPARE(bar.plain->Current(), Picture::Normal);
        QTest::mouseClick(bar.plain, Qt::LeftButton);
        QCOMPARE(plain.count(), 1);
    }

    void captionsAreDrawnIntoThePictures()
    {
        Bar bar;
        const QImage before = bar.plain->grab().toImage();
        bar.plain->SetCaption(QStringLiteral("Go"), CaptionStyle::Toolbar);
        const QImage after = bar.plain->grab().toImage();
        QVERIFY(before != after);
        // The toolbar caption stays in the lowest 35 % of the picture.
        for (int y = 0; y < after.height() * 65 / 100; ++y)
            for (int x = 0; x < after.width(); ++x)
                QCOMPARE(after.pixel(x, y), before.pixel(x, y));
    }

    void tooltipShowsWhileTheMouseRests()
    {
        Bar bar;
        bar.plain->SetTip(QStringLiteral("Start the check"));
        QTest::mouseMove(&bar.window, QPoint(10, 10));
        QTRY_COMPARE(bar.plain->Current(), Picture::Hover);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
        QCOMPARE(QToolTip::text(), QStringLiteral("Start the check"));
    }

    // Disabled means the disabled picture throughout, no hover picture and no tip, also when the mouse
    // leaves and enters again: Qt sends enter and leave to a disabled widget too (sent here by hand, as
    // the offscreen platform leaves them out for a disabled widget).
    void disabledButtonTakesNoHoverAndNoTip()
    {
        Bar bar;
        bar.plain->SetTip(QStringLiteral("Pause the check"));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QTest::mouseMove(&bar.window, QPoint(100, 50));
        QTest::mouseMove(&bar.window, QPoint(10, 10));
        QTRY_COMPARE(bar.plain->Current(), Picture::Hover);
        bar.plain->setEnabled(false);
        QCOMPARE(bar.plain->Current(), Picture::Disabled);

        QEvent leave(QEvent::Leave);
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), bar.plain->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(bar.plain, &leave);
        QApplication::sendEvent(bar.plain, &enter);
        QCOMPARE(bar.plain->Current(), Picture::Disabled);
        // Twice the tip's delay: an enabled button shows its tip by then.
        QTest::qWait(1000);
        QVERIFY(!QToolTip::isVisible());
        QApplication::sendEvent(bar.plain, &leave);
        QCOMPARE(bar.plain->Current(), Picture::Disabled);
        bar.plain->setEnabled(true);
        QCOMPARE(bar.plain->Current(), Picture::Normal);
    }

private:
    DesktopTestEnvironment environment_;
};

QTEST_MAIN(CStaticMenuTest)
#include "CStaticMenuTest.moc"
