#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Path;

// What the code editor asks the current debugger of its lines: whether a
// line holds code, and the two commands that act on the caret line. The
// editor declares it so that it links no debugger: the debug side (the main
// window, over its symbolic debugger) implements it, and EditorHost::
// editorDebugger() hands it out while a debugger is there. A file is named as
// the debug information knows it: the load file and the debug path that
// GuiHost::debugSourcePath gives; lines count from 1.
class EditorDebugger
{
public:
    virtual ~EditorDebugger() = default;

    // The program files whose debug information is loaded; the editor dims
    // the rows without code only while there is one.
    virtual QStringList loadedFiles() = 0;
    // The lowest address of the line's code; ~0 when it has none.
    virtual quint64 addressOfLine(const QString &loadFile, const Path &file, int line) = 0;
    // Whether painting may ask addressOfLine now without waiting for a busy
    // debugger; when not, the row is painted without the answer and asked
    // again at its next paint.
    virtual bool answersLinesNow() { return true; }
    // Run to Cursor: a temporary hardware breakpoint on the line, hit once;
    // false when the debugger set none. The debugger's exception when it
    // cannot set one (an HException) passes through to the caller.
    virtual bool setRunToLineBreakpoint(const QString &loadFile, const Path &file, int line) = 0;
    // Set Next Statement: the program continues at the line; false when it
    // cannot.
    virtual bool setNextStatement(const QString &loadFile, const Path &file, int line) = 0;
};
