// The host debugger base: its empty answers, the defaults the interface
// gained for it, the callbacks it answers itself, its type cache; the GCC
// host window's debugger; the GDB records; the "GDB" target and its factory.

#include "debugger/host/gcchoststudiowindowdebugger.h"
#include "debugger/host/gdbbreakpoint.h"
#include "debugger/host/gdbframe.h"
#include "debugger/host/gdbhosttargetinterface.h"
#include "debugger/host/gdbhosttargetinterfacefactory.h"
#include "debugger/host/gdbmiresult.h"
#include "debugger/host/gdbregister.h"
#include "debugger/host/gdbthread.h"
#include "debugger/host/hostdebugger.h"
#include "debugger/host/hostdebuggertypecache.h"
#include "debugger/host/hostterminalsink.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/hoststudioenvironmentsettings.h"
#include "support/path.h"
#include "tests/target/recordinghost.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A host debugger without gdb: it records the run-control calls the
// interface's defaults make and changes one callback, the error report.
class BareHostDebugger : public HostDebugger
{
public:
    // Call log in order of arrival. Tests compare the whole list, so a missing, extra or reordered
    // call shows as a mismatch.
    QStringList calls;

    // Logs the attach flag as 1 or 0; the project element and the string are dropped, so a test
    // cannot check them here.
    void startDebugger(ProjectElement *, const QString &, bool attach) override
    {
        calls << QStringLiteral("startDebugger %1").arg(attach);
    }
    void stopDebugger() override { calls << QStringLiteral("stopDebugger"); }
    void go(int options) override { calls << QStringLiteral("go %1").arg(options); }
    void poll() override { calls << QStringLiteral("poll"); }
    // Logs first, then forwards to the base, so the reset work of HostDebugger still runs and this
    // override merely observes it.
    void reset() override
    {
        calls << QStringLiteral("reset");
        HostDebugger::reset();
    }
    // Replaces the report with a log entry, which lets the callback test see that a call made
    // through the helper interface lands in this override.
    void reportError(const QString &text) override { calls << QStringLiteral("reportError ") + text; }

    // The object the interface makes its callbacks on.
    StudioWindowDebuggerHelperFunctions *callbacks() const { return owner(); }
};

// The GCC host window's debugger, made concrete without gdb.
class WindowDebugger : public GCCHostStudioWindowDebugger
{
public:
    using GCCHostStudioWindowDebugger::GCCHostStudioWindowDebugger;
};

// Keeps one entry per call instead of joining the text, so an empty output remains visible as an
// entry of its own.
class RecordingTerminal : public HostTerminalSink
{
public:
    QStringList texts;
    void appendDebugTerminalText(const QString &text) override { texts << text; }
};

// Records plain values alone. Both display questions are answered with Plain, and groups and
// arrays get a null handle and leave no line, so a value reported inside one would look like a
// top-level value.
class RecordingBuilder : public VariableListBuilder
{
public:
    QStringList lines;
    int pointerDisplay(const QString &, const QString &, quint64, qint64 &) override { return Plain; }
    int arrayDisplay(const QString &, const QString &, qint64 &, qint64 &) override { return Plain; }
    void addValue(const QString &name, const QString &expression, const DebugValue &value, const QString &typeText,
                  const QString &addressText) override
    {
        // One line per value: name, expression, value text, type, address, kind. The five strings
        // are filled in together, then the kind number takes the remaining %6. An empty field
        // still leaves its bar.
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(name, expression, value.text(), typeText, addressText)
                     .arg(int(value.kind()));
    }
    Handle beginGroup(const QString &, const QString &, const DebugValue &, const QString &, const QString &,
                      qint64) override
    {
        return nullptr;
    }
    void endGroup(Handle) override {}
    Handle beginArray(const QString &, const QString &, const DebugValue &, const QString &, const QString &,
                      qint64) override
    {
        return nullptr;
    }
    void endArray(Handle) override {}
    void discardItem() override {}
};

