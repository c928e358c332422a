// The Locals, Globals and Autos windows over a scripted debugger: when the
// Locals window refreshes, the settings it follows, the Globals order, the
// Autos rows of the caret line of a real code editor ageing over stops, the
// copy and export commands, and real values of the test program delivered
// by the ELF/DWARF debugger compared with gdb's.

#include "tests/codeeditinspector.h"
#include "tests/freeport.h"
#include "tests/debugwindows/variableviewtest.h"

#include "debugwindows/autoswindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/variablewindowhooks.h"
#include "debugwindows/variablewindow.h"
#include "widgets/actions/studioaction.h"
#include "editor/core/codeedit.h"
#include "editor/parsers/codeeditcparser.h"
#include "settings/environment/environmentsettings.h"
#include "tests/dwarf/gdbanswers.h"
#include "tests/guitest.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"
#include "tests/testrequire.h"

#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace variableviewtest;

namespace {

// The scripted debugger with a globals listing, recording every expression
// it is asked to evaluate.
class WindowDebugger : public ScriptedDebugger
{
public:
    Script globalListing;
    QStringList requested;

    void globals(Frame *, VariableListBuilder *builder) override
    {
        if (globalListing)
            globalListing(builder);
    }
    bool evaluateInto(DebugContext *context, const QString &name, const QString &expression,
                      VariableListBuilder *builder) override
    {
        requested << expression;
        return ScriptedDebugger::evaluateInto(context, name, expression, builder);
    }
};

Script values(const QList<QPair<QString, qint64>> &rows)
{
    return [rows](VariableListBuilder *builder) {
        for (const auto &[name, value] : rows)
            builder->addValue(name, name, DebugValue(value, 4), QStringLiteral("int"), QStringLiteral("0x2000"));
    };
}

// Each row's name and value text, top level only.
QStringList namesAndValues(const QTreeWidget &view)
{
    QStringList rows;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        rows << view.topLevelItem(i)->text(0) + QLatin1Char('=') + view.topLevelItem(i)->text(1);
    return rows;
}

// The emulated Cortex-M board, halted, its debugger stub on the port; ended
// with the test.
class EmulatedBoard
{
public:
    ~EmulatedBoard()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool start(const QString &program, int port)
    {
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("qemu-system-arm"),
                      {QStringLiteral("-M"), QStringLiteral("mps2-an385"), QStringLiteral("-kernel"), program,
                       QStringLiteral("-S"), QStringLiteral("-gdb"), QStringLiteral("tcp:127.0.0.1:%1").arg(port),
                       QStringLiteral("-nographic"), QStringLiteral("-monitor"), QStringLiteral("none"),
                       QStringLiteral("-serial"), QStringLiteral("none")});
        return process.waitForStarted(10000);
    }
    QProcess process;
};

// The value of a register in gdb's "info registers" answer.
quint64 registerIn(const QString &answer, const QString &name)
{
    const QRegularExpression line(QStringLiteral("^%1\\s+0x([0-9a-f]+)").arg(name),
                                  QRegularExpression::MultilineOption);
    return line.match(answer).captured(1).toULongLong(nullptr, 16);
}

} // namespace

class TestVariableWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> f;
    WindowDebugger debugger;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<Fixture>();
        f->host.currentDebugger = &debugger;
        debugger.listing = nullptr;
        debugger.globalListing = nullptr;
        debugger.expressions.clear();
        debugger.requested.clear();
        editortest::setSetting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
    }
    void cleanup() { f.reset(); }

    // The Locals window reads the debugger only while debugging (running or
    // stopped) and with the target not busy; otherwise its rows stay.
    void localsRefreshOnlyWhileDebugging_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("rows");

        const QStringList before{"x=1"};
        const QStringList after{"x=2", "y=3"};
        QTest::newRow("idle") << 0 << false << before;
        QTest::newRow("building") << 1 << false << before;
        QTest::newRow("stopped but busy") << 3 << true << before;
        QTest::newRow("running but busy") << 2 << true << before;
        QTest::newRow("running") << 2 << false << after;
        QTest::newRow("stopped") << 3 << false << after;
    }
    void localsRefreshOnlyWhileDebugging()
    {
        QFETCH(int, state);
        QFETCH(bool, busy);
        QFETCH(QStringList, rows);
        LocalsWindow window(QStringLiteral("Locals"), QIcon(), "LocalsWindow", nullptr);
        f->host.state = 3;
        debugger.listing = values({{"x", 1}});
        window.updateDisplay();
        QCOMPARE(namesAndValues(*window.view()), QStringList{"x=1"});

        f->host.state = state;
        f->host.targetBusy = busy;
        debugger.listing = values({{"y", 3}, {"x", 2}});
        window.updateDisplay();
        QCOMPARE(namesAndValues(*window.view()), rows);
        window.reset();
        QCOMPARE(window.view()->topLevelItemCount(), 0);
    }

    // While the program runs (a step's run included) the Locals window
    // shows its rows without the last stop's values; the next stop lists
    // them again, a changed one marked as changed.
    void localsShowNoValuesWhileRunning()
    {
        LocalsWindow window(QStringLiteral("Locals"), QIcon(), "LocalsWindow", nullptr);
        f->host.state = 3;
        debugger.listing = values({{"x", 1}, {"y", 3}});
        window.updateDisplay();
        QCOMPARE(namesAndValues(*window.view()), (QStringList{"x=1", "y=3"}));
        f->host.state = 2;
        Q_EMIT f->host.startingExecution();
        QCOMPARE(namesAndValues(*window.view()), (QStringList{"x=", "y="}));
        f->host.state = 3;
        debugger.listing = values({{"x", 2}, {"y", 3}});
        window.updateDisplay();
        QCOMPARE(namesAndValues(*window.view()), (QStringList{"x=2", "y=3"}));
        auto *x = dynamic_cast<VariableViewItem *>(window.view()->topLevelItem(0));
        QVERIFY(x);
        QCOMPARE(x->state, VariableViewItem::Changed);
    }

    // Only "Environment/Debugger/Locals Display Registers" refreshes the
    // Locals window.
    void localsFollowTheRegistersSetting_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("registers setting") << "Environment/Debugger/Locals Display Registers" << QStringList{"x=9"};
        QTest::newRow("another debugger setting") << "Environment/Debugger/Source Path" << QStringList{"x=1"};
        QTest::newRow("same name elsewhere") << "Environment/LocalsWindow/Locals Display Registers"
                                             << QStringList{"x=1"};
    }
    void localsFollowTheRegistersSetting()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, rows);
        LocalsWindow window(QStringLiteral("Locals"), QIcon(), "LocalsWindow", nullptr);
        f->host.state = 3;
        debugger.listing = values({{"x", 1}});
        window.updateDisplay();
        debugger.listing = values({{"x", 9}});
        Q_EMIT environmentSettings->settingChanged(key, QStringLiteral("1"), QStringLiteral("0"));
        QCOMPARE(namesAndValues(*window.view()), rows);
    }

    void globalsAreSortedByName()
    {
        GlobalsWindow window(QStringLiteral("Globals"), QIcon(), "GlobalsWindow", nullptr);
        f->host.state = 3;
        f->host.targetConnected = true;
        debugger.globalListing = values({{"zeta", 1}, {"alpha", 2}, {"mid", 3}});
        window.updateDisplay();
        QCOMPARE(topLevelNames(*window.view()), (QStringList{"alpha", "mid", "zeta"}));
        // Without a context the list ends empty and shows the status text.
        f->host.context = nullptr;
        window.updateDisplay();
        QCOMPARE(window.view()->topLevelItemCount(), 0);
        QCOMPARE(window.view()->emptyMessage(), QStringLiteral("No globals"));
        QCOMPARE(window.view()->emptyMessageFill(), 3873);
    }

    // Autos over stops with the caret in a real editor: a changing auto
    // stays, an unchanged one goes once it is two updates old, and words
    // of the parser's first and third lists are never evaluated.
    void autosAgeOverStops()
    {
        CodeEdit editor;
        editor.setLines({QStringLiteral("a = b + kw3; return"), QStringLiteral("c;")});
        CodeEditCParser parser(false);
        parser.secondaryKeywords = QStringList{QStringLiteral("b")};
        parser.directiveWords = QStringList{QStringLiteral("kw3")};
        inspect(editor).parser() = &parser;
        f->host.codeEdit = &editor;
        f->host.state = 3;
        // The stop the values belong to.
        int stop = 0;
        const QList<qint64> aValues{1, 2, 3, 3};
        debugger.expressions.insert(QStringLiteral("a"), [&](VariableListBuilder *b) {
            b->addValue(QStringLiteral("a"), QStringLiteral("a"), DebugValue(aValues[stop], 4), QStringLiteral("int"),
                        QStringLiteral("0x10"));
        });
        for (const char *name : {"b", "c", "kw3", "return"})
            debugger.expressions.insert(QLatin1String(name), values({{QLatin1String(name), 7}}));

        AutosWindow window(QStringLiteral("Autos"), QIcon(), "AutosWindow", nullptr);
        window.updateDisplay();
        QCOMPARE(namesAndValues(*window.view()), (QStringList{"a=1", "b=7"}));
        QVERIFY(!debugger.requested.contains(QStringLiteral("kw3")));
        QVERIFY(!debugger.requested.contains(QStringLiteral("return")));

        const QList<QStringList> expected{{"a=2", "b=7"}, {"a=3", "c=7"}, {"c=7"}};
        for (stop = 1; stop < 4; ++stop) {
            if (stop == 2)
                QTest::keyClick(&editor, Qt::Key_Down);
            window.keepItems();
            window.updateDisplay();
            QCOMPARE(namesAndValues(*window.view()), expected[stop - 1]);
        }
        QCOMPARE(window.codeEdit(), &editor);
        // An update that does not follow keepItems starts afresh.
        window.updateDisplay();
        QCOMPARE(namesAndValues(*window.view()), QStringList{"c=7"});
        QCOMPARE(window.view()->topLevelItem(0)->text(0), QStringLiteral("c"));
        window.reset();
        QCOMPARE(window.view()->topLevelItemCount(), 0);
    }

    // With no code editor an update only ages the rows.
    void autosWithoutEditorOnlyAge()
    {
        CodeEdit editor;
        editor.setLines({QStringLiteral("n")});
        f->host.codeEdit = &editor;
        f->host.state = 3;
        debugger.expressions.insert(QStringLiteral("n"), values({{"n", 4}}));
        AutosWindow window(QStringLiteral("Autos"), QIcon(), "AutosWindow", nullptr);
        window.updateDisplay();
        f->host.codeEdit = nullptr;
        debugger.requested.clear();
        const QList<QStringList> expected{{"n=4"}, {}};
        for (const QStringList &rows : expected) {
            window.keepItems();
            window.updateDisplay();
            QCOMPARE(namesAndValues(*window.view()), rows);
        }
        QVERIFY(!window.codeEdit());
        // Only the remaining row was evaluated again, once per update.
        QCOMPARE(debugger.requested, (QStringList{"n", "n"}));
    }

    // Copy and export act on the rows, and do nothing without any.
    void copyAndExport_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::newRow("empty view") << false;
        QTest::newRow("with a row") << true;
    }
    void copyAndExport()
    {
        QFETCH(bool, withRows);
        GlobalsWindow window(QStringLiteral("Globals"), QIcon(), "GlobalsWindow", nullptr);
        f->host.state = 3;
        if (withRows) {
            debugger.globalListing = values({{"total", 42}});
            window.updateDisplay();
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        window.copyAction()->activate();
        window.exportAction()->activate();
        const QString clipboard = QGuiApplication::clipboard()->text();
        if (!withRows) {
            QCOMPARE(clipboard, QStringLiteral("before"));
            QVERIFY(f->scheme.exportTitles.isEmpty());
            return;
        }
        QVERIFY2(clipboard.contains(QStringLiteral("total")) && clipboard.contains(QStringLiteral("42")),
                 qPrintable(clipboard));
        QCOMPARE(f->scheme.exportTitles, QStringList{"Variables"});
        QCOMPARE(f->scheme.exportedLines.join(QLatin1Char('\n')) + QLatin1Char('\n'), clipboard);
    }

    // Each window's view follows its own window's column settings.
    void windowsBindTheirOwnSettings_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("shownFor");
        QTest::addColumn<bool>("typeShown");

        QTest::newRow("Locals") << "LocalsWindow" << "LocalsWindow" << true;
        QTest::newRow("Globals") << "GlobalsWindow" << "GlobalsWindow" << true;
        QTest::newRow("Autos") << "AutosWindow" << "AutosWindow" << true;
        QTest::newRow("Watch 2") << "Watch2Window" << "Watch2Window" << true;
        QTest::newRow("Watch 4") << "Watch4Window" << "Watch4Window" << true;
        QTest::newRow("Autos, not the Locals setting") << "AutosWindow" << "LocalsWindow" << false;
        QTest::newRow("Watch 3, not Watch 1's") << "Watch3Window" << "Watch1Window" << false;
    }
    void windowsBindTheirOwnSettings()
    {
        QFETCH(QString, windowName);
        QFETCH(QString, shownFor);
        QFETCH(bool, typeShown);
        for (const char *name : {"LocalsWindow", "GlobalsWindow", "AutosWindow", "Watch1Window", "Watch2Window",
                                 "Watch3Window", "Watch4Window"})
        {
            const QByteArray key = QByteArray("Environment/") + name + "/Show Type Column";
            editortest::setSetting(key.constData(),
                                   QLatin1String(name) == shownFor ? QStringLiteral("Yes") : QStringLiteral("No"));
        }
        QWidget mainWindow;
        DebugWindowSet set(&mainWindow, nullptr);
        auto *window = qobject_cast<VariableWindow *>(set.window(windowName));
        QVERIFY(window);
        QCOMPARE(window->view()->columnWidth(VariableViewItem::TypeColumn) > 0, typeShown);
    }

    // The tool bar holds the view's formats, then copy and export; the
    // commands carry the names and texts of the variable windows.
    void toolBarCommands()
    {
        GlobalsWindow window(QStringLiteral("Globals"), QIcon(), "GlobalsWindow", nullptr);
        QCOMPARE(window.copyAction()->objectName(), QStringLiteral("RegistersCopyToClipboard"));
        QCOMPARE(window.exportAction()->objectName(), QStringLiteral("RegistersExportAsText"));
        QCOMPARE(window.copyAction()->text(), QStringLiteral("Copy To Clipboard"));
        QCOMPARE(window.exportAction()->text(), QStringLiteral("Export to Text Editor"));
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("*DockRightMiddle"));
        QCOMPARE(window.dockSite(QStringLiteral("Edit")), QStringLiteral("DockRightMiddle"));
        QCOMPARE(window.focusProxy(), window.view());
    }

    // The window set makes the variable windows with the table's titles.
    void setMakesTheVariableWindows()
    {
        QWidget mainWindow;
        DebugWindowSet set(&mainWindow, nullptr);
        QVERIFY(qobject_cast<LocalsWindow *>(set.window(QStringLiteral("LocalsWindow"))));
        QVERIFY(qobject_cast<GlobalsWindow *>(set.window(QStringLiteral("GlobalsWindow"))));
        QVERIFY(qobject_cast<AutosWindow *>(set.window(QStringLiteral("AutosWindow"))));
        QStringList titles;
        for (const char *name : {"LocalsWindow", "GlobalsWindow", "AutosWindow"})
            titles << set.window(QLatin1String(name))->windowTitle();
        QCOMPARE(titles, (QStringList{"Locals", "Globals", "Autos"}));
        QCOMPARE(set.window(QStringLiteral("AutosWindow"))->parentWidget(), &mainWindow);
        // Their status texts are on, with their own texts while stopped.
        auto *autos = qobject_cast<AutosWindow *>(set.window(QStringLiteral("AutosWindow")));
        QCOMPARE(autos->emptyText(), QStringLiteral("No autos"));
        QCOMPARE(autos->view()->emptyMessage(), QStringLiteral("No target connection"));
        // The main window's request before a refresh reaches it: the rows
        // of the last stop age instead of going.
        CodeEdit editor;
        editor.setLines({QStringLiteral("n")});
        f->host.codeEdit = &editor;
        f->host.state = 3;
        debugger.expressions.insert(QStringLiteral("n"), values({{"n", 4}}));
        autos->updateDisplay();
        f->host.codeEdit = nullptr;
        VariableWindowHooks::keepAutos();
        autos->updateDisplay();
        QCOMPARE(topLevelNames(*autos->view()), QStringList{"n"});
        autos->updateDisplay();
        QCOMPARE(autos->view()->topLevelItemCount(), 0);
    }

    // The test program's globals and the locals of a frame in twice(),
    // delivered by the ELF/DWARF debugger into the windows: each global's
    // decimal value is gdb's, and the locals are the names gdb lists in the
    // scope of the frame's line.
    void realValuesMatchTheToolChainsDebugger()
    {
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        QTemporaryDir dir;
        QString error;
        const QString program =
            debuggerfixture::buildProgram(dir.path(), QStringLiteral("windows-dwarf4"), 0x1000, 0x20000000, error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        debuggerfixture::Rig rig;
        rig.load(program);
        f->host.currentDebugger = &rig.debugger;
        f->host.state = 3;
        editortest::setSetting("Environment/Debugger/Array Elements Prompt Size", QStringLiteral("1000"));

        GlobalsWindow globals(QStringLiteral("Globals"), QIcon(), "GlobalsWindow", nullptr);
        globals.updateDisplay();
        QStringList commands;
        QList<const VariableViewItem *> plain;
        const auto addLeaf = [&](const VariableViewItem *item) {
            if (item->childCount() == 0 && !item->isExpandable()) {
                plain << item;
                commands << QStringLiteral("print/d ") + item->expression;
            }
        };
        for (int i = 0; i < globals.view()->topLevelItemCount(); ++i) {
            VariableViewItem *item = row(*globals.view(), i);
            if (item->type.contains(QLatin1Char('*')))
                continue;
            addLeaf(item);
            item->setExpanded(true);
            for (int c = 0; c < item->childCount(); ++c)
                addLeaf(childRow(item, c));
        }
        QVERIFY2(plain.size() >= 8, qPrintable(namesAndValues(*globals.view()).join(QLatin1Char(' '))));
        const QStringList answers = gdbAnswers(program, commands);
        QCOMPARE(answers.size(), commands.size());
        for (qsizetype i = 0; i < plain.size(); ++i)
            QVERIFY2(plain[i]->text(1) == gdbValue(answers[i]),
                     qPrintable(plain[i]->expression + QStringLiteral(": gdb ") + answers[i].trimmed()
                                + QStringLiteral(", we ") + plain[i]->text(1)));

        // A frame stopped on "r = add(r, v);" in twice().
        const int line = 19;
        const QStringList place = gdbAnswers(program, {QStringLiteral("info line f.c:%1").arg(line)});
        QCOMPARE(place.size(), 1);
        const QString start = gdbLineStart(place.first());
        QVERIFY2(!start.isEmpty(), qPrintable(place.first()));
        rig.debugger.mainFrame.imageFile = rig.debugger.imageOfPath(program);
        rig.debugger.mainFrame.pc = start.toULongLong(nullptr, 16);
        rig.debugger.mainFrame.cfa = 0x20007000;
        rig.debugger.mainFrame.registers[7] = 0x20006fe0;
        rig.debugger.mainFrame.registers[13] = 0x20006fe0;
        DebugContext frame;
        frame.frame = &rig.debugger.mainFrame;
        f->host.context = &frame;
        LocalsWindow locals(QStringLiteral("Locals"), QIcon(), "LocalsWindow", nullptr);
        locals.updateDisplay();
        QStringList ours = topLevelNames(*locals.view());
        ours.sort();
        const QStringList scope = gdbAnswers(program, {QStringLiteral("info scope f.c:%1").arg(line)});
        QCOMPARE(scope.size(), 1);
        QStringList theirs;
        static const QRegularExpression symbol(QStringLiteral("Symbol (\\w+) is"));
        for (auto match = symbol.globalMatch(scope.first()); match.hasNext();)
            theirs << match.next().captured(1);
        theirs.sort();
        QVERIFY2(!theirs.isEmpty(), qPrintable(scope.first()));
        QCOMPARE(ours, theirs);
    }

    // The test program run on an emulated board up to the second pass of
    // "r = add(r, v);" in twice() (with arr[1] set to 7): gdb gives the
    // frame's registers, its stack memory and the locals' values; the
    // registers and memory make the ELF/DWARF debugger's frame, and each
    // row of the Locals window shows gdb's decimal value.
    void localsOfAStoppedProgramMatchGdb()
    {
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        REQUIRE_PROGRAM("qemu-system-arm", "qemu-system-arm");
        QTemporaryDir dir;
        QString error;
        const QString program =
            debuggerfixture::buildProgram(dir.path(), QStringLiteral("board-dwarf4"), 0x0, 0x20000000, error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        const QStringList scope = gdbAnswers(program, {QStringLiteral("info scope f.c:19")});
        QCOMPARE(scope.size(), 1);
        QStringList names;
        static const QRegularExpression symbol(QStringLiteral("Symbol (\\w+) is"));
        for (auto match = symbol.globalMatch(scope.first()); match.hasNext();)
            names << match.next().captured(1);
        names.sort();
        QCOMPARE(names, (QStringList{"i", "r", "v"}));

        const int port = testports::freeLoopbackPort();
        EmulatedBoard board;
        QVERIFY(board.start(program, port));
        const QString stackFile = dir.filePath(QStringLiteral("stack.bin"));
        const quint64 stackBase = 0x20007000;
        QStringList commands{QStringLiteral("info frame"), QStringLiteral("info registers")};
        for (const QString &name : std::as_const(names))
            commands << QStringLiteral("print/d ") + name;
        commands << QStringLiteral("dump binary memory %1 0x%2 0x%3").arg(stackFile).arg(stackBase, 0, 16).arg(stackBase + 0x800, 0, 16);
        // Halted at reset: the stack, the Thumb state and main are set by
        // hand, as the program has no vector table.
        const QStringList answers = gdbAnswers(
            program, commands,
            {QStringLiteral("target remote 127.0.0.1:%1").arg(port), QStringLiteral("set $sp = 0x20007800"),
             QStringLiteral("set $xpsr = 0x01000000"), QStringLiteral("set $pc = main"),
             QStringLiteral("set var arr[1] = 7"), QStringLiteral("break f.c:19"), QStringLiteral("continue"),
             QStringLiteral("continue")});
        QCOMPARE(answers.size(), commands.size());
        static const QRegularExpression frameAt(QStringLiteral("frame at 0x([0-9a-f]+)"));
        const QString cfa = frameAt.match(answers[0]).captured(1);
        QVERIFY2(!cfa.isEmpty(), qPrintable(answers[0]));
        QFile stack(stackFile);
        QVERIFY2(stack.open(QIODevice::ReadOnly), qPrintable(answers.last()));

        debuggerfixture::Rig rig;
        rig.load(program);
        rig.target.data.addBytes(stackBase, stack.readAll());
        auto &frame = rig.debugger.mainFrame;
        frame.imageFile = rig.debugger.imageOfPath(program);
        frame.cfa = cfa.toULongLong(nullptr, 16);
        for (int r = 0; r <= 12; ++r)
            frame.registers[std::size_t(r)] = registerIn(answers[1], QStringLiteral("r%1").arg(r));
        frame.registers[13] = registerIn(answers[1], QStringLiteral("sp"));
        frame.registers[14] = registerIn(answers[1], QStringLiteral("lr"));
        frame.pc = frame.registers[15] = registerIn(answers[1], QStringLiteral("pc"));
        QVERIFY(frame.pc != 0);
        f->host.currentDebugger = &rig.debugger;
        f->host.state = 3;
        DebugContext context;
        context.frame = &frame;
        f->host.context = &context;

        LocalsWindow locals(QStringLiteral("Locals"), QIcon(), "LocalsWindow", nullptr);
        locals.updateDisplay();
        QCOMPARE(topLevelNames(*locals.view()), names);
        QStringList ours, theirs;
        for (qsizetype i = 0; i < names.size(); ++i) {
            ours << names[i] + QLatin1Char('=') + row(*locals.view(), int(i))->text(1);
            theirs << names[i] + QLatin1Char('=') + gdbValue(answers[2 + i]);
        }
        QCOMPARE(ours, theirs);
        // The values of the second pass, typed from the program.
        QCOMPARE(theirs, (QStringList{"i=1", "r=7", "v=7"}));
    }
};

TESSARY_GUI_TEST_MAIN(TestVariableWindows)
#include "tst_variablewindows.moc"
