// The Call Stack window over a scripted debugger: the optional columns and
// the header by the five column settings, rebuilding on a setting change,
// frame sizes and stack used in both orders, in bytes and in words, the
// function and file cells, the frame switch on a double click, the context
// menu only on a row, the text for the main window's frame selector, the
// source file mapped through the host, and the composed marks.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/symbolic/frame.h"
#include "debugwindows/callswindow.h"
#include "debugwindows/overlaypixmap.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"
#include "tests/symbolic/testdebugger.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

namespace {

// The tests fill this by position, in the order of the fields. The last field is left out there
// and keeps its default, so a frame counts as described unless a test says otherwise.
struct ScriptedFrame
{
    QString function;
    QString file;
    int line = 0;
    quint64 callAddress = 0;
    quint64 stackPointer = 0;
    // Parameters delivered as "name=value" plain values; a parameter named
    // "!" raises ParserException.
    QList<QPair<QString, int>> parameters;
    // The debugger describes the frame (else it leaves the presets).
    bool described = true;
};

// Answers the window's questions from the script. A Frame carries no data here, it only serves as
// an identity whose position selects the scripted entry.
class FrameDebugger : public TestDebugger
{
public:
    FrameDebugger() : TestDebugger(nullptr) {}
    QList<ScriptedFrame> script;
    // With 1 a stack amount is the same number in words and in bytes, so a test about words has to
    // set its own size.
    int word = 1;

    // Keeps script and frames the same length and in the same order, which the index look-ups rely
    // on. The former Frame objects are destroyed, so a pointer kept from before must not be used
    // again.
    void setFrames(const QList<ScriptedFrame> &frames)
    {
        script = frames;
        // The parameter hides the inherited list of the same name, hence the explicit this.
        this->frames.clear();
        for (int i = 0; i < frames.size(); ++i)
            this->frames.push_back(std::make_unique<Frame>());
    }
    // Compares by address. The result is -1 for a frame that is not in the present list, and the
    // callers have to test for it before they index the script.
    int indexOf(Frame *frame) const
    {
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].get() == frame)
                return int(i);
        return -1;
    }
    bool frameLocation(Frame *frame, QString &, Path &file, QString &function, int &line, quint64 &callAddress,
                       quint64 &stackPointer) override
    {
        const int index = indexOf(frame);
        // Returning false leaves every output as the caller preset it, which is how the window
        // comes to show its own text for an unknown function.
        if (index < 0 || !script[index].described)
            return false;
        const ScriptedFrame &scripted = script[index];
        function = scripted.function;
        file = Path(scripted.file);
        line = scripted.line;
        callAddress = scripted.callAddress;
        stackPointer = scripted.stackPointer;
        return true;
    }
    void arguments(Frame *frame, VariableListBuilder *builder) override
    {
        const int index = indexOf(frame);
        if (index < 0)
            return;
        // Parameters are delivered one at a time, so those ahead of a "!" have already reached the
        // builder when the exception leaves. Those after it are not delivered.
        for (const auto &[name, value] : script[index].parameters) {
            if (name == QLatin1String("!"))
                throw ParserException(QStringLiteral("bad parameter"));
            builder->addValue(name, name, DebugValue(qint64(value), 4), QStringLiteral("int"), QString());
        }
    }
    int wordSize() override { return word; }
};

// A host whose source look-up maps every file into /src and records the
// questions.
class SourceHost : public TestDebugWindowHost
{
public:
    QStringList lookUps;
    Path findSourceFile(const Path &path, bool ask) override
    {
        // Records the path and the flag, as in "/work/app/src/main.c 1". The answer keeps the file
        // name alone and gives "/src/main.c", so a test can tell a mapped path from the debugger's
        // own.
        lookUps << QStringLiteral("%1 %2").arg(path.toString()).arg(ask ? 1 : 0);
        return Path(QStringLiteral("/src/") + path.fileName());
    }
};

// Changes a Yes/No setting and announces it, so a window that is already open reacts as it would
// to the user. The check for an unknown key returns from this helper only: the test is marked as
// failed but runs on.
void setSetting(const QString &key, bool on)
{
    EnvironmentPropertyValue *value = environmentSettings->setting(key);
    QVERIFY2(value, qPrintable(key));
    value->setPropertyValue(on ? QStringLiteral("Yes") : QStringLiteral("No"));
    Q_EMIT environmentSettings->settingChanged(key, value->propertyValue(), QString());
}

