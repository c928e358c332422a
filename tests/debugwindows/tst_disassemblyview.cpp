// The live disassembly view and the Disassembly window over a listing
// debugger: the text kept when it did not change, growth past either end
// under real keys, the context menu's entries, the fold marks of a listing,
// the locate box and its hint, and a real ARM program listed by the
// ELF/DWARF debugger checked against objdump and gdb.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/disassemblywindow.h"
#include "debugwindows/model/disassemblytext.h"
#include "editor/commands/codeeditscrollbar.h"
#include "editor/commands/codeeditview.h"
#include "editor/parsers/codeeditline.h"
#include "framework/guibuilder/actions.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "tests/codeeditinspector.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/editor/editorsettings.h"
#include "tests/product/editormarks.h"
#include "tests/guitest.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"
#include "tests/symbolic/testdebugger.h"
#include "tests/testrequire.h"
#include "debugwindows/callswindow.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// Functions of the listing: their start addresses, each 0x40 bytes long.
const QMap<quint64, QString> functionStarts{{0x100, "alpha"}, {0x180, "beta"}, {0x3C0, "gamma"}};

// A breakpoint placed at the address its expression names.
class AddressedBreakpoint : public TestBreakpoint
{
public:
    AddressedBreakpoint(const QString &expression, quint64 address) : TestBreakpoint(expression), address(address) {}
    // Overriding the start address ties the breakpoint to one instruction, so a breakpoint set as
    // "0x180" has the address 0x180 to be found by.
    quint64 startAddress() const override { return address; }
    quint64 address;
};

// "nop" instructions of two bytes from 0 to 0x1000, labels at the
// functions' starts; names evaluate to their addresses, numbers to
// themselves, "explode" fails outside the expression language.
class ListingDebugger : public TestDebugger
{
public:
    ListingDebugger() : TestDebugger(&owner)
    {
        // Two bytes repeated 0x800 times fill 0x0 to 0xFFF. An address such as 0x8000 is therefore
        // outside the memory, which showCodeOnlyWhereThereIsAnInstruction() uses as its unreadable
        // place.
        memory = QByteArray("\x01\x00", 2).repeated(0x800);
        labels = functionStarts;
    }
    StudioWindowDebuggerHelperFunctions owner;
    // The tests fill in the modes and the current one before building a menu; the list of next
    // instructions works the other way and records what the view asked for.
    QStringList modes;
    QString mode;
    QList<quint64> nextInstructions;

    QStringList disassemblyModes() override { return modes; }
    QString disassemblyMode() override { return mode; }
    // Each function covers a half-open range of 0x40 bytes: 0x180 to 0x1BF belong to "beta", 0x1C0
    // to none. Outside the ranges name and start are left untouched, so a caller has to initialise
    // them.
    void functionAt(quint64 address, QString &name, quint64 &start) override
    {
        for (auto it = functionStarts.cbegin(); it != functionStarts.cend(); ++it)
            if (address >= it.key() && address < it.key() + 0x40) {
                name = it.value();
                start = it.key();
            }
    }
    // Tries the failing word first, then the function names, then numbers. The two exceptions are
    // different on purpose of the locate box: a ParserException there passes silently, while the
    // HException ends as the main window's error.
    bool evaluate(DebugContext *, const QString &text, DebugValue &value) override
    {
        if (text == QLatin1String("explode"))
            throw HException(QStringLiteral("target link lost"));
        for (auto it = functionStarts.cbegin(); it != functionStarts.cend(); ++it)
            if (it.value() == text) {
                value = DebugValue(quint64(it.key()), 4);
                return true;
            }
        bool ok = false;
        // Base 0 lets the prefix choose the base: "0x4E0" is read as hexadecimal, "64" as decimal.
        const quint64 number = text.toULongLong(&ok, 0);
        if (!ok)
            throw ParserException(QStringLiteral("Unknown symbol ") + text);
        value = DebugValue(number, 4);
        return true;
    }
    bool setNextInstruction(quint64 address) override
    {
        nextInstructions << address;
        return true;
    }
    // Holds the options of the latest request, so that a test can look at them after the view has
    // set its breakpoint.
    BreakpointOptions lastOptions;
    DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *, const QString &expression,
                                                const BreakpointOptions &options) override
    {
        lastOptions = options;
        // Base 16 accepts the "0x" prefix, so "0x180" gives 0x180. A text that is not a
        // hexadecimal number gives 0 without an error; the expressions here have to be plain
        // addresses.
        breakpoints.push_back(std::make_unique<AddressedBreakpoint>(expression, expression.toULongLong(nullptr, 16)));
        return breakpoints.back().get();
    }
};

// Changes a Yes/No setting and emits the change signal itself, so that objects already listening
// take up the new value. A missing key fails the test through QVERIFY2, but that returns only from
// this helper: the calling test function runs on.
void setSetting(const QString &key, bool on)
{
    EnvironmentPropertyValue *value = environmentSettings->setting(key);
    QVERIFY2(value, qPrintable(key));
    value->setPropertyValue(on ? QStringLiteral("Yes") : QStringLiteral("No"));
    Q_EMIT environmentSettings->settingChanged(key, value->propertyValue(), QString());
}

// The surroundings of a view: settings, a host and the listing debugger. Tests declare it before
// their views and windows, because locals are destroyed in reverse order and the host must still
// be registered while those go away.
struct Rig
{
    editortest::TemporarySettings settings;
    TestDebugWindowHost host;
    ListingDebugger debugger;

