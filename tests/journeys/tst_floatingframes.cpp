// The window's keys in a floating frame, with real X input: main.c's editor
// dragged out of the main window by its button with Control held (a frame
// of its own), the frame focused and clicked into. There Ctrl+S saves the
// line typed into main.c, F7 builds the program and Alt+F opens the File
// menu over the main window, as from the main window. The Standard tool bar
// dragged off by its handle floats, and with a line typed into main.c in
// the frame, Ctrl+S on the focused bar saves main.c. File > Exit with the
// frame and the bar up ends the IDE by itself. Screenshots
// `floatingframes-*.png`.

#include "tests/journeys/journey.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using journey::waitFor;

// The button of main.c's editor: the filled, rounded label (grey, or
// orange while the editor has the keyboard) at the left of the editor
// area's header, below the ribbon.
QPoint editorButton(const QImage &screen)
{
    QRect found;
    for (int y = 160; y < 200 && y < screen.height(); ++y) {
        for (int x = 0; x < 120 && x < screen.width(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            if (std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 150)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found.width() > 20 && found.height() > 10 ? found.center() : QPoint();
}

// The handle at the left end of the Standard tool bar, the row below the
// menu bar's strip.
const QPoint standardBarHandle(5, 72);

} // namespace

class FloatingFrames : public journey::Journeys
{
    Q_OBJECT

    // The mapped windows of the IDE but its main window.
    QStringList otherWindows() const
    {
        QStringList windows = x().windows(m_studio->pid());
        windows.removeAll(m_studio->mainWindow());
        return windows;
    }

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

    void windowKeysInAFloatingFrame()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        const QImage before = x().stillScreen(20000);
        x().save(before, journey::screenshotPath(QStringLiteral("floatingframes-before")));
        const QPoint button = editorButton(before);
        QVERIFY2(!button.isNull(), "no editor button on the screen");
        // Down out of the header and away: the page floats; Control held
        // at the release puts it into a frame of its own.
        x().drag(button, {button + QPoint(0, 30), QPoint(400, 450), QPoint(420, 470)}, QStringLiteral("ctrl"));
        QString frame;
        QVERIFY2(waitFor([&] {
                     const QStringList windows = otherWindows();
                     frame = windows.size() == 1 ? windows.first() : QString();
                     return !frame.isEmpty();
                 }, 15000),
                 "no floating frame after the drag");
        QVERIFY(x().focus(frame));
        const QRect place = x().geometry(frame);
        QVERIFY2(place.width() > 100 && place.height() > 100, qPrintable(QStringLiteral("%1x%2").arg(place.width()).arg(place.height())));
        x().click(place.center());
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("floatingframes-frame"))));

        const QByteArray mark = "// saved in a floating frame";
        x().key({QStringLiteral("ctrl+End"), QStringLiteral("Return")});
        x().type(QString::fromLatin1(mark));
        x().key(QStringLiteral("ctrl+s"));
        QVERIFY2(waitFor([&] { return journey::readFile(m_sample->mainSource()).count(mark) == 1; }, 15000),
                 "Ctrl+S in the frame saved nothing");

        QVERIFY(!QFileInfo::exists(m_sample->debugExecutable()));
        x().key(QStringLiteral("F7"));
        QVERIFY2(waitFor([&] { return QFileInfo::exists(m_sample->debugExecutable()); }, 120000),
                 "F7 in the frame built nothing");

        x().key(QStringLiteral("alt+f"));
        QVERIFY2(waitFor([&] { return otherWindows().size() == 2; }, 15000), "Alt+F in the frame opened no menu");
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("floatingframes-filemenu"))));
        x().key(QStringLiteral("Escape"));
        QVERIFY(waitFor([&] { return otherWindows().size() == 1; }, 15000));

        // The Standard tool bar dragged off the window by its handle (the
        // bar's left end, below the menu bar's strip) and let go over the
        // editor: it floats, a window of its own.
        QVERIFY(m_studio->focusMain());
        x().drag(standardBarHandle, {standardBarHandle + QPoint(0, 60), QPoint(500, 560), QPoint(520, 580)});
        QString bar;
        QVERIFY2(waitFor([&] {
                     const QStringList windows = otherWindows();
                     bar = windows.size() == 2 ? windows.value(windows.indexOf(frame) == 0 ? 1 : 0) : QString();
                     return !bar.isEmpty();
                 }, 15000),
                 "no floating tool bar after the drag");
        // A line typed into main.c in the frame, then the floating bar
        // focused (a click on it would run a button's command): Ctrl+S there
        // saves main.c, the document the user worked in.
        QVERIFY(x().focus(frame));
        x().click(place.center());
        const QByteArray barMark = "// saved from a floating tool bar";
        x().key({QStringLiteral("ctrl+End"), QStringLiteral("Return")});
        x().type(QString::fromLatin1(barMark));
        QVERIFY(x().focus(bar));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("floatingframes-toolbar"))));
        x().key(QStringLiteral("ctrl+s"));
        QVERIFY2(waitFor([&] { return journey::readFile(m_sample->mainSource()).count(barMark) == 1; }, 15000),
                 "Ctrl+S on the floating tool bar saved nothing");

        // File > Exit from the main window, the frame and the bar up.
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("alt+f"));
        QVERIFY(waitFor([&] { return otherWindows().size() == 3; }, 15000));
        x().key(QStringLiteral("x"));
        QVERIFY2(m_studio->waitForExit(), "File > Exit with a floating frame up did not end the IDE by itself");
        QCOMPARE(m_studio->exitCode(), 0);
    }
};

QTEST_MAIN(FloatingFrames)
#include "tst_floatingframes.moc"
