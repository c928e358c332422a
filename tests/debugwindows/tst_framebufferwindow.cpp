// The frame-buffer window, offscreen, over a scripted debugger: every
// message of the evaluation, the address taken at its low 32 bits, a frame
// the target cannot deliver completely, the cap on a frame's size, the
// pixel tips on and off, saving pictures (the suffix rule, the files read
// back by PIL, a failed save), and the states per project and in the
// session file.

#include "debugwindows/framebufferwindow.h"

#include "debugwindows/framebufferview.h"
#include "support/gui/guihost.h"
#include "tests/debugwindows/memorytestdebugger.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/editor/editorsettings.h"
#include "tests/testrequire.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QAction>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using memorytest::MemoryDebugger;

namespace {

// An RGB565 test pattern of 8 x 4 pixels: red, green, blue and white
// columns in pairs.
QByteArray rgb565Pattern()
{
    // Each word is written as red, green and blue in 5, 6 and 5 bits from the top, so 0xF800 fills
    // the red field alone and 0xFFFF fills all three.
    const quint16 colours[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    QByteArray bytes;
    // Four equal rows of 8 two-byte words make 64 bytes, 16 to a row. The tips test relies on that
    // row length when it works out an address.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // x / 2 runs 0, 0, 1, 1, 2, 2, 3, 3 across a row, which gives the pairs of columns and
            // stays inside the four colours.
            const quint16 word = colours[x / 2];
            // Low byte first, as the decoder reads it: red goes into memory as 00 F8.
            bytes.append(char(word & 0xFF));
            bytes.append(char(word >> 8));
        }
    return bytes;
}

// Installs its own members as the global hosts, so it has to outlive every window a test makes.
// The tests keep their window in a local variable, which is gone before cleanup() drops the
// fixture.
struct Fixture
{
    editortest::TemporarySettings settings;
    WindowOnlyGuiHost gui;
    TestDebugWindowHost host;
    MemoryDebugger debugger;

