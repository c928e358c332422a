/*
 * Plays the debugger side of a BreakpointWindow from tables the test fills in. A placement is
 * logged first; then its key is looked up in `outcomes`, and the call returns null, throws, or
 * stores a RecordedBreakpoint that the debugger owns and hands out as a raw pointer. The host
 * supplies the session's debuggers, and WindowRig ties log, debuggers, host and window together in
 * an order that keeps each alive as long as its users. A test sets the scripted fields, starts a
 * session with debugWith() or debugWithA(), drives the window and then compares the log.
 */
#pragma once

// Scripted debuggers for the Breakpoints window's tests: every breakpoint
// call is recorded, in order, as "<debugger> <call> <what>" into one log the
// debuggers share; the answers come from fields the test sets. The host
// answers the session's debuggers and maps every file to itself under the
// load file "prog.elf" (or the one the test sets).

#include "debugwindows/breakpointwindow.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/symbolic/testdebugger.h"

#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"

#include <QMap>

#include <memory>

namespace breakpointtest {

// `name` is the placement key, which need not be unique: placing the same key twice makes two
// separate objects.
class RecordedBreakpoint : public DebuggerBreakpoint
{
public:
    QString name;
    quint64 address = 0;
    quint32 ignoreCount = 0;
    QString descriptionText;

    quint32 currentIgnoreCount() const override { return ignoreCount; }
    QString description() const override { return descriptionText; }
    quint64 startAddress() const override { return address; }
    quint32 size() const override { return 2; }
};

class ScriptedDebugger : public StubDebugger<SymbolicDebuggerInterface>
{
public:
    // The base gets the address of a member that is not constructed yet, so its constructor may
    // keep the pointer but not use the object.
    ScriptedDebugger(const QString &name, QStringList *log) : StubDebugger(&m_owner), m_name(name), m_log(log) {}

    // How a placement of a key ("main.c:12" or the expression) is answered:
    // "null", "failure" (DebuggerBreakpointFailure "refused"), "error"
    // (HException "link lost"), "unset" (made, not set, message "no code");
    // any other key gets a set breakpoint.
    QMap<QString, QString> outcomes;
    // Start addresses of the breakpoints made, by key.
    QMap<QString, quint64> addresses;
    // addressOfLine answers, by "file:line" (file name only).
    QMap<QString, quint64> lineAddresses;
    // Separate from the host's `loadFile`, though both start as "prog.elf"; a test that renames
    // one has to consider the other.
    QStringList loadFiles{QStringLiteral("prog.elf")};
    QStringList exceptionNames;
    // Stays as the test set it: setSpecialBreakpointEnabled() logs the switch but does not change
    // this set, so isSpecialBreakpointEnabled() keeps giving the same answer.
    QSet<QString> exceptionsOnByDefault;
    QStringList files;
    // Keyed by the whole path text, unlike `lineAddresses`, which uses the file name alone.
    QMap<QString, QList<int>> lines;
    QStringList functions;
    QStringList dataSymbols;
    QStringList triggers;
    QStringList actions;
    QMap<QString, QStringList> actionArguments;
    // Borrowed pointers, which deleteBreakpoint() does not take out; remove an entry here before
    // its breakpoint is deleted.
    std::set<DebuggerBreakpoint *> hits;
    QString hitName;
    QString hitGroup;
    // Owns the breakpoints in placement order. The pointers handed out stay valid while the vector
    // grows, because only the unique_ptrs move.
    std::vector<std::unique_ptr<RecordedBreakpoint>> placed;

    // Gives the earliest placement still held under that key, or null when it was refused, deleted
    // or not made.
    RecordedBreakpoint *breakpointNamed(const QString &name) const
    {
        for (const auto &breakpoint : placed)
            if (breakpoint->name == name)
                return breakpoint.get();
        return nullptr;
    }