// Gives null when the text does not parse. Callers check the pointer with QVERIFY before they use
// it, so a badly written record fails the test there instead of crashing it.
std::unique_ptr<GDBMIResult> parsed(const QString &text)
{
    auto result = std::make_unique<GDBMIResult>();
    if (!result->parse(text))
        return nullptr;
    return result;
}

// Lists the names in the order in which the cache holds them, so an index into this list can be
// compared with a position reported by find().
QStringList cacheNames(const HostDebuggerTypeCache &cache)
{
    QStringList names;
    for (const TypeCacheEntry &entry : cache.entries())
        names << entry.typeName;
    return names;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and pairs a function with the _data
// function of the same name, calling it once per row. A new test must be declared among these
// slots to run at all.
class TestHostDebuggerBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeCacheEmptyFind();
    void typeCacheInsertionOrder_data();
    void typeCacheInsertionOrder();
    void typeCacheForgetsScopedTypes();
    void emptyAnswers();
    void interfaceDefaults();
    void callbacksAnsweredByTheDebugger_data();
    void callbacksAnsweredByTheDebugger();
    void windowDebugger();
    void threadColumns_data();
    void threadColumns();
    void frameFromTuple_data();
    void frameFromTuple();
    void frameArguments();
    void breakpointAddress_data();
    void breakpointAddress();
    void registerFields_data();
    void registerFields();
    void gdbTarget();
    void gdbTargetFactory();

private:
    // The settings are built on paths below the caller's temporary directory, so that directory
    // must outlive the returned object. Callers hold the object in a local: the debuggers are not
    // handed it, yet their answers are expected to follow it.
    std::unique_ptr<GCCHostStudioEnvironmentSettings> makeSettings(QTemporaryDir &dir);
};

std::unique_ptr<GCCHostStudioEnvironmentSettings> TestHostDebuggerBase::makeSettings(QTemporaryDir &dir)
{
    return std::make_unique<GCCHostStudioEnvironmentSettings>(false, dir.filePath(QStringLiteral("root")),
                                                              dir.filePath(QStringLiteral("root/Studio/v1")),
                                                              QStringList{"Default", "UTF-8"});
}

// The three variables start with different, unlikely values, so the test can tell an untouched
// argument from a written one. The position must be written even on a miss, because it is where
// the name would be inserted; in an empty cache that is 0.
void TestHostDebuggerBase::typeCacheEmptyFind()
{
    HostDebuggerTypeCache cache;
    qint32 kind = 77;
    qint32 size = 78;
    int position = 99;
    QVERIFY(!cache.find(QStringLiteral("int"), kind, size, position));
    QCOMPARE(position, 0);
    // A miss leaves kind and size alone.
    QCOMPARE(kind, 77);
    QCOMPARE(size, 78);
}

void TestHostDebuggerBase::typeCacheInsertionOrder_data()
{
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<QStringList>("order");

    // Traced: int goes to 0; bool sorts before it and also gets 0, moving int to 1; char then gets
    // 1, between the two. The result is bool, char, int.
    QTest::newRow("int, bool, char") << QStringList{"int", "bool", "char"} << QStringList{"bool", "char", "int"};
    QTest::newRow("already sorted") << QStringList{"bool", "char", "int"} << QStringList{"bool", "char", "int"};
    QTest::newRow("code-point order: upper case first")
        << QStringList{"uint8_t", "Uint", "unsigned int", "unsigned"}
        << QStringList{"Uint", "uint8_t", "unsigned", "unsigned int"};
}

