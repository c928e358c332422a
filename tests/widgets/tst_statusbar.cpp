/*
 * Checks which message a status bar shows or holds back, and compares its painted bands pixel by
 * pixel with a reference drawn here. Time is a plain variable that the bars read through a clock
 * installed once for the class, so tests move it by hand instead of waiting. The display time-out
 * comes from the environment settings, which init makes anew and sets to 5 seconds. A highlighted
 * message from an earlier test could still count, so init also moves the time an hour ahead.
 */
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/controls/studiostatusbar.h"

#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The time every status bar reads in these tests.
QDateTime statusTestNow = QDateTime(QDate(2030, 1, 1), QTime(12, 0));

// Reaches all bars at once, since the installed clock returns this variable whenever it is asked.
// The time stands still between calls.
void advanceSeconds(int seconds)
{
    statusTestNow = statusTestNow.addSecs(seconds);
}

// Draws the expected band alone, without text, on white. right is the x at which the permanent
// widget begins: for 300 and a height of 24 the find band is 295 wide, the other kinds are 298
// wide, and both start at (1, 1) and are 22 high.
QImage bandReference(int kind, QSize size, int right)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (kind == StudioStatusBar::Find) {
        StudioLinearGradient gradient;
        gradient.setColorAt(0.0f, QColor(183, 201, 238));
        gradient.setColorAt(1.0f, QColor(118, 157, 218));
        // The four edges share one colour, so their setters are walked as member function
        // pointers, which have to be called on the object with .* and brackets.
        for (auto setter : {&StudioLinearGradient::setLeftColor, &StudioLinearGradient::setRightColor,
                            &StudioLinearGradient::setTopColor, &StudioLinearGradient::setBottomColor})
            (gradient.*setter)(QColor(77, 49, 141));
        gradient.paint(&painter, QRectF(1, 1, right - 5, size.height() - 2), true, 0);
    } else {
        StudioLinearGradient(kind == StudioStatusBar::Warning ? 0xF2B : 0xF2C)
            .paint(&painter, QRectF(1, 1, right - 2, size.height() - 2), false, 0);
    }
    return image;
}

// Gives each part of the bar a colour that a single pixel can tell apart: white ground, red strip,
// black text. The white must match the ground of bandReference.
void plainPalette(QWidget &bar)
{
    QPalette palette = bar.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::red);
    palette.setColor(QPalette::WindowText, Qt::black);
    bar.setPalette(palette);
    bar.setAutoFillBackground(true);
}

} // namespace