    DebuggerBreakpoint *setSourceBreakpoint(const QString &loadFile, const Path &file, int line,
                                            const BreakpointOptions &options) override
    {
        const QString key = file.fileName() + QLatin1Char(':') + QString::number(line);
        record(QStringLiteral("source ") + key + optionText(options) + QStringLiteral(" in ") + loadFile);
        return answer(key, options);
    }
    DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *, const QString &expression,
                                                const BreakpointOptions &options) override
    {
        // Logged before answer() can throw, so a refused placement leaves its entry too. The
        // expression is the key exactly as given.
        record(QStringLiteral("expression ") + expression + optionText(options));
        return answer(expression, options);
    }
    void deleteBreakpoint(DebuggerBreakpoint *breakpoint) override
    {
        // The cast holds only for a pointer that came from answer(); null is not accepted.
        auto *recorded = static_cast<RecordedBreakpoint *>(breakpoint);
        record(QStringLiteral("delete ") + recorded->name);
        // The name has to be logged before this erase, which destroys the object. Matching by
        // pointer leaves another breakpoint with the same key in place.
        placed.erase(std::remove_if(placed.begin(), placed.end(),
                                    [&](const auto &owned) { return owned.get() == recorded; }),
                     placed.end());
    }
    QStringList loadFileNames() override { return loadFiles; }
    quint64 addressOfLine(const QString &, const Path &file, int line) override
    {
        // A line without an entry answers all ones rather than 0, which keeps address 0 usable as
        // a scripted answer.
        return lineAddresses.value(file.fileName() + QLatin1Char(':') + QString::number(line), ~quint64(0));
    }
    QString specialBreakpoints(QStringList &names) override
    {
        names = exceptionNames;
        return QStringLiteral("C++ Exceptions");
    }
    bool isSpecialBreakpointEnabled(const QString &name) override { return exceptionsOnByDefault.contains(name); }
    void setSpecialBreakpointEnabled(const QString &name, bool enabled) override
    {
        record(QStringLiteral("exception ") + name + (enabled ? QStringLiteral(" on") : QStringLiteral(" off")));
    }
    std::set<DebuggerBreakpoint *> hitBreakpoints() override { return hits; }
    QString hitBreakpointName(QString &group) override
    {
        group = hitGroup;
        return hitName;
    }
    // sourceFiles throws HException "lists lost".
    bool listsThrow = false;
    QStringList sourceFiles() override
    {
        if (listsThrow)
            throw HException(QStringLiteral("lists lost"));
        return files;
    }
    void linesWithCode(const QString &, const Path &file, QList<int> &found) override
    {
        // Replaces what the caller's list held; a file without an entry leaves it empty.
        found = lines.value(file.toString());
    }
    QStringList symbolNames(const QString &, bool functionsOnly) override
    {
        return functionsOnly ? functions : dataSymbols;
    }
    QStringList triggerTypes() override { return triggers; }
    QStringList breakpointActions() override { return actions; }
    QStringList breakpointActionArguments(const QString &action) override { return actionArguments.value(action); }
    // loadSymbols throws HException "no symbols" after recording the load.
    bool loadThrows = false;
    void loadSymbols(const Path &image, quint64, quint64) override
    {
        record(QStringLiteral("load ") + image.toString());
        if (loadThrows)
            throw HException(QStringLiteral("no symbols"));
    }
    void unloadSymbols(const Path &image) override { record(QStringLiteral("unload ") + image.toString()); }

    // ---- what the window never reaches
    quint32 accessibleBytes(const QString &, quint64) override { return 0; }
    void dumpMemory(const QString &, quint64, quint32, int, bool, MemoryDump *) override {}
    void writeMemoryValue(const QString &, quint64, quint64, int, bool) override {}
    quint32 readMemory(const QString &, quint64, quint32, unsigned char *) override { return 0; }
    quint32 writeMemory(const QString &, quint64, quint32, const unsigned char *) override { return 0; }
    QString disassembleInstruction(quint64, int &length, bool &, quint64 &) override
    {
        length = 0;
        return QString();
    }
    void readMemoryForDisassembly(quint64, quint32, unsigned char *) override {}
    bool lineStartingAt(quint64, Path &, int &) override { return false; }
    bool labelAt(quint64, QString &) override { return false; }

private:
    // Options at their defaults add nothing, so a plain placement logs just its key. The order is
    // fixed, hardware, argument, count, because tests compare whole strings.
    static QString optionText(const BreakpointOptions &options)
    {
        QString text;
        if (options.useHardware)
            text += QStringLiteral(" hw");
        if (!options.actionArgument.isEmpty())
            text += QLatin1Char(' ') + options.actionArgument;
        if (options.ignoreCount)
            text += QStringLiteral(" count=") + QString::number(options.ignoreCount);
        return text;
    }
    void record(const QString &call) { m_log->append(m_name + QLatin1Char(' ') + call); }
    // A key without an entry yields an empty outcome and falls through to success. The three
    // refusals leave before anything is stored, so `placed` holds just the breakpoints that were
    // really returned, including the "unset" ones. Without an entry in `addresses` the address is
    // 0.
    DebuggerBreakpoint *answer(const QString &key, const BreakpointOptions &options)
    {
        const QString outcome = outcomes.value(key);
        if (outcome == QLatin1String("null"))
            return nullptr;
        if (outcome == QLatin1String("failure"))
            throw DebuggerBreakpointFailure(QStringLiteral("refused"));
        if (outcome == QLatin1String("error"))
            throw HException(QStringLiteral("link lost"));
        auto breakpoint = std::make_unique<RecordedBreakpoint>();
        breakpoint->name = key;
        breakpoint->address = addresses.value(key);
        breakpoint->ignoreCount = options.ignoreCount;
        breakpoint->descriptionText = m_name + QStringLiteral(" holds ") + key;
        if (outcome == QLatin1String("unset")) {
            breakpoint->isSet = false;
            breakpoint->message = QStringLiteral("no code");
        }
        placed.push_back(std::move(breakpoint));
        // The local pointer is empty after the move, so the address is read back from the vector.
        return placed.back().get();
    }