// Fills the cache the way a caller does: a failed find() supplies the position for the insert()
// that follows. The position must be used before another insertion, which could shift it.
void TestHostDebuggerBase::typeCacheInsertionOrder()
{
    QFETCH(QStringList, inserted);
    QFETCH(QStringList, order);

    HostDebuggerTypeCache cache;
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        qint32 kind = -1;
        qint32 size = -1;
        int position = -1;
        QVERIFY(!cache.find(inserted[i], kind, size, position));
        // The size is the index plus one, so no two entries of a row share a size, and a lookup
        // that returns a neighbour's data is noticed below.
        cache.insert(position, inserted[i], DebugValue::Signed, int(i) + 1, true);
    }
    QCOMPARE(cacheNames(cache), order);
    // Every name is found again with its own kind and size.
    for (qsizetype i = 0; i < inserted.size(); ++i) {
        qint32 kind = -1;
        qint32 size = -1;
        int position = -1;
        QVERIFY(cache.find(inserted[i], kind, size, position));
        QCOMPARE(kind, qint32(DebugValue::Signed));
        QCOMPARE(size, qint32(i + 1));
        // The position reported on a hit must be the index of the entry itself, not the place
        // after it.
        QCOMPARE(cacheNames(cache).at(position), inserted[i]);
    }
}

// The last argument of insert() decides whether an entry survives forgetScopedTypes(): true keeps
// it, false lets it go.
void TestHostDebuggerBase::typeCacheForgetsScopedTypes()
{
    HostDebuggerTypeCache cache;
    // The result of find() is ignored because the names added are all new; the call is made for
    // the insertion position.
    const auto add = [&cache](const char *name, qint32 kind, qint32 size, bool keep) {
        qint32 k = 0;
        qint32 s = 0;
        int position = 0;
        cache.find(QString::fromLatin1(name), k, s, position);
        cache.insert(position, QString::fromLatin1(name), kind, size, keep);
    };
    add("unsigned int", DebugValue::Unsigned, 4, true);
    add("size_t", DebugValue::Unsigned, 8, false);
    add("bool", DebugValue::Boolean, 0, true);
    add("myint", DebugValue::Signed, 2, false);
    cache.forgetScopedTypes();
    // Before the call the order was bool, myint, size_t, unsigned int. Removing the second and
    // third must leave the other two in sorted order.
    QCOMPARE(cacheNames(cache), (QStringList{"bool", "unsigned int"}));
    qint32 kind = 0;
    qint32 size = 0;
    int position = 0;
    QVERIFY(!cache.find(QStringLiteral("size_t"), kind, size, position));
    // The entry moved from index 3 to 1 when the others went; it must still be found, with its
    // kind and size unchanged.
    QVERIFY(cache.find(QStringLiteral("unsigned int"), kind, size, position));
    QCOMPARE(kind, qint32(DebugValue::Unsigned));
    QCOMPARE(size, 4);
    // A position past the end is taken as the end: no write outside.
    cache.insert(100, QStringLiteral("zzz"), DebugValue::Signed, 1, false);
    // With two entries present, position 100 becomes 2, so the new name ends up last.
    QCOMPARE(cacheNames(cache), (QStringList{"bool", "unsigned int", "zzz"}));
    // Unlike forgetScopedTypes(), clear() also drops the entries that were inserted to be kept.
    cache.clear();
    QCOMPARE(cacheNames(cache), QStringList());
}