// The order is that of the optional columns from left to right. The "on" lists in the data below
// are matched to it by position.
const QStringList columnKeys{
    "Environment/Call Stack/Show Call Address",  "Environment/Call Stack/Show Call Location",
    "Environment/Call Stack/Show Stack Pointer", "Environment/Call Stack/Show Stack Usage",
    "Environment/Call Stack/Show Cumulative Stack Usage",
};

// Declare it before the window in a test, so that the window is gone when the host is unregistered
// and the debugger destroyed.
struct Rig
{
    editortest::TemporarySettings settings;
    SourceHost host;
    FrameDebugger debugger;

    Rig()
    {
        // 3 is the stopped state and 2 the running one, as the rows of the setting change test
        // name them.
        host.state = 3;
        host.currentDebugger = &debugger;
        setDebugWindowHost(&host);
        // All optional columns start switched off, so a test turns on just what it looks at and
        // does not depend on the defaults.
        for (const QString &key : columnKeys)
            setSetting(key, false);
        // The expected texts below need these three: rows with the innermost frame first, and
        // parameters written as "x=1" with both name and value.
        setSetting(QStringLiteral("Environment/Call Stack/Most Recent At Top"), true);
        setSetting(QStringLiteral("Environment/Call Stack/Show Parameter Names"), true);
        setSetting(QStringLiteral("Environment/Call Stack/Show Parameter Values"), true);
        // Fixes how parameter values are written, so that 5 reads "a=5" and in no other base.
        environmentSettings->setting(QStringLiteral("Environment/Debugger/Default Variable Display Mode"))
            ->setPropertyValue(QStringLiteral("Decimal"));
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the host still
    // exists.
    ~Rig() { setDebugWindowHost(nullptr); }
};

QStringList headerTitles(const CallsWindow &window)
{
    QStringList titles;
    // Reads the header item and not the visible header, so the titles can be compared while the
    // header is hidden.
    for (int i = 0; i < window.list()->columnCount(); ++i)
        titles << window.list()->headerItem()->text(i);
    return titles;
}

// The rows' texts of one column, top to bottom.
QStringList columnTexts(const CallsWindow &window, int column)
{
    QStringList texts;
    for (int i = 0; i < window.list()->topLevelItemCount(); ++i)
        texts << window.list()->topLevelItem(i)->text(column);
    return texts;
}

QList<ScriptedFrame> threeFrames()
{
    // Innermost first. The stack pointers rise towards the caller by 0x40 and 0xC0, that is 64 and
    // 192 bytes, from which the stack figures below are worked out. The middle frame has no file.
    return {{"inner", "/work/app/src/main.c", 12, 0x8000100, 0x1000, {{"x", 1}, {"y", 2}}},
            {"middle", "", 0, 0x8000200, 0x1040, {}},
            {"outer", "lib/start.c", 3, 0x8000300, 0x1100, {{"argc", 0}}}};
}

} // namespace