    Fixture()
    {
        setGuiHost(&gui);
        host.currentDebugger = &debugger;
        host.targetConnected = true;
        host.state = 3;
        setDebugWindowHost(&host);
        // One block of 0x1000 bytes, 0x20000000 to 0x20000FFF, is all the memory the tests give
        // the target. The zeros behind the pattern make it long enough for a frame to begin inside
        // and run past the end.
        QByteArray frame(0x1000, '\0');
        // The replaced part is as long as the pattern, 64 bytes, so the block keeps its size of
        // 0x1000.
        frame.replace(0, rgb565Pattern().size(), rgb565Pattern());
        debugger.addBlock(QString(), 0x20000000, frame);
        // Limits this high keep the width and height checks out of the way of tests about
        // something else; messages() sets lower ones for itself.
        editortest::setSetting("Environment/Frame Buffer Window/Maximum Width", QStringLiteral("100000"));
        editortest::setSetting("Environment/Frame Buffer Window/Maximum Height", QStringLiteral("100000"));
        editortest::setSetting("Environment/Frame Buffer Window/Display Tooltips", QStringLiteral("Yes"));
        // The queue is static and outlives a test, so it is emptied on both sides: an answer left
        // over would be taken by the next test's message box.
        MessageBoxAnswerQueue::clear();
    }
    ~Fixture()
    {
        MessageBoxAnswerQueue::clear();
        // The save question is static too, and the lambdas set by savingPictures() hold references
        // to that test's locals. They must not stay installed after it.
        FrameBufferWindow::setSaveQuestion(nullptr);
        // The hosts are members of this object, so the global pointers are cleared before the
        // members are destroyed.
        setDebugWindowHost(nullptr);
        setGuiHost(nullptr);
    }
};

// Returns a window that is really on screen, or null when it was not exposed in time. QVERIFY
// cannot be used in a function that returns a value, so each caller checks the pointer itself
// before using it.
std::unique_ptr<FrameBufferWindow> shownWindow()
{
    auto window = std::make_unique<FrameBufferWindow>(QStringLiteral("Frame Buffer 1"), QIcon(), "FrameBuffer1Window",
                                                      nullptr, "FrameBuffer1Window");
    window->resize(700, 400);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// Fills the fields as a user would and has the frame evaluated. The default format, index 2, is
// the one that decodes the RGB565 pattern.
void setFields(FrameBufferWindow &window, const QString &address, const QString &width, const QString &height,
               int format = 2)
{
    window.addressField()->setText(address);
    window.widthField()->setText(width);
    window.heightField()->setText(height);
    window.formatBox()->setCurrentIndex(format);
    // A combo box emits no change signal when the index is already the one asked for. The direct
    // call evaluates the new fields in that case too, and the tests look at the result straight
    // after.
    window.formatChanged(format);
}

// Tries the system's python3 first and then the one on the search path, and takes the first that
// can import PIL, since an interpreter without it is of no use here.
QString pythonWithPil()
{
    for (const QString &python : {QStringLiteral("/usr/bin/python3"),
                                  QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        // findExecutable() gives an empty string when it finds nothing.
        if (python.isEmpty() || !QFileInfo::exists(python))
            continue;
        QProcess process;
        process.start(python, {QStringLiteral("-c"), QStringLiteral("import PIL.Image")});
        // waitForFinished() is also false when the process could not start or is still running
        // after 30 seconds, so the exit code is asked only of a process that ended.
        if (process.waitForFinished(30000) && process.exitCode() == 0)
            return python;
    }
    testrequire::reportMissing(
        QStringLiteral("python3 with PIL is missing (Debian package python3-pil, in tools/packages.txt)"));
    // An empty path tells savingPictures() to leave out the comparison of pixels.
    return QString();
}

// The picture file's pixels as PIL reads them, "r,g,b" each.
QStringList pilPixels(const QString &python, const QString &path)
{
    QProcess process;
    // Converting to RGB brings palette pictures and true-colour ones to the same form, so one
    // comparison serves PNG, BMP and XPM. The path travels as an argument of its own and needs no
    // quoting inside the script.
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                                          "w, h = im.size\nprint(w, h, ' '.join('%d,%d,%d' % im.getpixel((x, y)) "
                                          "for y in range(h) for x in range(w)))\n"),
                           path});
    // The error text comes back as a single entry. imagePixels() gives at least two, so the
    // comparison fails instead of passing by chance.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QString::fromLocal8Bit(process.readAllStandardError())};
    // trimmed() takes off the newline that print adds, which would otherwise stick to the last
    // pixel. A picture of 8 x 4 gives 34 entries: width, height and 32 pixels.
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

// Builds the list in the same layout as the script in pilPixels(): width, height, then the pixels
// row by row. The two must change together.
QStringList imagePixels(const QImage &image)
{
    QStringList pixels{QString::number(image.width()), QString::number(image.height())};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            pixels << QStringLiteral("%1,%2,%3").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
        }
    return pixels;
}

} // namespace

class FrameBufferWindowTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that it can be built and destroyed around each test, not once for the
    // whole class.
    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    // Qt Test calls this before every row of a data-driven test as well, so each row starts with
    // fresh settings and an empty call log.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    // A row spoils one field and leaves the others valid, so its message can have one cause only.
    // In the last row the frame needs 64 * 4 * 2 = 512 bytes from 0x20000F00, but the block ends
    // after 256.
    void messages_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("message");
        QTest::newRow("no address") << "" << "8" << "4" << "No address specified";
        QTest::newRow("invalid address") << "buffer" << "8" << "4" << "Invalid address expression";
        QTest::newRow("no width") << "0x20000000" << "" << "4" << "No width specified";
        QTest::newRow("width 0") << "0x20000000" << "0" << "4" << "Invalid width";
        QTest::newRow("width -5") << "0x20000000" << "-5" << "4" << "Invalid width";
        QTest::newRow("width abc") << "0x20000000" << "abc" << "4" << "Invalid width";
        // One above the limit of 640 that messages() sets; the height row does the same with 481
        // against 480.
        QTest::newRow("width above the maximum") << "0x20000000" << "641" << "4" << "Maximum width exceeded";
        QTest::newRow("no height") << "0x20000000" << "8" << "" << "No height specified";
        QTest::newRow("height 0") << "0x20000000" << "8" << "0" << "Invalid height";
        QTest::newRow("height above the maximum") << "0x20000000" << "8" << "481" << "Maximum height exceeded";
        // The target delivers fewer bytes than the frame needs.
        QTest::newRow("range ends inside the frame") << "0x20000F00" << "64" << "4" << "Can't read memory";
    }
    void messages()
    {
        QFETCH(QString, address);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, message);
        // Replaces the fixture's limit of 100000, and has to happen before setFields() evaluates
        // the frame.
        editortest::setSetting("Environment/Frame Buffer Window/Maximum Width", QStringLiteral("640"));
        editortest::setSetting("Environment/Frame Buffer Window/Maximum Height", QStringLiteral("480"));
        auto window = shownWindow();
        QVERIFY(window);
        setFields(*window, address, width, height);
        QCOMPARE(window->view()->message(), message);
        // A message stands in place of the picture, so no pixmap may be left beside it.
        QVERIFY(window->view()->pixmap().isNull());
    }

    void noTargetConnection()
    {
        auto window = shownWindow();
        QVERIFY(window);
        // The connection is dropped after the window is up, with fields that are valid, so nothing
        // but the missing connection can bring the message.
        f->host.targetConnected = false;
        setFields(*window, QStringLiteral("0x20000000"), QStringLiteral("8"), QStringLiteral("4"));
        QCOMPARE(window->view()->message(), QStringLiteral("No target connection"));
        // The refresh takes another way in than the fields and must end in the same message.
        window->updateDisplay();
        QCOMPARE(window->view()->message(), QStringLiteral("No target connection"));
    }

    void patternIsShown()
    {
        auto window = shownWindow();
        QVERIFY(window);
        QCOMPARE(window->formatBox()->count(), 19);
        // Index 9 is used again by the two tests on states; a new entry placed before it in the
        // list would shift its meaning.
        QCOMPARE(window->formatBox()->itemText(9), QStringLiteral("BGR565"));
        QVERIFY(window->memorySpaceBar()->isHidden());
        // Forgets the calls made while the window was opening, so the dump looked for below comes
        // from setFields().
        f->debugger.calls.clear();
        // Above 32 bits: read at the low 32 bits.
        setFields(*window, QStringLiteral("0x120000000"), QStringLiteral("8"), QStringLiteral("4"));
        QCOMPARE(window->frameAddress(), quint64(0x20000000));
        // 64 is the frame's size in bytes, 8 * 4 pixels of two bytes.
        QVERIFY(f->debugger.calls.contains(QStringLiteral("dump  0x20000000 64 1")));
        QVERIFY(window->view()->message().isEmpty());
        const QImage shown = window->view()->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(8, 4));
        // One pixel from each pair of columns, each in another row, so a wrong row length or
        // swapped colour fields would show. Full 5 and 6 bit fields must widen to 255, not to 248
        // or 252.
        QCOMPARE(shown.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(3, 1), qRgb(0, 255, 0));
        QCOMPARE(shown.pixel(5, 3), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(7, 2), qRgb(255, 255, 255));
    }

    void frameTooLarge()
    {
        auto window = shownWindow();
        QVERIFY(window);
        f->debugger.calls.clear();
        // Both sides equal the fixture's maximum and pass their own checks, so it is the size of
        // the whole frame that is refused. 100000 * 100000 is 10,000,000,000 pixels, more than 32
        // bits can count.
        setFields(*window, QStringLiteral("0x20000000"), QStringLiteral("100000"), QStringLiteral("100000"), 0);
        QCOMPARE(window->view()->message(), QStringLiteral("Frame too large"));
        // The refusal has to come before any read; a dump call here would mean that the huge frame
        // was asked of the target.
        for (const QString &call : f->debugger.calls)
            QVERIFY2(!call.startsWith(QLatin1String("dump")), qPrintable(call));
        // Nor may the decoder have been set up for the refused size.
        QCOMPARE(window->decoder().rawSize(), quint64(0));
    }

    void tips()
    {
        auto window = shownWindow();
        QVERIFY(window);
        setFields(*window, QStringLiteral("0x20000000"), QStringLiteral("8"), QStringLiteral("4"));
        // Enlarged pixels give the tip a cell with some area around the point.
        window->zoomIn();
        window->zoomIn();
        // Lets the event loop run so that the view has settled at its new scale before points are
        // mapped.
        QTest::qWait(10);
        QRect cell;
        const QPoint inside = window->view()->mapToGlobal(QPoint(3, 3));
        const QString tip = window->toolTipAt(inside, &cell);
        // Asking the view which pixel lies under the point keeps the test free of the exact scale
        // and offset.
        const QPoint pixel = window->view()->pixelAt(inside);
        // Has to hold before the pixel is used, since its x / 2 indexes the four colours below.
        // For pixel (3, 1) the address would be 0x20000000 + 16 + 6 = 20000016 and the colour
        // green.
        QVERIFY(QRect(0, 0, 8, 4).contains(pixel));
        // Rows of 16 bytes, two per pixel; the pattern's colour of the column.
        const QString address = QStringLiteral("%1").arg(0x20000000 + 16 * pixel.y() + 2 * pixel.x(), 8, 16,
                                                         QLatin1Char('0'));
        const char *const colours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffffff"};
        QVERIFY2(tip.contains(QStringLiteral("<b>Address:</b>")), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("&nbsp;") + address + QStringLiteral("</font>")), qPrintable(tip));
        QVERIFY2(tip.contains(QLatin1String(colours[pixel.x() / 2])), qPrintable(tip));
        QVERIFY(!cell.isEmpty());
        // The setting must take effect on the open window, at the next tip.
        editortest::setSetting("Environment/Frame Buffer Window/Display Tooltips", QStringLiteral("No"));
        QVERIFY(window->toolTipAt(inside).isEmpty());
    }

    void savingPictures()
    {
        auto window = shownWindow();
        QVERIFY(window);
        setFields(*window, QStringLiteral("0x20000000"), QStringLiteral("8"), QStringLiteral("4"));
        QTemporaryDir directory;
        // The name the user types, the file type picked, and the file that must then exist.
        struct Case
        {
            const char *typed;
            const char *filter;
            const char *written;
        };
        // The suffix of the picked type is added unless the name already ends in it, and case
        // counts: "upper.PNG" gets a second suffix while "kept.png" stays as typed.
        const Case cases[] = {
            {"picture", "PNG Image (*.png)", "picture.png"},
            {"upper.PNG", "PNG Image (*.png)", "upper.PNG.png"},
            {"kept.png", "PNG Image (*.png)", "kept.png"},
            {"bitmap.bmp", "BMP Image (*.bmp)", "bitmap.bmp"},
            {"pixmap", "XPM Image (*.xpm)", "pixmap.xpm"},
        };
        const QString python = pythonWithPil();
        for (const Case &entry : cases) {
            // Answers in place of the file dialog. It refers to this round's entry, which is sound
            // because saveAs() asks during the call and the next round installs a new answer.
            FrameBufferWindow::setSaveQuestion([&](QWidget *, const QString &, const QString &filters, QString *chosen) {
                // A type the window does not offer ends as a cancelled dialog, so the missing file
                // fails the check below.
                if (!filters.contains(QLatin1String(entry.filter)))
                    return QString();
                *chosen = QLatin1String(entry.filter);
                return directory.filePath(QLatin1String(entry.typed));
            });
            window->saveAs();
            const QString written = directory.filePath(QLatin1String(entry.written));
            QVERIFY2(QFileInfo::exists(written), entry.written);
            // All three formats keep every pixel, so the files must match the shown picture
            // exactly.
            if (!python.isEmpty())
                QCOMPARE(pilPixels(python, written), imagePixels(window->view()->pixmap().toImage()));
        }
        if (python.isEmpty())
            return;
        // A directory at the name: the failure box, and nothing written.
        const QString blocked = directory.filePath(QStringLiteral("blocked.png"));
        // A name taken by a directory cannot be opened as a file, whatever rights the user running
        // the test has.
        QVERIFY(QDir().mkdir(blocked));
        FrameBufferWindow::setSaveQuestion([&](QWidget *, const QString &, const QString &, QString *chosen) {
            *chosen = QStringLiteral("PNG Image (*.png)");
            return blocked;
        });
        // Counted with the directory already made, so the later comparison also notices a file
        // written beside it under another name.
        const int files = int(QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
        // Queued before the save, because the failure box takes its answer while saveAs() is still
        // running.
        MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
        window->saveAs();
        // Exactly one title, so the successful saves before it put up no box.
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Save As Failed"});
        QCOMPARE(int(QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()), files);
        QVERIFY(QFileInfo(blocked).isDir());
    }

    void statesForTwoProjects()
    {
        auto window = shownWindow();
        QVERIFY(window);
        // Names the project the following settings belong to; switched() files them under it when
        // the window leaves for another.
        window->start(nullptr, QStringLiteral("A"));
        setFields(*window, QStringLiteral("0x20000000"), QStringLiteral("8"), QStringLiteral("4"));
        window->zoomIn();
        window->action(QStringLiteral("Show Grid"))->setChecked(true);
        window->setRefreshPeriod(2000);
        // A new project keeps the window's settings.
        window->switched(nullptr, QStringLiteral("B"));
        QCOMPARE(window->addressField()->text(), QStringLiteral("0x20000000"));
        QVERIFY(window->view()->showGrid());
        // Every setting is given a value that differs from project A's, so whatever fails to
        // return later is seen.
        setFields(*window, QStringLiteral("0x20000010"), QStringLiteral("4"), QStringLiteral("2"), 9);
        window->zoomReset();
        window->action(QStringLiteral("Show Grid"))->setChecked(false);
        window->setRefreshPeriod(0);
        // Back to the first project: everything returns.
        window->switched(nullptr, QStringLiteral("A"));
        QCOMPARE(window->addressField()->text(), QStringLiteral("0x20000000"));
        QCOMPARE(window->imageWidth(), 8);
        QCOMPARE(window->imageHeight(), 4);
        // The window's own format and the box are checked separately, since restoring one does not
        // prove the other.
        QCOMPARE(window->formatIndex(), 2);
        QCOMPARE(window->formatBox()->currentIndex(), 2);
        // One zoomIn() from 1.0. QCOMPARE allows doubles a small rounding difference.
        QCOMPARE(window->view()->scale(), 1.2);
        QVERIFY(window->view()->showGrid());
        QVERIFY(window->action(QStringLiteral("Show Grid"))->isChecked());
        QCOMPARE(window->refreshPeriod(), 2000);
        // Project B had stopped the refresh with period 0, so bringing back the number is not
        // enough: the timer must run again.
        QVERIFY(window->refreshTimer()->isActive());
    }

    void sessionWithTwoStates()
    {
        QDomDocument document;
        // State B leaves out the scale, grid and refresh attributes, so reading must cope with an
        // element that has only some of them.
        QVERIFY(document.setContent(QStringLiteral(
            "<FrameBuffer1Window>"
            "<FrameBufferWindow name=\"A\" addressText=\"0x20000000\" width=\"8\" height=\"4\" format=\"2\" "
            "scaleFactor=\"1.4\" showGrid=\"1\" keepAspectRatio=\"1\" refreshPeriod=\"500\"/>"
            "<FrameBufferWindow name=\"B\" addressText=\"&amp;screen\" width=\"320\" height=\"240\" format=\"9\"/>"
            "</FrameBuffer1Window>")));
        QDomElement element = document.documentElement();
        auto window = shownWindow();
        QVERIFY(window);
        window->restoreSessionState(document, element, QString());
        // Both states are kept, although the window can show one; the fields below come from A,
        // the first element.
        QCOMPARE(window->states().states().size(), size_t(2));
        QCOMPARE(window->addressField()->text(), QStringLiteral("0x20000000"));
        QCOMPARE(window->widthField()->text(), QStringLiteral("8"));
        QCOMPARE(window->formatBox()->currentIndex(), 2);
        QCOMPARE(window->view()->scale(), 1.4);
        QVERIFY(window->view()->showGrid());
        QVERIFY(window->view()->keepAspectRatio());
        QCOMPARE(window->refreshPeriod(), 500);
        // Written back: two elements, the scale in its short form.
        QDomDocument again;
        // A new document, so what is found in it was written by the save and not left from the
        // text read above.
        QDomElement saved = again.createElement(QStringLiteral("FrameBuffer1Window"));
        again.appendChild(saved);
        window->saveSessionState(again, saved, QString());
        QCOMPARE(saved.childNodes().size(), 2);
        QCOMPARE(saved.firstChildElement().attribute(QStringLiteral("scaleFactor")), QStringLiteral("1.4"));
        // State B was never shown and must still be saved. The parser has turned the &amp; of the
        // session text into a plain ampersand, which is what the attribute returns.
        QCOMPARE(saved.lastChildElement().attribute(QStringLiteral("addressText")), QStringLiteral("&screen"));
        // Drops the stored states of both projects, not just the one on show.
        window->resetSessionState();
        QVERIFY(window->states().isEmpty());
    }
};

QTEST_MAIN(FrameBufferWindowTest)
#include "tst_framebufferwindow.moc"