// Output arguments are preset to recognisable values, because part of the contract is that a query
// without an answer leaves them alone, and a caller may rely on its own defaults.
void TestHostDebuggerBase::emptyAnswers()
{
    BareHostDebugger debugger;
    QString loadFile = QStringLiteral("untouched");
    Path file(QStringLiteral("/untouched.c"));
    // No address is reported as all bits set, not as 0, which leaves 0 usable as an address.
    QCOMPARE(debugger.addressOfLine(QString(), Path(QStringLiteral("/a.c")), 3), ~quint64(0));
    QCOMPARE(debugger.lineOfAddress(0x1000, loadFile, file), -1);
    // The same answer seen as an unsigned 32-bit number: -1 turns into 0xFFFFFFFF, for code that
    // compares the line in that form.
    QCOMPARE(quint32(debugger.lineOfAddress(0x1000, loadFile, file)), 0xFFFFFFFFu);
    QCOMPARE(loadFile, QStringLiteral("untouched"));
    QCOMPARE(file.toString(), QStringLiteral("/untouched.c"));
    QCOMPARE(debugger.loadFileNames(), QStringList());
    QCOMPARE(debugger.sourceFiles(), QStringList());
    QCOMPARE(debugger.memorySpaces(), QStringList());
    QVERIFY(debugger.hitBreakpoints().empty());
    QCOMPARE(debugger.frameCount(), 0);
    QVERIFY(!debugger.frame(0));
    QVERIFY(!debugger.setSourceBreakpoint(QString(), Path(QStringLiteral("/a.c")), 1, BreakpointOptions()));
    QString function;
    int line = 0;
    quint64 programCounter = 0;
    quint64 secondAddress = 0;
    // A null frame is accepted and simply has no location.
    QVERIFY(!debugger.frameLocation(nullptr, loadFile, file, function, line, programCounter, secondAddress));
    unsigned char buffer[4] = {1, 2, 3, 4};
    // The result counts bytes read, so 0 of the 4 requested means that nothing in the buffer may
    // be used.
    QCOMPARE(debugger.readMemory(QString(), 0, 4, buffer), 0u);
    QString name = QStringLiteral("kept");
    quint64 start = 5;
    // There is no result to test here; that nothing was found shows in the name and the start
    // address staying as they were.
    debugger.functionAt(0x1000, name, start);
    QCOMPARE(name, QStringLiteral("kept"));
    QCOMPARE(start, 5u);
}

// Calls three functions that BareHostDebugger does not override and checks what they turn into.
// Together they must produce go with options 0, one poll and one reset, in that order, and neither
// startDebugger nor stopDebugger.
void TestHostDebuggerBase::interfaceDefaults()
{
    BareHostDebugger debugger;
    debugger.start(QStringLiteral("main"), true);
    QVERIFY(debugger.isStopped());
    debugger.endSession(true);
    QCOMPARE(debugger.calls, (QStringList{"go 0", "poll", "reset"}));
    QCOMPARE(debugger.breakpointColumns(), QStringList());
}

// A row with an empty key changes no setting. Answers are kept as text so that flags, a number, a
// pointer and a log entry fit into one column.
void TestHostDebuggerBase::callbacksAnsweredByTheDebugger_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("callback");
    QTest::addColumn<QString>("answer");

    QTest::newRow("labels") << "Environment/Debugger/Disassembly Show Labels" << "Yes" << "labels" << "true";
    QTest::newRow("labels off") << "Environment/Debugger/Disassembly Show Labels" << "No" << "labels" << "false";
    QTest::newRow("source") << "Environment/Debugger/Disassembly Show Source" << "Yes" << "source" << "true";
    QTest::newRow("hardware step") << "Environment/Debugger/Step Using Hardware Step" << "Yes" << "step"
                                   << "true";
    // The setting is stored as text and the callback returns a number, so this row also covers the
    // conversion.
    QTest::newRow("backtrace") << "Environment/Debugger/Maximum Backtrace Calls" << "42" << "backtrace" << "42";
    QTest::newRow("callback object") << "" << "" << "object" << "null";
    QTest::newRow("error report, overridden") << "" << "" << "error" << "reportError failed";
}

