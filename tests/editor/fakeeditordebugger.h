#pragma once

// A debugger as the code editor sees it, for the editor's tests: no
// program loaded, no line with code, both caret-line commands refused. A
// test overrides the answers it asks for, and installs it through an
// editor host's debugger().

#include "editor/core/editordebugger.h"
#include "support/path.h"

namespace editortest {

class FakeEditorDebugger : public EditorDebugger
{
public:
    QStringList loadedFiles() override { return {}; }
    quint64 addressOfLine(const QString &, const Path &, int) override { return ~quint64(0); }
    bool setRunToLineBreakpoint(const QString &, const Path &, int) override { return false; }
    bool setNextStatement(const QString &, const Path &, int) override { return false; }
};

} // namespace editortest
