/*
 * Stands between a debug window and the main window: queries return public fields, commands are
 * turned into text. Most commands end there and change no answer, so a test that expects a new
 * state must set the field itself. The exceptions are the text export, which keeps its lines, and
 * connecting a target, which really disconnects and connects the interfaces it is given. A
 * recorded command is logged before its effect, so an entry says that it was asked for, not that
 * it succeeded.
 */
#pragma once

// A DebugWindowHost for the debug-window tests: it answers the queries from
// fields the test sets and records every command, in order, as
// "name arguments". The signals are raised by the test itself (emit
// host.onConnect()).

#include "debugwindows/debugwindowhost.h"
#include "support/bookmark.h"
#include "target/targetinterface.h"

#include <QStringList>

#include <functional>
#include <QWidget>

// Used here only as a pointer, so a declaration is enough.
class CodeEdit;

class TestDebugWindowHost : public DebugWindowHost
{
public:
    int state = 0;
    SymbolicDebuggerInterface *currentDebugger = nullptr;
    // Independent of the connected pointer further down: connectTargetInterface does not change
    // this flag, and setting it connects nothing.
    bool targetConnected = false;
    bool targetBusy = false;
    DebugContext *context = nullptr;
    int frame = -1;
    // What newTextEditor answers (null: no editor).
    CodeEdit *textEditor = nullptr;
    // What activeCodeEdit answers.
    CodeEdit *codeEdit = nullptr;
    // Grows for the life of the host; a test that looks at one step alone clears it first.
    QStringList calls;

    int mainWindowState() const override { return state; }
    SymbolicDebuggerInterface *debugger() const override { return currentDebugger; }
    bool isTargetConnected() const override { return targetConnected; }
    bool isTargetBusy() const override { return targetBusy; }
    DebugContext *currentDebugContext() const override { return context; }
    int currentFrame() const override { return frame; }
    CodeEdit *activeCodeEdit() const override { return codeEdit; }
    // Only recorded. currentFrame goes on answering with the old frame until the test sets it.
    void setCurrentFrame(int index) override { record(QStringLiteral("setCurrentFrame %1").arg(index)); }

    void locateTextEditor(const Path &path, int column, int line) override
    {
        record(QStringLiteral("locateTextEditor %1 %2 %3").arg(path.toString()).arg(column).arg(line));
    }
    void locateDisassembly(quint64 address) override
    {
        record(QStringLiteral("locateDisassembly 0x%1").arg(address, 0, 16));
    }
    void locateToPC(quint64 address) override { record(QStringLiteral("locateToPC 0x%1").arg(address, 0, 16)); }
    void updateDebugState() override { record(QStringLiteral("updateDebugState")); }
    void updateEditor(bool breakpointsChanged) override
    {
        // Flags are written as 1 or 0, here and in the other commands.
        record(QStringLiteral("updateEditor %1").arg(breakpointsChanged ? 1 : 0));
    }
    void refreshAfterContextChange() override { record(QStringLiteral("refreshAfterContextChange")); }
    void stopAll(bool all) override { record(QStringLiteral("stopAll %1").arg(all ? 1 : 0)); }
    CodeEdit *newTextEditor(const QString &nameTemplate) override
    {
        record(QStringLiteral("newTextEditor ") + nameTemplate);
        return textEditor;
    }
    QWidget *newBinaryDocument(const QByteArray &bytes) override
    {
        // Only the number of bytes is kept, and the caller gets null instead of a document.
        record(QStringLiteral("newBinaryDocument %1").arg(bytes.size()));
        return nullptr;
    }
    void exportToTextEditor(const QString &title, const QStringList &lines) override
    {
        record(QStringLiteral("exportToTextEditor ") + title);
        // Replaces the lines of an earlier export, while the titles of all exports stay in calls.
        exported = lines;
    }
    void showWindow(QWidget *window) override { record(QStringLiteral("showWindow ") + nameOf(window)); }
    void focusWindow(QWidget *window) override { record(QStringLiteral("focusWindow ") + nameOf(window)); }
    void focusEditor(QWidget *editor) override { record(QStringLiteral("focusEditor ") + nameOf(editor)); }
    void showError(const QString &text) override { record(QStringLiteral("showError ") + text); }
    void locateBookmark(const Bookmark &bookmark) override
    {
        record(QStringLiteral("locateBookmark %1 %2").arg(bookmark.url()).arg(bookmark.line()));
    }
    // What installScriptObjects does (nothing when unset).
    std::function<void(ESContext *)> scriptObjects;
    void installScriptObjects(ESContext *context) override
    {
        // Calling an empty std::function throws, hence the check. This call leaves no entry in the
        // log.
        if (scriptObjects)
            scriptObjects(context);
    }

    // The lines of the last text export.
    QStringList exported;

    // --- Targets: connectTargetInterface disconnects the connected target
    // (unless keepConnected is set, as when the user declines to stop the
    // debugger) and connects the given one.
    TargetInterface *connected = nullptr;
    // The request is still recorded, but neither the old nor the new target is touched.
    bool keepConnected = false;
    const TargetInterfaceFactories *factories = nullptr;

    TargetInterface *connectedTargetInterface() const override { return connected; }
    // A null target means disconnect only. The project element and the last string are ignored.
    void connectTargetInterface(TargetInterface *target, bool ask, ProjectElement *, const QString &) override
    {
        record(QStringLiteral("connectTargetInterface %1 %2")
                   .arg(target ? target->name() : QStringLiteral("(none)"))
                   .arg(ask ? 1 : 0));
        if (keepConnected)
            return;
        // Done even when the same target is given again, which therefore goes through a disconnect
        // and a new connect.
        if (connected)
            connected->disconnect(false);
        connected = nullptr;
        if (target) {
            // Connects with the connection the target already has set.
            target->connect(target->connection());
            // A target that failed to connect is not kept, so connectedTargetInterface then
            // answers null.
            connected = target->isConnected() ? target : nullptr;
        }
    }
    // Drops the pointer so that it does not outlive the target. The target is not disconnected,
    // and nothing is recorded; another target that is connected stays.
    void forgetTargetInterface(TargetInterface *target) override
    {
        if (connected == target)
            connected = nullptr;
    }
    void showTargetOutput(bool clear) override { record(QStringLiteral("showTargetOutput %1").arg(clear ? 1 : 0)); }
    const TargetInterfaceFactories *targetInterfaceFactory() const override { return factories; }

private:
    void record(const QString &call) { calls.append(call); }
    // Widgets appear in the log by object name, so a test can compare calls without knowing
    // pointers. A null widget is written as "(none)".
    static QString nameOf(const QWidget *widget) { return widget ? widget->objectName() : QStringLiteral("(none)"); }
};