void TestHostDebuggerBase::callbacksAnsweredByTheDebugger()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, callback);
    QFETCH(QString, answer);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto settings = makeSettings(dir);
    if (!key.isEmpty()) {
        // The pointer is checked before it is used: a key that the settings do not define ends the
        // row here, not in a null access on the next line.
        QVERIFY(settings->setting(key));
        settings->setting(key)->setPropertyValue(value);
    }
    BareHostDebugger debugger;
    // The interface calls back on the debugger itself.
    StudioWindowDebuggerHelperFunctions *callbacks = debugger.callbacks();
    QCOMPARE(callbacks, static_cast<StudioWindowDebuggerHelperFunctions *>(&debugger));
    QString got;
    if (callback == u"labels")
        got = callbacks->disassemblyShowLabels() ? "true" : "false";
    else if (callback == u"source")
        got = callbacks->disassemblyShowSource() ? "true" : "false";
    else if (callback == u"step")
        got = callbacks->stepUsingHardwareStep() ? "true" : "false";
    else if (callback == u"backtrace")
        got = QString::number(callbacks->maximumBacktraceCalls());
    else if (callback == u"object")
        got = callbacks->callbackObject() ? "object" : "null";
    else {
        // This callback returns nothing, so the log stands in for the answer. Joining all entries
        // makes any additional call spoil the comparison.
        callbacks->reportError(QStringLiteral("failed"));
        got = debugger.calls.join(u';');
    }
    QCOMPARE(got, answer);
}

void TestHostDebuggerBase::windowDebugger()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Declared before the debugger that gets its address, and therefore destroyed after it.
    RecordingTerminal terminal;
    WindowDebugger debugger(&terminal);
    {
        // Without settings that define them the terminal settings are empty.
        QCOMPARE(debugger.terminalTTY(), QString());
        // The debugger already exists when these settings are created, and it must still report
        // them: the values are looked up when asked for, not copied at construction. The settings
        // end with this block, before the output checks.
        const auto settings = makeSettings(dir);
        settings->setting(QStringLiteral("Debug Terminal/TTY"))->setPropertyValue(QStringLiteral("/dev/pts/7"));
        settings->setting(QStringLiteral("Debug Terminal/Debug Terminal Command Line"))
            ->setPropertyValue(QStringLiteral("xterm -e"));
        QCOMPARE(debugger.terminalTTY(), QStringLiteral("/dev/pts/7"));
        QCOMPARE(debugger.terminalCommandLine(), QStringLiteral("xterm -e"));
    }
    debugger.targetOutput(QStringLiteral("hello\n"));
    debugger.targetOutput(QString());
    // The newline is passed on unchanged, and an empty output is forwarded rather than swallowed.
    // The null string sent above compares equal to the empty one here.
    QCOMPARE(terminal.texts, (QStringList{"hello\n", ""}));
    QVERIFY(!debugger.holdsDisplayDuringStartup());
    // Without a terminal the output is dropped.
    WindowDebugger silent(nullptr);
    // Nothing is compared; the step passes by returning normally with no sink to write to.
    silent.targetOutput(QStringLiteral("lost"));
}

// Columns 0 to 3 are target id, function, address and state. The state code is separate from the
// column: 1 for stopped, 2 for running, 0 for other states, and it must not depend on which column
// is asked for.
void TestHostDebuggerBase::threadColumns_data()
{
    QTest::addColumn<QString>("targetId");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stateCode");

    const QString lwp = QStringLiteral("Thread 0x7ffff7d8a740 (LWP 42)");
    // The prefix is the word Thread together with the space after it, so the text starts directly
    // with 0x.
    QTest::newRow("target id without its prefix") << lwp << "stopped" << 0 << "0x7ffff7d8a740 (LWP 42)" << 1;
    QTest::newRow("target id without the prefix") << "process 42" << "stopped" << 0 << "process 42" << 1;
    QTest::newRow("prefix only at the start") << "my Thread 1" << "running" << 0 << "my Thread 1" << 2;
    QTest::newRow("function") << lwp << "stopped" << 1 << "main" << 1;
    QTest::newRow("address as written") << lwp << "stopped" << 2 << "0x0000555555555155" << 1;
    QTest::newRow("stopped") << lwp << "stopped" << 3 << "stopped" << 1;
    QTest::newRow("running") << lwp << "running" << 3 << "running" << 2;
    // An unknown state is not shown as gdb wrote it: the column is empty and the code is 0.
    QTest::newRow("other state") << lwp << "exited" << 3 << "" << 0;
    QTest::newRow("column beyond 3") << lwp << "stopped" << 4 << "" << 1;
    QTest::newRow("negative column") << lwp << "stopped" << -1 << "" << 1;
}

