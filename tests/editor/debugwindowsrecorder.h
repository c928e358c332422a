#pragma once

// An editor host whose debugger windows record what the editor asks, with a
// Breakpoints window of (path, line) -> state and trace flag and a Watch
// list that drops only the first equal watch, as the real windows do.

#include "editor/core/editorhost.h"
#include "support/path.h"

#include <QMap>
#include <QPair>
#include <QStringList>

namespace editortest {

class RecordingDebugWindows : public EditorDebugWindows
{
public:
    struct Breakpoint
    {
        int state = 0;
        bool trace = false;
    };

    int findSourceBreakpoint(const Path &path, int line, bool *isTracePoint) override
    {
        asked.append(line);
        const Breakpoint found = breakpoints.value({path.toString(), line});
        if (isTracePoint)
            *isTracePoint = found.trace;
        return found.state;
    }
    void setBreakpoint(const Path &path, int line, int state) override
    {
        calls.append(QStringLiteral("set %1 %2 %3").arg(path.toString()).arg(line).arg(state));
        breakpoints[{path.toString(), line}].state = state;
    }
    void setExpressionBreakpoint(const Path &path, int line, const QString &expression) override
    {
        calls.append(QStringLiteral("expression %1 %2 %3").arg(path.toString()).arg(line).arg(expression));
    }
    void editBreakpoint(const Path &path, int line) override
    {
        calls.append(QStringLiteral("edit %1 %2").arg(path.toString()).arg(line));
    }
    void locateDisassembly(qint64 address) override
    {
        calls.append(QStringLiteral("disassembly 0x%1").arg(address, 0, 16));
    }
    void addWatch(const Path &path, int line, const QString &expression) override
    {
        calls.append(QStringLiteral("watch %1 %2 %3").arg(path.toString()).arg(line).arg(expression));
        watches.append(expression);
    }
    void removeWatch(const QString &expression) override
    {
        calls.append(QStringLiteral("unwatch %1").arg(expression));
        watches.removeOne(expression);
    }
    void showWatchWindow() override { calls.append(QStringLiteral("show watch")); }
    void locateMemory(const QString &address, const QString &size) override
    {
        calls.append(QStringLiteral("memory %1 %2").arg(address, size));
    }
    void quickWatch(CodeEdit *, const Path &path, int line, const QString &expression) override
    {
        calls.append(QStringLiteral("quick %1 %2 %3").arg(path.toString()).arg(line).arg(expression));
    }
    void runScript(const Path &path, const QString &text) override
    {
        calls.append(QStringLiteral("script %1 %2").arg(path.toString(), text));
    }

    QMap<QPair<QString, int>, Breakpoint> breakpoints;
    QList<int> asked;
    QStringList calls;
    QStringList watches;
};

// Installed for its lifetime.
class RecordingEditorHost : public EditorHost
{
public:
    RecordingEditorHost() { setEditorHost(this); }
    ~RecordingEditorHost() override { setEditorHost(nullptr); }
    EditorDebugWindows *debugWindows() override { return &windows; }
    EditorDebugger *editorDebugger() override { return currentDebugger; }

    RecordingDebugWindows windows;
    // The debugger the editors see; null: none.
    EditorDebugger *currentDebugger = nullptr;
};

} // namespace editortest