    Rig()
    {
        // State 3 is the stopped state of the context menu rows and 2 the running one. Starting
        // out stopped makes run to cursor and set next statement available.
        host.state = 3;
        host.currentDebugger = &debugger;
        setDebugWindowHost(&host);
        // Labels give the heading lines such as "<alpha>" that several tests search for, and folds
        // hang on those headings. Both are set here so that the results do not depend on the
        // settings' defaults.
        setSetting(QStringLiteral("Environment/Debugger/Disassembly Show Labels"), true);
        setSetting(QStringLiteral("Environment/Debugger/Disassembly Show Folds"), true);
    }
    // The destructor's body runs before the members are destroyed, so the registered pointer is
    // cleared while the host still exists.
    ~Rig() { setDebugWindowHost(nullptr); }
};

// The fixed size keeps the number of visible rows well below the length of a listing, which the
// paging test needs. The result has to be checked by the caller, since a window that is not
// exposed has no dependable geometry.
bool showAndWait(QWidget &widget)
{
    widget.resize(500, 300);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// A line number outside the buffer gives an empty string instead of following a null pointer, so a
// failed search shows up as a failed comparison and not as a crash.
QString lineText(DisassemblyCodeEdit &view, int line)
{
    return inspect(view).buffer().lineAt(line) ? inspect(view).buffer().lineAt(line)->text : QString();
}

// Compares whole line texts, so a label has to be given with its angle brackets. The result is the
// first match as a line counted from 0, or -1 when the listing does not hold the text.
int lineOf(DisassemblyCodeEdit &view, const QString &text)
{
    for (int i = 0; i < inspect(view).buffer().lineCount(); ++i)
        if (lineText(view, i) == text)
            return i;
    return -1;
}

// Sends the key to the widget that really has the focus, because asking the view for focus may
// hand it to a widget inside. The view itself is the fallback when nothing is focused.
void press(DisassemblyCodeEdit &view, Qt::Key key)
{
    view.setFocus();
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &view;
    QTest::keyClick(target, key);
}

// The entries of the menu: commands by their names, others by their texts,
// "-" for separators.
QStringList entriesOf(const QMenu &menu)
{
    QStringList entries;
    for (QAction *action : menu.actions()) {
        if (action->isSeparator())
            entries << QStringLiteral("-");
        else
            entries << (action->objectName().isEmpty() ? action->text() : action->objectName());
    }
    return entries;
}

// Whether a right click at the point of the view opens a menu (closed again).
bool opensMenu(DisassemblyCodeEdit &view, const QPoint &point)
{
    bool opened = false;
    // The timer has to be started before the event is sent: a menu that runs its own event loop
    // would keep sendEvent() from returning until something closes it, and this callback is what
    // does.
    QTimer::singleShot(50, &view, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            opened = true;
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, view.mapToGlobal(point));
    QApplication::sendEvent(&view, &event);
    // The wait is longer than the timer's 50 ms. When no menu opens, the callback runs during this
    // wait, while the local variable it writes through a reference still exists.
    QTest::qWait(120);
    return opened;
}

// Fold marks of one line: '-' none, 'S' start, 'B' inside, 'E' end.
QString marksOf(const QList<DisassemblyFoldLine> &lines)
{
    QString marks;
    for (const DisassemblyFoldLine &line : lines) {
        // The two fold bits are read together: one alone is the start or the end, and the full
        // mask is a line inside. Testing the bits one by one would take an inside line for a
        // start.
        switch (line.flags & DisassemblyFoldLine::foldMask) {
        case DisassemblyFoldLine::foldStart: marks += QLatin1Char('S'); break;
        case DisassemblyFoldLine::foldMask: marks += QLatin1Char('B'); break;
        case DisassemblyFoldLine::foldEnd: marks += QLatin1Char('E'); break;
        default: marks += QLatin1Char('-');
        }
    }
    return marks;
}


// The fixture's ELF/DWARF debugger with Thumb-2 instruction lengths (a
// half-word whose top five bits are 0b11101, 0b11110 or 0b11111 starts a
// 32-bit instruction) and frames named by the debugger's own symbols.
class ThumbDebugger : public debuggerfixture::FixtureDebugger
{
public:
    using FixtureDebugger::FixtureDebugger;

    // Only the length matters to the tests, as it decides where the next address of the listing
    // lies; the text is a placeholder. Fewer than two readable bytes give an empty text and leave
    // the length as it was.
    QString disassembleInstruction(quint64 address, int &length, bool &hasTarget, quint64 &) override
    {
        quint32 available = 0;
        const unsigned char *bytes = disassemblyMemoryAt(address, available);
        hasTarget = false;
        if (!bytes || available < 2)
            return QString();
        // The half-word is little-endian, so its top five bits are in the second byte. For 0xF000
        // that byte is 0xF0, shifted to 0x1E: four bytes. For 0xB580 it is 0xB5, shifted to 0x16:
        // two bytes.
        const unsigned top = bytes[1] >> 3;
        length = top == 0x1D || top == 0x1E || top == 0x1F ? 4 : 2;
        return length == 4 ? QStringLiteral("wide") : QStringLiteral("narrow");
    }
    // The base class fills in everything first; only then is the function name replaced by the one
    // functionAt() finds for the frame's pc. The function's start is needed for the call but not
    // used further.
    bool frameLocation(Frame *frame, QString &loadFile, Path &file, QString &function, int &line, quint64 &pc,
                       quint64 &stack) override
    {
        if (!FixtureDebugger::frameLocation(frame, loadFile, file, function, line, pc, stack))
            return false;
        quint64 start = 0;
        functionAt(pc, function, start);
        return true;
    }
};

// The debugger takes the addresses of the members above it, so it is declared last: members are
// constructed in the order of their declaration and destroyed in reverse. Moving it up would hand
// it objects that do not exist yet.
struct ThumbRig
{
    ThumbRig() : host(&macros), target(&host), debugger(&owner, &settings, &files, &target) { debugger.useEvaluator(); }
    // Loads the symbols first, then copies the same file's program bytes into the target's memory,
    // so that the debugger's symbols and the bytes it disassembles agree. Without an image it
    // returns early and leaves the memory unfilled, which the caller notices only in its later
    // comparisons.
    void load(const QString &path)
    {
        debugger.loadSymbols(Path(path), 0, 0);
        ElfDwarfFile *image = debugger.imageOfPath(path);
        if (!image)
            return;
        target.data.addProgram(*image->elfFile());
        // Erased flash (zeros here) around the code, so that the listing's
        // window reads whole.
        quint64 codeEnd = 0;
        // Type 1 is a loadable segment in ELF, and the address limit leaves out segments in RAM.
        // The highest end wins: a segment at 0x8000 with 0x120 bytes in memory gives 0x8120.
        for (const auto &segment : image->elfFile()->programs())
            if (segment->p_type == 1 && segment->p_vaddr < 0x20000000)
                codeEnd = std::max<quint64>(codeEnd, segment->p_vaddr + segment->p_memsz);
        // The two blocks of 0x1000 bytes touch the code on both sides: the first ends at 0x7FFF,
        // just below the address 0x8000 the program is built with, the second begins where the
        // last code segment ends.
        target.data.addBytes(0x7000, QByteArray(0x1000, '\0'));
        target.data.addBytes(codeEnd, QByteArray(0x1000, '\0'));
    }
    MacroTable macros;
    RecordingHost host;
    debuggerfixture::FixtureTarget target;
    debuggerfixture::FixtureSettings settings;
    ElfDwarfFiles files;
    StudioWindowDebuggerHelperFunctions owner;
    ThumbDebugger debugger;
};

// objdump's instruction addresses of the program and its function starts.
bool objdumpListing(const QString &program, QList<quint64> &addresses, QMap<QString, quint64> &functions)
{
    // Fails only when the tool does. Output in which nothing matches still returns true with empty
    // results, so the caller has to check that the functions it needs were found.
    const ToolResult result = runTool(QStringLiteral("arm-none-eabi-objdump"), {QStringLiteral("-d"), program});
    if (!result.ok)
        return false;
    // Matches lines such as "    8000:", a tab and "b580". Only the first four hexadecimal digits
    // are required, so a 32-bit instruction counts once, by the address of its first half-word.
    static const QRegularExpression instruction(QStringLiteral("^\\s+([0-9a-f]+):\\t[0-9a-f]{4}"));
    static const QRegularExpression symbol(QStringLiteral("^([0-9a-f]+) <(\\w+)>:"));
    for (const QString &line : QString::fromUtf8(result.out).split(QLatin1Char('\n'))) {
        // Function headings begin in the first column and instruction lines with a blank, so no
        // line can match both patterns. The heading's address is read as hexadecimal although it
        // has no prefix.
        if (const QRegularExpressionMatch m = symbol.match(line); m.hasMatch())
            functions.insert(m.captured(2), m.captured(1).toULongLong(nullptr, 16));
        else if (const QRegularExpressionMatch m = instruction.match(line); m.hasMatch())
            addresses << m.captured(1).toULongLong(nullptr, 16);
    }
    return true;
}

} // namespace