class TestCallStack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Columns in the order Call Address, File, Stack Pointer, Frame Size,
    // Stack Used after "Function"; the stack pointer alone leaves the header
    // hidden.
    void columnsFollowTheSettings_data()
    {
        QTest::addColumn<QList<bool>>("on");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("header");
        QTest::newRow("none") << QList<bool>{0, 0, 0, 0, 0} << QStringList{"Function"} << false;
        QTest::newRow("stack pointer alone") << QList<bool>{0, 0, 1, 0, 0}
                                             << QStringList{"Function", "Stack Pointer"} << false;
        QTest::newRow("call address") << QList<bool>{1, 0, 0, 0, 0} << QStringList{"Function", "Call Address"}
                                      << true;
        QTest::newRow("location") << QList<bool>{0, 1, 0, 0, 0} << QStringList{"Function", "File"} << true;
        QTest::newRow("frame size") << QList<bool>{0, 0, 0, 1, 0} << QStringList{"Function", "Frame Size"} << true;
        QTest::newRow("stack used") << QList<bool>{0, 0, 0, 0, 1} << QStringList{"Function", "Stack Used"} << true;
        QTest::newRow("all") << QList<bool>{1, 1, 1, 1, 1}
                             << QStringList{"Function", "Call Address", "File", "Stack Pointer", "Frame Size",
                                            "Stack Used"}
                             << true;
    }
    void columnsFollowTheSettings()
    {
        QFETCH(QList<bool>, on);
        QFETCH(QStringList, titles);
        QFETCH(bool, header);
        Rig rig;
        // Set before the window exists, so this part checks what the constructor reads. The loop
        // at the end checks the reaction to changes while the window is open.
        for (int i = 0; i < columnKeys.size(); ++i)
            setSetting(columnKeys[i], on[i]);
        CallsWindow window(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr);
        QCOMPARE(headerTitles(window), titles);
        QCOMPARE(!window.list()->header()->isHidden(), header);
        QCOMPARE(window.list()->emptyMessage(), QStringLiteral("No calls"));
        // Switched off again at run time: back to the function alone.
        for (const QString &key : columnKeys)
            setSetting(key, false);
        QCOMPARE(headerTitles(window), QStringList{"Function"});
        // The header goes away again together with the last optional column.
        QVERIFY(window.list()->header()->isHidden());
    }

    void settingChangeRebuildsRowsOnlyWhileStopped_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("functions");
        QTest::newRow("stopped: rows rebuilt") << 3 << QStringList{"callee()", "caller()"};
        QTest::newRow("running: only columns") << 2 << QStringList{"old()"};
    }
    void settingChangeRebuildsRowsOnlyWhileStopped()
    {
        QFETCH(int, state);
        QFETCH(QStringList, functions);
        Rig rig;
        rig.debugger.setFrames({{"old", "", 0, 0, 0, {}}});
        CallsWindow window(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr);
        window.updateDisplay();
        // Replaces the frames without telling the window, so its row still says "old()". Only a
        // rebuild can bring up the two new names.
        rig.debugger.setFrames({{"callee", "", 0, 0, 0, {}}, {"caller", "", 0, 0, 0, {}}});
        // The state must change before the setting does, because the window decides at the change
        // whether to read the frames again.
        rig.host.state = state;
        setSetting(QStringLiteral("Environment/Call Stack/Show Call Address"), true);
        // The new column appears in both states. Just the rows depend on whether the program is
        // stopped.
        QCOMPARE(headerTitles(window), (QStringList{"Function", "Call Address"}));
        QCOMPARE(columnTexts(window, 0), functions);
    }

    // SP 0x1000, 0x1040, 0x1100 for frames 0 to 2: the same numbers in both
    // orders, rows listed as the order says.
    void stackUseInBothOrders_data()
    {
        QTest::addColumn<bool>("mostRecentAtTop");
        QTest::addColumn<bool>("inBytes");
        QTest::addColumn<QStringList>("frameSizes");
        QTest::addColumn<QStringList>("stackUsed");
        // A frame reaches up to the stack pointer of its caller: 0x1040 - 0x1000 = 64 and 0x1100 -
        // 0x1040 = 192. Stack used is measured from the outermost frame: 0x1100 - 0x1000 = 256.
        // The outermost frame has no caller to measure against and shows 0 in both columns.
        QTest::newRow("innermost first, bytes") << true << true << QStringList{"64 bytes ", "192 bytes ", "0 bytes "}
                                                << QStringList{"256 bytes ", "192 bytes ", "0 bytes "};
        // The same figures read from the bottom up. Taking the neighbour on the wrong side would
        // change them.
        QTest::newRow("outermost first, bytes") << false << true
                                                << QStringList{"0 bytes ", "192 bytes ", "64 bytes "}
                                                << QStringList{"0 bytes ", "192 bytes ", "256 bytes "};
        // Divided by the word size of 4: 64, 192 and 256 bytes become 16, 48 and 64 words.
        QTest::newRow("innermost first, words") << true << false
                                                << QStringList{"16 words ", "48 words ", "0 words "}
                                                << QStringList{"64 words ", "48 words ", "0 words "};
        QTest::newRow("outermost first, words") << false << false
                                                << QStringList{"0 words ", "48 words ", "16 words "}
                                                << QStringList{"0 words ", "48 words ", "64 words "};
    }
    void stackUseInBothOrders()
    {
        QFETCH(bool, mostRecentAtTop);
        QFETCH(bool, inBytes);
        QFETCH(QStringList, frameSizes);
        QFETCH(QStringList, stackUsed);
        Rig rig;
        rig.debugger.word = 4;
        rig.debugger.setFrames(threeFrames());
        setSetting(QStringLiteral("Environment/Call Stack/Most Recent At Top"), mostRecentAtTop);
        setSetting(QStringLiteral("Environment/Call Stack/Show Stack Usage In Bytes"), inBytes);
        setSetting(QStringLiteral("Environment/Call Stack/Show Cumulative Stack Usage In Bytes"), inBytes);
        setSetting(QStringLiteral("Environment/Call Stack/Show Stack Usage"), true);
        setSetting(QStringLiteral("Environment/Call Stack/Show Cumulative Stack Usage"), true);
        CallsWindow window(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr);
        window.updateDisplay();
        // The position of a column depends on which others are switched on, so it is looked up and
        // not written as a number.
        QCOMPARE(columnTexts(window, window.columnNumber(CallsWindow::FrameSize)), frameSizes);
        QCOMPARE(columnTexts(window, window.columnNumber(CallsWindow::StackUsed)), stackUsed);
        // The alignment may carry other flags as well, so the right-hand bit is masked out first.
        QCOMPARE(window.list()->columnAlignment(window.columnNumber(CallsWindow::FrameSize)) & Qt::AlignRight,
                 int(Qt::AlignRight));
    }

    // Stack pointers above 32 bits count by their low 32 bits; a wrap
    // reads as the unsigned difference.
    void stackUseTakesTheLow32Bits()
    {
        // The low halves are 0x0FF0 and 0x1000, which differ by 0x10. With the upper halves
        // included the difference would be over four thousand million.
        const QList<StackUse> uses = stackUse({0x1'0000'0FF0, 0x2'0000'1000}, true);
        QCOMPARE(uses[0].frameSize, 0x10);
        QCOMPARE(uses[0].stackUsed, 0x10);
        QCOMPARE(uses[1].frameSize, 0);
        // -1 taken as an unsigned 32-bit number is 4,294,967,295.
        QCOMPARE(stackAmountText(-1, true, 4), QStringLiteral("4,294,967,295 bytes "));
        // 4096 bytes with a word size of 4 are 1,024 words.
        QCOMPARE(stackAmountText(4096, false, 4), QStringLiteral("1,024 words "));
        // A word size of 0 must not be divided by. The amount is shown as it is, still called
        // words.
        QCOMPARE(stackAmountText(12, false, 0), QStringLiteral("12 words "));
        QVERIFY(stackUse({}, false).isEmpty());
    }

    void cellsOfTheFrames()
    {
        Rig rig;
        QList<ScriptedFrame> frames = threeFrames();
        frames[1].function.clear();           // named with an empty text
        frames[2].described = false;          // not described at all
        // The second parameter raises the exception, so a is delivered, and b shows whether
        // anything after the failure still gets through.
        frames.append({"broken", "", 0, 0x8000400, 0x1200, {{"a", 5}, {"!", 0}, {"b", 6}}});
        rig.debugger.setFrames(frames);
        setSetting(QStringLiteral("Environment/Call Stack/Show Call Location"), true);
        setSetting(QStringLiteral("Environment/Call Stack/Show Call Address"), true);
        CallsWindow window(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr);
        window.updateDisplay();
        // An empty name gives an empty cell without parentheses, while a frame that is not
        // described gets the preset text and still lists its parameters. The row that failed half
        // way keeps a=5 and closes the bracket.
        QCOMPARE(columnTexts(window, 0),
                 (QStringList{"inner(x=1, y=2)", "", "(Unknown function)(argc=0)", "broken(a=5)"}));
        const int file = window.columnNumber(CallsWindow::File);
        // The file is shown by name and line without its folders. The third row is empty although
        // the script has a file for it, because the debugger did not describe that frame.
        QCOMPARE(columnTexts(window, file), (QStringList{"main.c : 12", "", "", ""}));
        QCOMPARE(columnTexts(window, window.columnNumber(CallsWindow::CallAddress)).first(),
                 QStringLiteral("0x08000100"));
        // The files the rows keep are the host's mapping, asked with "ask".
        QCOMPARE(rig.host.lookUps, QStringList{"/work/app/src/main.c 1"});
        // The cell shows the name alone, but the row keeps the host's full path for opening the
        // source later.
        QCOMPARE(dynamic_cast<CallStackItem *>(window.list()->topLevelItem(0))->file().toString(),
                 QStringLiteral("/src/main.c"));

        // Here the frame with the empty name is written with its call address, as an empty entry
        // could not be told apart in a selector. The argument true puts the innermost frame first.
        QCOMPARE(window.callStackText(true),
                 (QStringList{"inner(x=1, y=2)", "Unknown function at 0x08000200", "(Unknown function)(argc=0)",
                              "broken(a=5)"}));
        // With false the list is turned round, so the outermost frame comes first.
        QCOMPARE(window.callStackText(false).first(), QStringLiteral("broken(a=5)"));
        // Without a debugger the texts are empty.
        rig.host.currentDebugger = nullptr;
        QVERIFY(window.callStackText(true).isEmpty());
        // The row is still there but its text is empty, so the cell depends on the debugger when
        // it is read and is not a stored string.
        QCOMPARE(window.list()->topLevelItem(0)->text(0), QString());
    }

    void doubleClickSwitchesTheFrame()
    {
        Rig rig;
        rig.debugger.setFrames(threeFrames());
        CallsWindow window(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr);
        // The row needs a real position on screen for the mouse events, so the window gets a size
        // and is shown before its rows are measured.
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.updateDisplay();
        QTreeWidgetItem *row = window.list()->topLevelItem(1);
        const QPoint at = window.list()->visualItemRect(row).center();
        // An item view accepts a double click only on the row that was pressed before it, so a
        // single click at the same point goes first.
        QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(window.list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(rig.host.calls.contains(QStringLiteral("setCurrentFrame 1")));

        // Marking moves the current row as well as the mark, and it leaves the row clicked earlier
        // without one.
        window.markCurrentFrame(2);
        QCOMPARE(dynamic_cast<CallStackItem *>(window.list()->currentItem())->frameIndex(), 2);
        QVERIFY(dynamic_cast<CallStackItem *>(window.list()->topLevelItem(2))->currentFrameMark());
        QVERIFY(!dynamic_cast<CallStackItem *>(window.list()->topLevelItem(1))->currentFrameMark());
        window.clearFrames();
        QCOMPARE(window.list()->topLevelItemCount(), 0);
    }

    void contextMenuOnlyOnARow()
    {
        Rig rig;
        rig.debugger.setFrames(threeFrames());
        CallsWindow window(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.updateDisplay();
        // Opens the menu at a point and returns the object names of its entries. The timer is
        // started first because an open menu can hold up the code after the signal. It runs inside
        // the menu's own event loop, reads the entries and closes the menu.
        const auto menuAt = [&](const QPoint &point) {
            // This text stays if no menu is open when the timer fires, so "no menu" differs from a
            // menu without entries.
            QStringList entries{QStringLiteral("(no menu)")};
            QTimer::singleShot(50, &window, [&] {
                if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                    entries.clear();
                    for (QAction *action : menu->actions())
                        entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
                    menu->close();
                }
            });
            // The signal is sent directly in place of a right click. The point is in the
            // coordinates of the viewport, like the row rectangle used below.
            Q_EMIT window.list()->customContextMenuRequested(point);
            // Waits longer than the 50 ms of the timer. The timer writes to entries, a local of
            // this lambda, and so must have fired before it returns.
            QTest::qWait(120);
            return entries;
        };
        const QPoint onRow = window.list()->visualItemRect(window.list()->topLevelItem(0)).center();
        QCOMPARE(menuAt(onRow),
                 (QStringList{"CallWindowGoToSourceAction", "CallWindowSwitchToFrameAction", "-"}));
        // Five pixels above the lower edge there is no row, since three rows do not fill a window
        // 300 pixels high.
        QCOMPARE(menuAt(QPoint(10, window.list()->viewport()->height() - 5)), QStringList{"(no menu)"});
    }

    void goToSourceOnlyWithAFile()
    {
        Rig rig;
        rig.debugger.setFrames(threeFrames());
        CallsWindow window(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr);
        window.updateDisplay();
        // The middle frame has no file, so the action must do nothing, not open an empty path.
        window.list()->setCurrentItem(window.list()->topLevelItem(1));
        window.goToSourceAction()->trigger();
        QVERIFY(rig.host.calls.filter(QStringLiteral("locateTextEditor")).isEmpty());
        window.list()->setCurrentItem(window.list()->topLevelItem(0));
        window.goToSourceAction()->trigger();
        // The path is the one mapped by the host and not the debugger's /work/app/src/main.c, and
        // the 12 is the line of the frame.
        QCOMPARE(rig.host.calls.filter(QStringLiteral("locateTextEditor")),
                 QStringList{"locateTextEditor /src/main.c 0 12"});
        // The same site is returned for both names, but with a leading asterisk for Debug alone.
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("*DockBottomRight"));
        QCOMPARE(window.dockSite(QStringLiteral("Edit")), QStringLiteral("DockBottomRight"));
    }

    // A 4x4 top (red, its left column transparent when it has alpha) over
    // an 8x6 bottom (blue, one half-transparent pixel).
    void overlayPlacesTheTopImage_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QPoint>("topLeft");
        // Without a flag both directions are centred: (8 - 4) / 2 = 2 and (6 - 4) / 2 = 1. A flag
        // changes its own direction only, so "left" keeps y at 1 and "top" keeps x at 2.
        QTest::newRow("centred") << 0 << QPoint(2, 1);
        QTest::newRow("left") << int(OverlayLeft) << QPoint(0, 1);
        QTest::newRow("right") << int(OverlayRight) << QPoint(4, 1);
        QTest::newRow("top") << int(OverlayTop) << QPoint(2, 0);
        QTest::newRow("bottom") << int(OverlayBottom) << QPoint(2, 2);
        // The flags combine, and each pushes the image to its edge: 8 - 4 = 4 and 6 - 4 = 2.
        QTest::newRow("right bottom") << int(OverlayRight | OverlayBottom) << QPoint(4, 2);
    }
    void overlayPlacesTheTopImage()
    {
        QFETCH(int, flags);
        QFETCH(QPoint, topLeft);
        QImage top(4, 4, QImage::Format_ARGB32);
        top.fill(QColor(255, 0, 0));
        // Makes the left column transparent, which gives the top image an alpha channel for the
        // overlay to respect.
        for (int y = 0; y < 4; ++y)
            top.setPixel(0, y, qRgba(0, 0, 0, 0));
        QImage bottom(8, 6, QImage::Format_ARGB32);
        bottom.fill(QColor(0, 0, 255));
        // The top covers this corner only when placed at (4, 2), as 4 + 3 = 7 and 2 + 3 = 5. In
        // the other placements the pixel stays uncovered and its alpha must drop from 128 to 0.
        bottom.setPixel(7, 5, qRgba(0, 0, 255, 128));
        const QImage result = overlayPixmap(QPixmap::fromImage(top), QPixmap::fromImage(bottom), flags).toImage();
        QCOMPARE(result.size(), QSize(8, 6));
        // The top's opaque pixels; its transparent column shows the bottom.
        QCOMPARE(result.pixel(topLeft + QPoint(1, 0)), qRgb(255, 0, 0));
        QCOMPARE(result.pixel(topLeft + QPoint(3, 3)), qRgb(255, 0, 0));
        QCOMPARE(result.pixel(topLeft), qRgb(0, 0, 255));
        // A bottom pixel that is not opaque becomes transparent.
        if (topLeft.x() + 3 < 7 || topLeft.y() + 3 < 5)
            QCOMPARE(qAlpha(result.pixel(7, 5)), 0);
    }

    void overlayWithoutAlphaCopiesEveryPixel()
    {
        // This format has no alpha channel, so nothing of the top is left out, not even its first
        // column.
        QImage top(2, 2, QImage::Format_RGB32);
        top.fill(QColor(0, 200, 0));
        QImage bottom(2, 4, QImage::Format_RGB32);
        bottom.fill(QColor(0, 0, 0));
        const QImage result =
            overlayPixmap(QPixmap::fromImage(top), QPixmap::fromImage(bottom), OverlayTop).toImage();
        QCOMPARE(result.size(), QSize(2, 4));
        QCOMPARE(result.pixel(0, 0), qRgb(0, 200, 0));
        QCOMPARE(result.pixel(1, 1), qRgb(0, 200, 0));
        // The top image is two rows high, so row 3 still shows the black bottom.
        QCOMPARE(result.pixel(1, 3), qRgb(0, 0, 0));
        // A wider top makes the result wider; the area outside the bottom is
        // transparent.
        QImage wide(6, 1, QImage::Format_ARGB32);
        wide.fill(Qt::transparent);
        const QImage widened = overlayPixmap(QPixmap::fromImage(wide), QPixmap::fromImage(bottom), 0).toImage();
        // Each side takes the larger of the two: max(6, 2) = 6 wide and max(1, 4) = 4 high.
        QCOMPARE(widened.size(), QSize(6, 4));
        QCOMPARE(qAlpha(widened.pixel(5, 3)), 0);
        // The narrower bottom stays at the left edge and is not centred: it fills columns 0 and 1,
        // and column 2 is already outside it.
        QCOMPARE(qAlpha(widened.pixel(2, 3)), 0);
        QCOMPARE(widened.pixel(1, 3), qRgb(0, 0, 0));
    }
};

TESSARY_GUI_TEST_MAIN(TestCallStack)
#include "tst_callstack.moc"