class TestStatusBar : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;

    // Goes through the environmentSettings global and not through m_settings, so it may only be
    // called while a settings object exists, that is between init and cleanup.
    void setTimeout(int seconds)
    {
        environmentSettings->setting(QStringLiteral("Environment/Error Display Timeout"))->setValue(seconds);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set on the class and not on one bar, so bars created later in any test read the same
        // time.
        StudioStatusBar::setClock([] { return statusTestNow; });
    }
    void cleanupTestCase()
    {
        // Takes the test clock out again after the last test, so no later bar calls into it.
        StudioStatusBar::setClock(nullptr);
    }
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        setTimeout(5);
        // Far from whatever an earlier test showed.
        advanceSeconds(3600);
    }
    void cleanup()
    {
        m_settings.reset();
        m_directory.reset();
    }

    // Runs first: nothing highlighted was shown yet in this process, and the
    // first plain message must show, not wait for a time-out.
    void firstPlainMessageShows()
    {
        StudioStatusBar bar;
        bar.note(QStringLiteral("Ready"));
        QCOMPARE(bar.messageKind(), int(StudioStatusBar::Plain));
        QCOMPARE(bar.messageText(), QStringLiteral("Ready"));
        bar.showMessage(QStringLiteral("tip"));
        QCOMPARE(bar.messageText(), QStringLiteral("tip"));
    }

    // A plain message is held while fewer seconds have passed than the time-out: 4 of 5 holds, 5
    // of 5 no longer does. With a time-out of 0 nothing is held, even when no time has passed.
    void holdsHighlightedMessages_data()
    {
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("wait");
        QTest::addColumn<bool>("held");
        QTest::newRow("within the time-out") << 5 << 4 << true;
        QTest::newRow("at once") << 5 << 0 << true;
        QTest::newRow("after the time-out") << 5 << 5 << false;
        QTest::newRow("time-out 0") << 0 << 0 << false;
    }
    void holdsHighlightedMessages()
    {
        QFETCH(int, timeout);
        QFETCH(int, wait);
        QFETCH(bool, held);
        setTimeout(timeout);
        StudioStatusBar bar;
        bar.error(QStringLiteral("Build failed"));
        QCOMPARE(bar.messageKind(), int(StudioStatusBar::Error));
        advanceSeconds(wait);
        bar.note(QStringLiteral("Saved"));
        // Kind and text must stay together: either both are still the error's or both are the
        // note's.
        QCOMPARE(bar.messageKind(), held ? int(StudioStatusBar::Error) : int(StudioStatusBar::Plain));
        QCOMPARE(bar.messageText(), held ? QStringLiteral("Build failed") : QStringLiteral("Saved"));
        // A clearing is held or passes the same way.
        bar.clearMessage();
        QCOMPARE(bar.messageText(), held ? QStringLiteral("Build failed") : QString());
    }

    // The time does not move between these calls and the time-out is 5, so a plain message would
    // be held here; the highlighted kinds replace each other at once.
    void highlightedKindsAreNeverHeld()
    {
        StudioStatusBar bar;
        bar.warning(QStringLiteral("Unused variable"));
        QCOMPARE(bar.messageKind(), int(StudioStatusBar::Warning));
        bar.error(QStringLiteral("Build failed"));
        QCOMPARE(bar.messageKind(), int(StudioStatusBar::Error));
        QCOMPARE(bar.messageText(), QStringLiteral("Build failed"));
        bar.find(QStringLiteral("Not found"));
        QCOMPARE(bar.messageKind(), int(StudioStatusBar::Find));
        // Removes the text even within the time-out and leaves a null string, but the kind stays
        // Find. The kind alone therefore does not tell whether a message is showing.
        bar.removeMessage();
        QVERIFY(bar.messageText().isNull());
        QCOMPARE(bar.messageKind(), int(StudioStatusBar::Find));
    }

    void bands_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("find") << int(StudioStatusBar::Find);
        QTest::newRow("warning") << int(StudioStatusBar::Warning);
        QTest::newRow("error") << int(StudioStatusBar::Error);
    }
    void bands()
    {
        QFETCH(int, kind);
        StudioStatusBar bar;
        bar.setSizeGripEnabled(false);
        plainPalette(bar);
        bar.resize(500, 24);
        // A plain child placed by hand and not added through the bar's layout, so that its left
        // edge is exactly the 300 passed to bandReference.
        auto *permanent = new QWidget(&bar);
        QPalette magenta = permanent->palette();
        magenta.setColor(QPalette::Window, Qt::magenta);
        permanent->setPalette(magenta);
        permanent->setAutoFillBackground(true);
        permanent->setGeometry(300, 0, 100, 24);
        permanent->show();
        // Far longer than the room before x 300, so the text would run over the band's end if it
        // were not cut off earlier.
        const QString text(200, QLatin1Char('W'));
        if (kind == StudioStatusBar::Find)
            bar.find(text);
        else if (kind == StudioStatusBar::Warning)
            bar.warning(text);
        else
            bar.error(text);
        const QImage image = bar.grab().toImage();
        const QImage reference = bandReference(kind, image.size(), 300);
        // The band reaches x 297 (find: 295) with no text over its end ...
        const int bandEnd = kind == StudioStatusBar::Find ? 295 : 298;
        // Samples x 290 to 294 for find and 290 to 297 for the other kinds, on the rows 2, 6, 10,
        // 14 and 18.
        for (int x = 290; x < bandEnd; ++x) {
            for (int y = 2; y < 22; y += 4)
                QVERIFY2(image.pixel(x, y) == reference.pixel(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
        // ... text over its start ...
        bool drawn = false;
        // One differing pixel on the middle row is enough, so the check does not depend on the
        // shapes of the font's letters.
        for (int x = 8; x < 100 && !drawn; ++x)
            drawn = image.pixel(x, 12) != reference.pixel(x, 12);
        QVERIFY(drawn);
        // ... and the permanent widget untouched.
        GUITEST_VERIFY_COLOR(image, QPoint(305, 12), QColor(Qt::magenta), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(300, 2), QColor(Qt::magenta), 0);
        if (kind == StudioStatusBar::Find)  // the strip shows between band and widget
            GUITEST_VERIFY_COLOR(image, QPoint(297, 12), QColor(Qt::red), 0);
    }

    void emptyTextPaintsNoBand()
    {
        StudioStatusBar bar;
        bar.setSizeGripEnabled(false);
        plainPalette(bar);
        bar.resize(300, 24);
        // Taken before any message is set: an error with empty text must change the kind but not
        // one pixel of this picture.
        const QImage before = bar.grab().toImage();
        // QStatusBar reports changes only: a text first, then the empty one.
        bar.note(QStringLiteral("Ready"));
        bar.error(QString(""));
        QCOMPARE(bar.messageKind(), int(StudioStatusBar::Error));
        QCOMPARE(bar.grab().toImage(), before);
    }

    void narrowBarPaintsOnlyTheStrip()
    {
        StudioStatusBar bar;
        bar.setSizeGripEnabled(false);
        plainPalette(bar);
        // A minimum size could keep the bar wider than 4 pixels; the width of the grabbed image
        // confirms that it did shrink.
        bar.setMinimumSize(0, 0);
        bar.resize(4, 24);
        bar.error(QStringLiteral("Build failed"));
        const QImage image = bar.grab().toImage();
        QCOMPARE(image.width(), 4);
        // right = 3: the strip covers x -2 to 1.
        GUITEST_VERIFY_COLOR(image, QPoint(0, 12), QColor(Qt::red), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(1, 12), QColor(Qt::red), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(2, 12), QColor(Qt::white), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(3, 12), QColor(Qt::white), 0);
    }

    void contextMenuKeepsMessage()
    {
        // Switches holding off. With the usual 5 seconds the error would survive the plain message
        // anyway, and the test would show nothing about the context menu.
        setTimeout(0);
        StudioStatusBar bar;
        bar.error(QStringLiteral("Build failed"));
        QSignalSpy requested(&bar, &StudioStatusBar::contextMenuRequested);
        // Runs inside sendEvent, so its plain message arrives while the bar is still handling the
        // menu request.
        connect(&bar, &StudioStatusBar::contextMenuRequested, &bar,
                [&bar] { bar.showMessage(QStringLiteral("Copy the message")); });
        // The two points differ so that the check below can tell the global position (50, 60) from
        // the local one (5, 5).
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 60));
        QApplication::sendEvent(&bar, &event);
        QVERIFY(event.isAccepted());
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.at(0).at(0).toPoint(), QPoint(50, 60));
        QCOMPARE(bar.messageKind(), int(StudioStatusBar::Error));
        QCOMPARE(bar.messageText(), QStringLiteral("Build failed"));
        // Afterwards plain messages count again.
        bar.showMessage(QStringLiteral("Ready"));
        QCOMPARE(bar.messageText(), QStringLiteral("Ready"));
    }
};

TESSARY_GUI_TEST_MAIN(TestStatusBar)

#include "tst_statusbar.moc"