    StudioWindowDebuggerHelperFunctions m_owner;
    QString m_name;
    // Not owned; the list has to outlive the debugger.
    QStringList *m_log;
};

class BreakpointTestHost : public TestDebugWindowHost
{
public:
    QList<SymbolicDebuggerInterface *> session;
    // The load file every file is mapped under.
    QString loadFile = QStringLiteral("prog.elf");

    QList<SymbolicDebuggerInterface *> debuggers() const override { return session; }
    CodeEdit *locateSourceFile(const QString &text, const Path &path, int line) override
    {
        // Goes to the host's own `calls`, not to the log the debuggers share. The null result
        // stands for no editor opened.
        calls.append(QStringLiteral("locateSourceFile %1 %2 %3").arg(text, path.toString()).arg(line));
        return nullptr;
    }
    Path debugSourcePath(const Path &path, QString *scopeText) const override
    {
        // The caller may pass null when it does not want the scope. An empty path belongs to no
        // load file and gets an empty scope.
        if (scopeText)
            *scopeText = path.isEmpty() ? QString() : loadFile;
        return path;
    }
};

// A window over a host with two scripted debuggers, A current; the host
// states "debugging" (3) or idle (0).
struct WindowRig
{
    WindowRig()
    {
        // Installed before the window is made, so the window's constructor already finds this
        // host.
        setDebugWindowHost(&host);
        window = std::make_unique<BreakpointWindow>(QStringLiteral("Breakpoints"), QIcon(), "BreakpointWindow",
                                                    nullptr, "BreakpointWindow");
    }
    ~WindowRig()
    {
        // The rows go before the debuggers.
        window.reset();
        // Cleared after the window is gone, so its teardown still has a host, and before `host`
        // itself is destroyed.
        setDebugWindowHost(nullptr);
    }

    // Only sets the host's fields; nothing here notifies the window. `current` is not added to
    // `all`, so the caller lists it there as well.
    void debugWith(ScriptedDebugger *current, QList<SymbolicDebuggerInterface *> all)
    {
        host.state = 3;
        host.currentDebugger = current;
        host.session = std::move(all);
    }
    // B stays out of the session until a test names it through debugWith().
    void debugWithA() { debugWith(a.get(), {a.get()}); }
    void stopDebugging()
    {
        // Ends the session only: both debuggers live on with their placed breakpoints, and the log
        // keeps its entries.
        host.state = 0;
        host.currentDebugger = nullptr;
        host.session.clear();
    }

    // Declared before the debuggers, which take its address; members are destroyed in reverse, so
    // the log outlasts them.
    QStringList log;
    std::unique_ptr<ScriptedDebugger> a = std::make_unique<ScriptedDebugger>(QStringLiteral("A"), &log);
    std::unique_ptr<ScriptedDebugger> b = std::make_unique<ScriptedDebugger>(QStringLiteral("B"), &log);
    BreakpointTestHost host;
    std::unique_ptr<BreakpointWindow> window;
};

} // namespace breakpointtest