// Builds a thread record in which just the target id and the state vary, so the function and
// address columns have fixed answers. The text and the state code are read through the
// DebuggerThread base, the id from the GDB class.
void TestHostDebuggerBase::threadColumns()
{
    QFETCH(QString, targetId);
    QFETCH(QString, state);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, stateCode);

    const auto tuple = parsed(QStringLiteral("id=\"1\",target-id=\"%1\",frame={level=\"0\","
                                             "addr=\"0x0000555555555155\",func=\"main\"},state=\"%2\"")
                                  .arg(targetId, state));
    QVERIFY(tuple);
    const auto thread = GDBThread::fromTuple(*tuple);
    const DebuggerThread *base = thread.get();
    QCOMPARE(thread->id(), QStringLiteral("1"));
    QCOMPARE(base->text(column), text);
    QCOMPARE(base->state(), stateCode);
}

void TestHostDebuggerBase::frameFromTuple_data()
{
    QTest::addColumn<QString>("tuple");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("line");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<QString>("level");

    // The file and fullname fields differ on purpose: the frame must take the full path /src/t.c,
    // not the short t.c.
    QTest::newRow("full") << "level=\"0\",addr=\"0x0000000000401136\",func=\"main\",file=\"t.c\","
                             "fullname=\"/src/t.c\",line=\"12\""
                          << "/src/t.c" << "main" << 12 << quint64(0x401136) << "0";
    QTest::newRow("no line: line 0") << "level=\"3\",addr=\"0x00007ffff7dfd24a\",func=\"__libc_start_call_main\""
                                     << "" << "__libc_start_call_main" << 0 << quint64(0x7ffff7dfd24aULL) << "3";
    // Cut to 32 bits this would read 0x81000010. The top bit is also set, so the value has to be
    // handled as unsigned.
    QTest::newRow("address above 4 GiB keeps 64 bits")
        << "level=\"1\",addr=\"0xffffffff81000010\",func=\"f\"" << "" << "f" << 0 << quint64(0xffffffff81000010ULL)
        << "1";
    // Text that is not a number gives address 0 while the rest of the record is still used: the
    // level stays 0 and the frame exists.
    QTest::newRow("address no number") << "level=\"0\",addr=\"<unavailable>\"" << "" << "" << 0 << quint64(0) << "0";
}

void TestHostDebuggerBase::frameFromTuple()
{
    QFETCH(QString, tuple);
    QFETCH(QString, file);
    QFETCH(QString, function);
    QFETCH(int, line);
    QFETCH(quint64, address);
    QFETCH(QString, level);

    const auto result = parsed(tuple);
    QVERIFY(result);
    const auto frame = GDBFrame::fromTuple(*result);
    QCOMPARE(frame->file(), file);
    QCOMPARE(frame->function(), function);
    QCOMPARE(frame->line(), line);
    QCOMPARE(frame->address(), address);
    QCOMPARE(frame->level(), level);
}

// Arguments are reported in the order in which they were added, with the name doubling as the
// expression.
void TestHostDebuggerBase::frameArguments()
{
    GDBFrame frame(QStringLiteral("/src/t.c"), QStringLiteral("add"), 3, 0x1139, QStringLiteral("0"));
    frame.addArgument(QStringLiteral("a"), QStringLiteral("1"));
    frame.addArgument(QStringLiteral("s"), QStringLiteral("0x4004 \"x\""));
    RecordingBuilder builder;
    frame.reportArguments(&builder);
    const QString string = QString::number(int(DebugValue::String));
    // Type and address are empty, hence the three bars in a row. The kind is String even for the
    // value 1: the text from gdb is passed on as it stands and not turned into a number.
    QCOMPARE(builder.lines, (QStringList{"a|a|1|||" + string, "s|s|0x4004 \"x\"|||" + string}));
}