// Most tests show an address and then read the view back. Two ways of counting meet here: buffer
// lines, the caret and lineAddress() start at 0, while executionLine() and the debugger's
// disassemblyLineOfAddress() start at 1, hence the many "line - 1". A line without an instruction
// has the address -1. A listing reaches 0x100 bytes to either side of its address: 0x400 gives
// 0x300 to 0x4FE.
class TestDisassemblyView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesAreClassifiedByFourBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("instruction");
        QTest::newRow("four spaces") << "    nop" << true;
        QTest::newRow("four tabs") << "\t\t\t\tnop" << true;
        QTest::newRow("three spaces") << "   nop" << false;
        // The marks an editor draws for a tab and a space count as blanks too: one of each and two
        // plain spaces make the four.
        QTest::newRow("visible tab and space marks") << QString::fromUtf8("\u00BB\u00B7  nop") << true;
        QTest::newRow("no-break space") << QString::fromUtf8("\u00A0   nop") << true;
        // Not every Unicode space counts: the em space in front breaks the run, although three
        // blanks follow it.
        QTest::newRow("em space counts not") << QString::fromUtf8("\u2003   nop") << false;
        QTest::newRow("label") << "<main>" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only, too short") << "   " << false;
    }
    void linesAreClassifiedByFourBlanks()
    {
        QFETCH(QString, text);
        QFETCH(bool, instruction);
        QCOMPARE(isInstructionLine(text), instruction);
    }

    // H a heading line, I an instruction line.
    void foldsFollowTheHeadings_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("marks");
        // A fold gets its end mark from the heading that follows it. With no heading after the
        // last run, its final line stays an inside line: "HII" gives "SBB", while "HIIH" gives
        // "SBE-".
        QTest::newRow("last run keeps its body marks") << "HII" << "SBB";
        QTest::newRow("run closed by a heading") << "HIIH" << "SBE-";
        QTest::newRow("consecutive headings: the last starts") << "HHII" << "-SBB";
        QTest::newRow("leading instructions are not folded") << "IIHI" << "--SB";
        // A body of one instruction goes straight from start to end when a heading follows, so the
        // first "HI" becomes "SE". The second pair is the last run and keeps "SB".
        QTest::newRow("two folds") << "HIHI" << "SESB";
        QTest::newRow("fold, headings, fold") << "HIIHHI" << "SBE-SB";
        QTest::newRow("headings only") << "HH" << "--";
        QTest::newRow("instructions only") << "II" << "--";
        QTest::newRow("empty") << "" << "";
    }
    void foldsFollowTheHeadings()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, marks);
        QList<DisassemblyFoldLine> lines;
        for (const QChar kind : pattern) {
            DisassemblyFoldLine line;
            // Only the kind of line is filled in; the flags and depths keep their initial values
            // until the marking function sets them.
            line.instruction = kind == QLatin1Char('I');
            lines << line;
        }
        markDisassemblyFolds(lines);
        QCOMPARE(marksOf(lines), marks);
        // The folds do not nest in any of these patterns, so an end line is expected to close
        // exactly one.
        for (const DisassemblyFoldLine &line : lines)
            if (line.flags & DisassemblyFoldLine::foldEnd)
                QCOMPARE(line.foldDepth, 1);
    }

    void hintsNameTheFunctionOrTheAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint64>("start");
        QTest::addColumn<quint64>("address");
        QTest::addColumn<QString>("hint");
        QTest::newRow("at the start") << "main" << quint64(0x100) << quint64(0x100) << "main";
        QTest::newRow("further in") << "main" << quint64(0x100) << quint64(0x11c) << "main + 0x1c";
        QTest::newRow("no function") << "" << quint64(0) << quint64(0x8000ABC0) << "0x8000abc0";
        QTest::newRow("no function at 0") << "" << quint64(0) << quint64(0) << "0x0";
        // The difference is 0x100000010; cut to 32 bits it leaves 0x10. A change to full 64-bit
        // offsets would show here and in no other row.
        QTest::newRow("offset taken on 32 bits") << "far" << quint64(0x100000000) << quint64(0x200000010)
                                                 << "far + 0x10";
    }
    void hintsNameTheFunctionOrTheAddress()
    {
        QFETCH(QString, name);
        QFETCH(quint64, start);
        QFETCH(quint64, address);
        QFETCH(QString, hint);
        QCOMPARE(disassemblyLocationHint(name, start, address), hint);
    }

    // The same text shown again keeps the buffer, its folds and a collapsed
    // one, and still moves the caret to the address's line.
    void sameTextKeepsTheBuffer()
    {
        Rig rig;
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(0x180, true);
        const int alpha = lineOf(view, QStringLiteral("<alpha>"));
        // The listing for 0x180 begins at 0x80, so instructions stand above the heading at 0x100.
        // A result of 0 or -1 would mean that the window or the labels are not as expected.
        QVERIFY(alpha > 0);
        QCOMPARE(inspect(view).buffer().lineAt(alpha)->flags & CodeEditLine::FoldMarkMask,
                 quint32(CodeEditLine::FoldStart));
        // Collapsing a fold by hand leaves a trace that a rebuilt buffer would lose. Together with
        // the address of the first line object it tells a kept buffer from a new one with equal
        // text.
        inspect(view).folding().setCollapsed(alpha, 0, true);
        const CodeEditLine *first = inspect(view).buffer().lineAt(0);
        const int count = inspect(view).buffer().lineCount();
        // Moves the caret away first; otherwise the check of its line after the second call would
        // hold even if that call did nothing.
        view.setCaretPosition(CodeEditBufferPosition(0, 0));

        view.showAddress(0x180, true);
        QCOMPARE(inspect(view).buffer().lineAt(0), first);
        QCOMPARE(inspect(view).buffer().lineCount(), count);
        QVERIFY(inspect(view).buffer().collapsed[0] == std::vector<int>{alpha});
        const int line = rig.debugger.disassemblyLineOfAddress(0x180);
        QCOMPARE(inspect(view).caret().position().line, line - 1);
        QCOMPARE(inspect(view).caret().position().column, 0);
        QCOMPARE(view.executionLine(), line);
        QCOMPARE(view.lineAddress(line - 1), qint64(0x180));
    }

    // The view shows 0x300 to 0x4FE at first. Up on the first line adds the 0x100 bytes before it,
    // so the listing then begins at 0x200.
    void upOnTheFirstLineGrowsUpwards()
    {
        Rig rig;
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(0x400, false);
        QCOMPARE(view.lineAddress(0), qint64(0x300));
        view.setCaretPosition(CodeEditBufferPosition(0, 0));
        view.setTopLine(0);
        const int before = inspect(view).buffer().lineCount();
        press(view, Qt::Key_Up);
        QCOMPARE(view.lineAddress(0), qint64(0x200));
        QVERIFY(inspect(view).buffer().lineCount() > before);
        // The growth keeps the caret on its instruction, now further down;
        // the key then moves it one line up, onto the instruction before.
        QVERIFY(inspect(view).caret().position().line > 0);
        // No function starts between 0x200 and 0x300, so no heading separates the two instructions
        // and the line below the caret is directly the one at 0x300.
        QCOMPARE(view.lineAddress(inspect(view).caret().position().line + 1), qint64(0x300));
        QCOMPARE(view.lineAddress(inspect(view).caret().position().line), qint64(0x2FE));
    }

    // The scroll bar's arrow pressed at the top grows the window and leaves
    // the caret on the same instruction.
    void scrollBarAtTheTopGrowsUpwards()
    {
        Rig rig;
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(0x400, false);
        view.setCaretPosition(CodeEditBufferPosition(0, 0));
        view.setTopLine(0);
        // Emits the arrow's signal directly, without a mouse. Unlike the Up key this moves no
        // caret, so the caret is expected on 0x300 itself and not on 0x2FE.
        Q_EMIT view.view(0)->verticalScrollBar()->moveUp();
        QCOMPARE(view.lineAddress(0), qint64(0x200));
        QVERIFY(inspect(view).caret().position().line > 0);
        QCOMPARE(view.lineAddress(inspect(view).caret().position().line), qint64(0x300));
    }

    void downOnTheLastPageGrowsDownwards()
    {
        Rig rig;
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(0x400, false);
        const int count = inspect(view).buffer().lineCount();
        QCOMPARE(view.lineAddress(count - 1), qint64(0x4FE));
        const int rows = view.view(0)->visibleRows();
        // The positions below are computed from the number of rows, so the listing has to be
        // longer than one page, and the page long enough to hold the caret and its neighbours.
        QVERIFY(rows > 2 && rows < count);
        view.setTopLine(count - rows - 1);
        view.setCaretPosition(CodeEditBufferPosition(count - rows, 0));
        // The top line is set a second time because moving the caret may scroll the view. The
        // first visible line is then count - rows - 1, and the caret stands one line below it.
        view.setTopLine(count - rows - 1);
        // The caret is not on the last line, so the growth that follows comes from the last page
        // being reached and not from the caret running out of lines.
        QVERIFY(inspect(view).caret().position().line < count - 1);
        press(view, Qt::Key_Down);
        QVERIFY(inspect(view).buffer().lineCount() > count);
        QCOMPARE(view.lineAddress(inspect(view).buffer().lineCount() - 1), qint64(0x5FE));
    }

    // Going back 0x100 from 0x40 would pass below zero, so the listing begins at 0. Up then has
    // nothing to add: address, line count and caret must all stay as they were.
    void aWindowAtZeroStaysAtZero()
    {
        Rig rig;
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(0x40, false);
        QCOMPARE(view.lineAddress(0), qint64(0));
        view.setCaretPosition(CodeEditBufferPosition(0, 0));
        view.setTopLine(0);
        const int count = inspect(view).buffer().lineCount();
        press(view, Qt::Key_Up);
        QCOMPARE(view.lineAddress(0), qint64(0));
        QCOMPARE(inspect(view).buffer().lineCount(), count);
        QCOMPARE(inspect(view).caret().position().line, 0);
    }

    void contextMenuEntries_data()
    {
        QTest::addColumn<bool>("folds");
        QTest::addColumn<QStringList>("modes");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("entries");
        const QString toggle = QStringLiteral("BreakpointToggle");
        QTest::newRow("stopped, folds, no modes")
            << true << QStringList() << 3
            << QStringList{"-", toggle, "Debug.RunToCursor", "Debug.SetNextStatement", "Refresh", "Folding"};
        QTest::newRow("folds off: no Folding") << false << QStringList() << 3
                                               << QStringList{"-", toggle, "Debug.RunToCursor",
                                                              "Debug.SetNextStatement", "Refresh"};
        // While the target runs, both commands that need a stopped one are gone, the next
        // statement as well as run to cursor. The breakpoint entry stays.
        QTest::newRow("running: no run to cursor")
            << true << QStringList() << 2 << QStringList{"-", toggle, "Refresh", "Folding"};
        // The mode submenu appears only when the debugger offers modes, and stands before
        // "Refresh". The row uses the running state with folds off, which keeps the rest of the
        // menu short.
        QTest::newRow("modes") << false << QStringList{"ARM", "Thumb"} << 2
                               << QStringList{"-", toggle, "Disassembl&y Mode", "Refresh"};
    }
    void contextMenuEntries()
    {
        QFETCH(bool, folds);
        QFETCH(QStringList, modes);
        QFETCH(int, state);
        QFETCH(QStringList, entries);
        Rig rig;
        QObject owner;
        Actions actions(&owner);
        // The rig has switched the folds on, so the row's value has to be set after the rig and
        // before the view is built.
        setSetting(QStringLiteral("Environment/Debugger/Disassembly Show Folds"), folds);
        rig.host.state = state;
        rig.debugger.modes = modes;
        rig.debugger.mode = QStringLiteral("Thumb");
        DisassemblyCodeEdit view;
        // With the setting off, the gutter takes no width at all, matching the missing "Folding"
        // entry.
        QCOMPARE(inspect(view).fields().foldGutterWidth > 0, folds);
        QMenu menu;
        view.fillContextMenu(&menu);
        QCOMPARE(entriesOf(menu), entries);
        for (QAction *action : menu.actions()) {
            // Looks only into the mode submenu, where the current mode alone must be checked. Rows
            // without modes have no such entry and pass through the loop without a comparison.
            if (!action->menu() || action->text() != QLatin1String("Disassembl&y Mode"))
                continue;
            QStringList checked;
            for (QAction *entry : action->menu()->actions())
                checked << entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString());
            QCOMPARE(checked, (QStringList{"ARM", "Thumb *"}));
        }
    }

    void rightClicksOpenMenusOnlyInTheText()
    {
        Rig rig;
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(0x180, false);
        const int margin = inspect(view).metrics().marginWidth();
        // Makes sure that half the margin is a point really inside it; with a margin of 0 the
        // first click would land in the text.
        QVERIFY(margin > 4);
        QVERIFY(!opensMenu(view, QPoint(margin / 2, 20)));
        QVERIFY(opensMenu(view, QPoint(margin + 40, 20)));
        // Without a debugger nothing opens either.
        rig.host.currentDebugger = nullptr;
        QVERIFY(!opensMenu(view, QPoint(margin + 40, 20)));
    }

    // The editor's breakpoint commands go to the Breakpoints window by the
    // caret line's address.
    void breakpointsByAddress()
    {
        Rig rig;
        BreakpointWindow breakpoints(QStringLiteral("Breakpoints"), QIcon(), "BreakpointWindow", nullptr);
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(0x184, false);
        // The line is read once and used throughout, since toggling a breakpoint leaves the caret
        // where it is.
        const int line = inspect(view).caret().position().line;
        QCOMPARE(view.lineAddress(line), qint64(0x184));
        QCOMPARE(view.breakpointStateAt(line), 0);
        view.toggleBreakpoint();
        QCOMPARE(view.breakpointStateAt(line), int(BreakpointEnabled));
        // Starts with the opposite of the expected value, so the check below proves that
        // breakpointKind() wrote the flag.
        bool disabled = true;
        QCOMPARE(view.breakpointKind(line, nullptr, disabled), int(BreakpointEnabled));
        QVERIFY(!disabled);
        // The next line holds the instruction at 0x186: a breakpoint must mark its own address and
        // not spread to the neighbour.
        QCOMPARE(view.breakpointStateAt(line + 1), 0);
        view.toggleBreakpoint();
        QCOMPARE(view.breakpointStateAt(line), 0);
        // A heading line has no address: nothing is set.
        view.setCaretPosition(CodeEditBufferPosition(lineOf(view, QStringLiteral("<beta>")), 0));
        view.toggleBreakpoint();
        QCOMPARE(view.breakpointStateAt(inspect(view).caret().position().line), 0);
    }

    // A stop that lists the same text again draws the breakpoints as they
    // are now: one placed meanwhile at the shown line (no main window here
    // tells the view of it) shows its disc after the stop, one removed
    // meanwhile no longer does.
    void aStopRedrawsTheBreakpointMarks_data()
    {
        QTest::addColumn<bool>("placedBefore");
        QTest::newRow("placed while the view showed none") << false;
        QTest::newRow("removed while the view showed it") << true;
    }

    void aStopRedrawsTheBreakpointMarks()
    {
        QFETCH(bool, placedBefore);
        Rig rig;
        // The discs looked for below are drawn in the icon gutter, so it has to be on before the
        // view is created.
        setSetting(QStringLiteral("Text Editor/Icon Gutter"), true);
        BreakpointWindow breakpoints(QStringLiteral("Breakpoints"), QIcon(), "BreakpointWindow", nullptr);
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        const auto state = [&](bool placed) { return placed ? BreakpointEnabled : BreakpointDeleted; };
        if (placedBefore)
            breakpoints.setBreakpoint(SymbolicDebuggerAddress(0x182), BreakpointEnabled);
        view.showAddress(0x184, true);
        // The breakpoint is at 0x182 and the stop at 0x184, the following instruction. The disc is
        // thus looked for one line above the execution line, and the two marks cannot be confused.
        const int line = rig.debugger.disassemblyLineOfAddress(0x182);
        QCOMPARE(view.executionLine(), line + 1);
        QCOMPARE(editormarks::showsBreakpointMark(&view, line), placedBefore);
        // Reverses the breakpoint's state behind the view's back: a row that began without one
        // gets it now, the other loses it.
        breakpoints.setBreakpoint(SymbolicDebuggerAddress(0x182), state(!placedBefore));
        view.showAddress(0x184, true);
        // The same line number as before shows that the listing did not shift, so a changed disc
        // comes from redrawing and not from a different row.
        QCOMPARE(rig.debugger.disassemblyLineOfAddress(0x182), line);
        QCOMPARE(editormarks::showsBreakpointMark(&view, line), !placedBefore);
    }

    // Go To Disassembly's view: an address with an instruction is shown,
    // the execution point kept (its arrow on its row while the rows shown
    // hold it) and the breakpoint discs drawn; at one without (nothing the
    // debugger can read) the view keeps its text and place, and the
    // debugger its window.
    void showCodeOnlyWhereThereIsAnInstruction_data()
    {
        QTest::addColumn<quint64>("address");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("executionShown");
        // 0x18A lies within the listing around 0x180, so the execution row stays visible. The
        // listing around 0x3C4 begins well above 0x180, and the row is gone.
        QTest::newRow("instruction beside the execution point") << quint64(0x18A) << true << true;
        QTest::newRow("instruction far from it") << quint64(0x3C4) << true << false;
        QTest::newRow("nothing to read") << quint64(0x8000) << false << true;
    }

    void showCodeOnlyWhereThereIsAnInstruction()
    {
        QFETCH(quint64, address);
        QFETCH(bool, shown);
        QFETCH(bool, executionShown);
        Rig rig;
        setSetting(QStringLiteral("Text Editor/Icon Gutter"), true);
        BreakpointWindow breakpoints(QStringLiteral("Breakpoints"), QIcon(), "BreakpointWindow", nullptr);
        breakpoints.setBreakpoint(SymbolicDebuggerAddress(0x184), BreakpointEnabled);
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(0x180, true);
        // Keeps the text of the caret's line, to be compared when the address cannot be shown and
        // the view has to stay as it is.
        const QString before = lineText(view, inspect(view).caret().position().line);
        QCOMPARE(view.showCode(address), shown);
        const int caret = inspect(view).caret().position().line;
        QVERIFY(view.hasExecutionPoint());
        QCOMPARE(view.executionAddress(), quint64(0x180));
        // Gives -1 when the listing does not hold the address. The execution point itself is kept
        // in that case, as executionAddress() still answers 0x180; only its line is missing.
        const int executionRow = rig.debugger.disassemblyLineInRange(0x180);
        QCOMPARE(executionRow != -1, executionShown);
        QCOMPARE(view.executionLine(), executionRow);
        // (The arrow itself is drawn only in a debugging window: the
        // journeys look at it.)
        if (shown && executionShown)
            QVERIFY(editormarks::showsBreakpointMark(&view, rig.debugger.disassemblyLineInRange(0x184)));
        if (shown) {
            QCOMPARE(view.lineAddress(caret), qint64(address));
        } else {
            QCOMPARE(lineText(view, caret), before);
            QCOMPARE(view.lineAddress(caret), qint64(0x180));
            // A refresh lists the debugger's current window again. If the refused address had
            // moved that window, the caret's line would no longer be the one of 0x180 here.
            view.refresh();
            QCOMPARE(view.lineAddress(inspect(view).caret().position().line), qint64(0x180));
        }
    }

    // Both commands take the address of the caret's line. Run to cursor passes it on as the
    // expression "0x180" for a temporary hardware breakpoint that ignores no hits; set next
    // statement hands over the number.
    void runToCursorAndNextStatementGoByAddress()
    {
        Rig rig;
        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(0x180, false);
        QVERIFY(view.runToCursor());
        QCOMPARE(rig.debugger.breakpoints.back()->name, QStringLiteral("0x180"));
        QVERIFY(rig.debugger.lastOptions.useHardware);
        QVERIFY(rig.debugger.lastOptions.temporary);
        QCOMPARE(rig.debugger.lastOptions.ignoreCount, 0u);
        QVERIFY(view.setNextStatement());
        QCOMPARE(rig.debugger.nextInstructions, (QList<quint64>{0x180}));
        // A label line has no address.
        view.setCaretPosition(CodeEditBufferPosition(lineOf(view, QStringLiteral("<beta>")), 0));
        QVERIFY(!view.runToCursor());
        QVERIFY(!view.setNextStatement());
        QCOMPARE(view.breakpointStateAt(inspect(view).caret().position().line), 0);
    }

    // The ELF/DWARF debugger over a built ARM program: the view's margin
    // addresses of add and twice are objdump's instruction addresses, and
    // the call stack names the function gdb names for the stop address.
    void realProgramMatchesObjdumpAndGdb()
    {
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        REQUIRE_PROGRAM("arm-none-eabi-objdump", "binutils-arm-none-eabi");
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        QTemporaryDir dir;
        QString error;
        const QString program = debuggerfixture::buildProgram(dir.path(), QStringLiteral("gcc-dwarf4"), 0x8000,
                                                              0x20000000, error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        QList<quint64> expected;
        QMap<QString, quint64> functions;
        QVERIFY(objdumpListing(program, expected, functions));
        // Both functions are needed as the bounds of the compared range, and a missing name would
        // silently give address 0 from value().
        QVERIFY(functions.contains(QStringLiteral("add")) && functions.contains(QStringLiteral("main")));
        const quint64 first = functions.value(QStringLiteral("add"));
        const quint64 end = functions.value(QStringLiteral("main"));
        // Keeps the half-open range from the start of add to the start of main. This relies on the
        // program's layout, with twice between the two; startup code and main itself are left out.
        expected.removeIf([&](quint64 address) { return address < first || address >= end; });
        // Guards the comparison further down: two empty or nearly empty lists would agree without
        // proving anything.
        QVERIFY(expected.size() > 8);

        editortest::TemporarySettings settings;
        setSetting(QStringLiteral("Environment/Debugger/Disassembly Show Labels"), true);
        setSetting(QStringLiteral("Environment/Debugger/Disassembly Show Source"), true);
        ThumbRig rig;
        rig.load(program);
        // A place inside the function, not its start, so that finding the name takes a search
        // through the symbol's range. The offset must fall on an instruction, because the
        // execution line is later expected to have exactly this address.
        const quint64 stop = functions.value(QStringLiteral("twice")) + 6;
        rig.debugger.mainFrame.pc = stop;
        TestDebugWindowHost host;
        host.state = 3;
        host.currentDebugger = &rig.debugger;
        setDebugWindowHost(&host);
        // A failed QVERIFY returns from the function at once, so a plain call at the end could be
        // skipped. Declared after the host, the guard also runs before the host is destroyed.
        const auto restore = qScopeGuard([] { setDebugWindowHost(nullptr); });

        DisassemblyCodeEdit view;
        QVERIFY(showAndWait(view));
        view.showAddress(stop, true);
        QList<quint64> shown;
        bool sourceShown = false;
        // Sorts the listing into lines without an address, among which a source heading of f.c
        // must turn up, and instructions, of which those in the compared range are collected in
        // the order shown.
        for (int line = 0; line < view.numberOfLines(); ++line) {
            const qint64 address = view.lineAddress(line);
            if (address == -1)
                sourceShown = sourceShown || lineText(view, line).startsWith(QLatin1String("--- f.c -- "));
            else if (quint64(address) >= first && quint64(address) < end)
                shown << quint64(address);
        }
        QCOMPARE(shown, expected);
        QVERIFY(sourceShown);
        QCOMPARE(view.lineAddress(view.executionLine() - 1), qint64(stop));

        // The options make gdb run the one command and quit without reading its start-up files. It
        // answers in the form "twice + 6 in section .text", so the first word is the function's
        // name.
        const ToolResult gdb = runTool(QStringLiteral("gdb-multiarch"),
                                       {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"),
                                        QStringLiteral("info symbol 0x%1").arg(stop, 0, 16), program});
        QVERIFY(gdb.ok);
        const QString named = QString::fromUtf8(gdb.out).trimmed().section(QLatin1Char(' '), 0, 0);
        QCOMPARE(named, QStringLiteral("twice"));
        CallsWindow calls(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr);
        const QStringList frames = calls.callStackText(true);
        QVERIFY(!frames.isEmpty());
        // The frame's text goes on with an opening parenthesis after the name, and including it in
        // the comparison rules out a longer name that merely begins the same way.
        QVERIFY2(frames.first().startsWith(named + QLatin1Char('(')), qPrintable(frames.first()));
    }

    void locateShowsAFunctionAndHintsItsName()
    {
        Rig rig;
        DisassemblyWindow window(QStringLiteral("Disassembly"), QIcon(), "DisassemblyWindow", nullptr);
        QCOMPARE(window.hintText(), QStringLiteral("Location"));
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("*DockLeftTop"));
        QCOMPARE(window.dockSite(QStringLiteral("Edit")), QStringLiteral("DockLeftTop"));
        QVERIFY(showAndWait(window));
        // The blanks around the name are typed on purpose: evaluate() compares names exactly, so
        // they must be removed before the text reaches it.
        QTest::keyClicks(window.locateBox()->lineEdit(), QStringLiteral(" beta "));
        QTest::keyClick(window.locateBox()->lineEdit(), Qt::Key_Return);
        QVERIFY(window.locateBox()->lineEdit()->text().isEmpty());
        DisassemblyCodeEdit *view = window.codeEdit();
        QCOMPARE(view->lineAddress(inspect(view).caret().position().line), qint64(0x180));
        QCOMPARE(window.hintText(), QStringLiteral("beta"));

        // Further in, and on a label line: the next instruction below.
        view->setCaretPosition(CodeEditBufferPosition(inspect(view).caret().position().line + 14, 0));
        QCOMPARE(window.hintText(), QStringLiteral("beta + 0x1c"));
        view->setCaretPosition(CodeEditBufferPosition(lineOf(*view, QStringLiteral("<alpha>")), 0));
        QCOMPARE(window.hintText(), QStringLiteral("alpha"));

        // An address in no function: "0x" and lower case.
        QTest::keyClicks(window.locateBox()->lineEdit(), QStringLiteral("0x4E0"));
        QTest::keyClick(window.locateBox()->lineEdit(), Qt::Key_Return);
        QCOMPARE(window.hintText(), QStringLiteral("0x4e0"));

        // A text that does not parse shows nothing new; a failure of another
        // kind ends as the main window's error, the box emptied.
        for (const QString &text : {QStringLiteral("nosuchname"), QStringLiteral("explode")}) {
            QTest::keyClicks(window.locateBox()->lineEdit(), text);
            QTest::keyClick(window.locateBox()->lineEdit(), Qt::Key_Return);
            QVERIFY(window.locateBox()->lineEdit()->text().isEmpty());
            // The hint of the last successful search has to survive both failures, which shows
            // that the caret was not moved by either.
            QCOMPARE(window.hintText(), QStringLiteral("0x4e0"));
        }
        // One single entry for two failing texts: the unknown name must not have been reported,
        // and the other failure only once.
        QCOMPARE(rig.host.calls.filter(QStringLiteral("showError")),
                 QStringList{QStringLiteral("showError target link lost")});

        // After a reset no address is left to name, so the hint falls back to its first text and
        // the view has no execution line.
        window.reset();
        QCOMPARE(window.hintText(), QStringLiteral("Location"));
        QCOMPARE(view->executionLine(), -1);
    }
};

TESSARY_GUI_TEST_MAIN(TestDisassemblyView)
#include "tst_disassemblyview.moc"
