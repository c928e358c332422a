#pragma once

#include "editor/core/codeedit.h"

#include <memory>

class CodeEditParser;
class QContextMenuEvent;
class QMenu;
class QShowEvent;
class SymbolicDebuggerInterface;

// The read-only code editor of the Disassembly window: its text is the
// debugger's current disassembly window (source headers, source lines,
// labels and instruction lines), the line-number margin shows each line's
// code address, instruction runs fold under their heading, and moving or
// scrolling past either end grows the debugger's window by 256 bytes with
// the caret kept on its instruction. Breakpoints, run to cursor and set
// next statement go by address. Lines of the editor count from 0, those of
// the debugger from 1.
// Gives the buffer's lines (the texts just set) the fold marks and levels
// of a disassembly: instruction runs fold under their heading.
void markDisassemblyFoldsOf(CodeEditBuffer &buffer, const QStringList &texts);

class DisassemblyCodeEdit : public CodeEdit
{
    Q_OBJECT

public:
    // Bytes the window grows by at either end.
    static constexpr int growthBytes = 256;

    explicit DisassemblyCodeEdit(QWidget *parent = nullptr, const char *name = nullptr);
    ~DisassemblyCodeEdit() override;

    quint64 executionAddress() const { return m_executionAddress; }
    quint64 locationAddress() const { return m_locationAddress; }
    bool hasExecutionPoint() const { return m_hasExecutionPoint; }
    bool isStale() const { return m_stale; }

    // Shows the address (the debugger's window becomes the cached block
    // holding it, else 256 bytes either side) and puts the caret on its line.
    // An execution point becomes the one marked; any other place keeps the
    // mark where it is. The arrow shows while the program is stopped, on
    // its row when the rows shown hold it.
    Q_INVOKABLE void showAddress(quint64 address, bool isExecutionPoint);
    // showAddress of a place (below the heading of a function that starts
    // there) when the debugger lists an instruction at the address;
    // otherwise false, and the view and the debugger's window stay as they
    // were (an empty view tells nobody why).
    bool showCode(quint64 address);
    // The debugger forgets its cached disassembly; the view shows it anew.
    Q_INVOKABLE void refresh();
    // Marks the view stale; a visible view reloads at once.
    Q_INVOKABLE void invalidate();

    // Reads the debugger's text when it differs from the view's (visible
    // view with a debugger only).
    void reload();
    // The execution mark and the caret after a reload; nothing while stale.
    void updateView();
    // Grows the debugger's window at one end, keeping the caret on its
    // instruction.
    void extendDisassembly(bool up);

    // Replaces the text in one transaction and marks the folds.
    void setLines(const QStringList &texts) override;
    bool foldingAvailable() const override;
    qint64 lineAddress(int lineIndex) override;
    int breakpointStateAt(int line, CodeEditLine *record = nullptr, bool *isTracePoint = nullptr) override;
    void setBreakpointState(int line, int state) override;
    bool runToCursor() override;
    bool setNextStatement() override;
    // The menu of a right click in the text; nothing without a debugger.
    void showContextMenu(QContextMenuEvent *event);
    // A right click in the margin opens nothing.
    void showMarginContextMenu(QContextMenuEvent *event);
    // The entries of the text's context menu (tests read them).
    void fillContextMenu(QMenu *menu);

public Q_SLOTS:
    void scrollUp() override;
    void lineUp() override;
    void pageUp() override;
    void scrollDown() override;
    void lineDown() override;
    void pageDown() override;
    void scrollWindow(int rows) override;
    void nextLine();
    void nextPage();
    void prevLine();
    void changeMode(int index);
    void refreshDisassembly();
    void settingChanged(const QString &key) override;

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    SymbolicDebuggerInterface *debugger() const;
    // Set stale, reload when visible, then update the view.
    void markStaleAndUpdate();
    // The caret to a line (debugger numbering, from 1) at its first
    // non-blank character, brought into view (in the middle with `centre`);
    // below 1 the first line.
    void gotoLine(int line, bool centre);
    qint64 addressOfLine(int lineIndex) const;
    int rows() const;
    bool isAtBottom() const;
    bool isAtTop() const;
    bool pastLastPage() const;

    quint64 m_executionAddress = 0;
    quint64 m_locationAddress = 0;
    bool m_hasExecutionPoint = false;
    bool m_stale = true;
    std::unique_ptr<CodeEditParser> m_parser;
};