// The address is kept in three forms: the text as received, a 64-bit number and a 32-bit number.
// Text that yields no number gives 0 in both numeric forms.
void TestHostDebuggerBase::breakpointAddress_data()
{
    QTest::addColumn<QString>("addressText");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<quint32>("address32");

    QTest::newRow("hexadecimal") << "0x0000000000401136" << quint64(0x401136) << quint32(0x401136);
    // The largest address that the 32-bit form can hold; anything higher gives 0 there, as the
    // next row shows.
    QTest::newRow("top of 32 bits") << "0xffffffff" << quint64(0xffffffffu) << quint32(0xffffffffu);
    // The 32-bit form is not the low half, which would be 0x55555155 and could pass for a real
    // address; it is 0.
    QTest::newRow("above 32 bits: full address kept") << "0x0000555555555155" << quint64(0x555555555155ULL)
                                                      << quint32(0);
    QTest::newRow("pending") << "<PENDING>" << quint64(0) << quint32(0);
    QTest::newRow("multiple") << "<MULTIPLE>" << quint64(0) << quint32(0);
    // Must not be read as binary 5.
    QTest::newRow("no binary prefix") << "0b101" << quint64(0) << quint32(0);
    // This is 2 to the power of 64, one more than 64 bits can hold. Overflow gives 0, neither a
    // wrapped nor a clamped value.
    QTest::newRow("above 64 bits") << "0x10000000000000000" << quint64(0) << quint32(0);
    // Without the 0x prefix the digits are decimal: 4096, not 0x4096, which would be 16534.
    QTest::newRow("decimal") << "4096" << quint64(4096) << quint32(4096);
}

void TestHostDebuggerBase::breakpointAddress()
{
    QFETCH(QString, addressText);
    QFETCH(quint64, address);
    QFETCH(quint32, address32);

    const auto tuple = parsed(QStringLiteral("bkpt={number=\"2\",type=\"breakpoint\",addr=\"%1\"}").arg(addressText));
    QVERIFY(tuple);
    // The breakpoint fields are nested under bkpt, so the inner tuple is handed over, not the
    // whole parsed record.
    const auto breakpoint = GDBBreakpoint::fromTuple(*tuple->find(u"bkpt"));
    QCOMPARE(breakpoint->number(), QStringLiteral("2"));
    QCOMPARE(breakpoint->addressText(), addressText);
    QCOMPARE(breakpoint->address(), address);
    QCOMPARE(breakpoint->address32(), address32);
    // What the Breakpoints window reads through the base: the full address,
    // no size, no ignore count, no description, not permanent.
    const DebuggerBreakpoint &placed = *breakpoint;
    QCOMPARE(placed.startAddress(), address);
    QCOMPARE(placed.size(), 0u);
    QCOMPARE(placed.currentIgnoreCount(), 0u);
    QVERIFY(placed.description().isEmpty());
    QVERIFY(!placed.isPermanent());
    // The base's flags: placed, the user's, no message.
    QVERIFY(breakpoint->isSet);
    QVERIFY(breakpoint->isUserBreakpoint());
    QVERIFY(breakpoint->message.isEmpty());
}

void TestHostDebuggerBase::registerFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("nameIsNull");

    QTest::newRow("named") << "rip" << "rip" << false;
    // An empty name has to become a null string. The two compare equal as strings, so a separate
    // column checks for null.
    QTest::newRow("empty name: none") << "" << "" << true;
    // One character outside ASCII becomes one question mark, although it takes two bytes in UTF-8.
    QTest::newRow("non-ASCII") << QString::fromUtf8("r\u00e9g") << "r?g" << false;
}

// Apart from the name, the defaults are the same for all rows: an 8-byte, read-write CPU register
// holding 16, with nothing cached.
void TestHostDebuggerBase::registerFields()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QFETCH(bool, nameIsNull);

    GDBRegister reg(name, 16);
    QCOMPARE(reg.name, kept);
    QCOMPARE(reg.name.isNull(), nameIsNull);
    QCOMPARE(reg.value, quint64(16));
    QCOMPARE(reg.size, 8);
    QCOMPARE(reg.access, int(DebuggerRegister::ReadWrite));
    QVERIFY(reg.description.isEmpty());
    QVERIFY(!reg.isFloating);
    QVERIFY(reg.isCPURegister);
    QVERIFY(!reg.valueCached);
    QCOMPARE(reg.cachedValue, quint64(0));
    int count = -1;
    // Either answer means no bit fields: a null pointer, or a pointer with a count of 0. The count
    // starts at -1, so a non-null pointer with the count left unset fails.
    QVERIFY(!reg.bitFields(count) || count == 0);
}

void TestHostDebuggerBase::gdbTarget()
{
    // The recording host must outlive the target, which is given its address; declaring it first
    // ensures that.
    RecordingHost host(nullptr);
    GDBHostTargetInterface target(&host);
    QCOMPARE(target.name(), QStringLiteral("GDB"));
    QCOMPARE(target.capabilities(), 1060u);
    // The same number split into its flags: 4 + 32 + 1024 = 1060.
    QCOMPARE(target.capabilities(), 0x4u | 0x20u | 0x400u);
    // Gives connected and stopped as two digits, so "1 0" is connected and not stopped.
    const auto state = [&target] { return QStringLiteral("%1 %2").arg(target.isConnected()).arg(target.isStopped()); };
    // Connected from connect to disconnect, whatever the connection text.
    QCOMPARE(state(), QStringLiteral("0 0"));
    target.connect(QStringLiteral("localhost:1234"), true);
    target.connect(QStringLiteral("localhost:1234"));
    QCOMPARE(state(), QStringLiteral("1 0"));
    // One disconnect ends the session even after two connects: connections are not counted.
    target.disconnect(false);
    QCOMPARE(state(), QStringLiteral("0 0"));
    target.connect(QString(), false);
    QCOMPARE(state(), QStringLiteral("1 0"));
    QVERIFY(!target.flashMemory());
    QVERIFY(!target.memory());
    QVERIFY(!target.selectedMemory());
    // These have no effect that this test can see, but they must be accepted while connected and
    // must not reach the host.
    target.reset(true, false);
    target.go();
    target.stop();
    // No attach script runs: the host hears nothing of any of it.
    QVERIFY(target.attach());
    QVERIFY(!target.eraseAllBeforeDownload());
    // The log covers the whole life of the target, so this also rules out host calls during
    // connect and disconnect.
    QCOMPARE(host.calls, QStringList());
}

// Each create() must give a new target that the caller owns, while both targets share the host
// that was given to the factory.
void TestHostDebuggerBase::gdbTargetFactory()
{
    RecordingHost host(nullptr);
    GDBHostTargetInterfaceFactory factory(&host);
    const auto first = factory.create();
    const auto second = factory.create();
    QVERIFY(first && second);
    QVERIFY(first.get() != second.get());
    // The cast matters: the host is compared as the base type that helperFunctions() returns.
    QCOMPARE(first->helperFunctions(), static_cast<TargetInterfaceHelperFunctions *>(&host));
    QCOMPARE(second->helperFunctions(), first->helperFunctions());
    QCOMPARE(first->name(), QStringLiteral("GDB"));
}

// Runs the tests with a core application and no GUI one, so they need no display.
QTEST_GUILESS_MAIN(TestHostDebuggerBase)
#include "tst_hostdebuggerbase.moc"
