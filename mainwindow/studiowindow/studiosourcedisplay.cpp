// The source location's displays: the program counter shown in its source
// or the disassembly, the editor's data tips, the evaluation context of the
// debug windows and the status bar's context menu.

#include "mainwindow/studiowindow/studiosourcelocation.h"

#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/textvariableview.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debuglocatedialog.h"
#include "debugwindows/model/valuetext.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/studiodebugwindows.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QScopeGuard>

namespace {

// Data tips show values in decimal; the variable windows' display formats
// are theirs.
constexpr int dataTipRadix = 10;


// The two forms of a data tip: a table of the value's formats for numbers
// when the user turned format rows on, else one line. The expression comes
// from the editor's text and is escaped, as is the value's text.
QString dataTipText(const QString &expression, const TextVariableView &view)
{
    DebugValue value;
    if (anyTooltipFormatEnabled() && view.value(value) && value.isNumeric())
        return QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>") + expression.toHtmlEscaped()
               + QStringLiteral("</u>&nbsp;&nbsp;&nbsp;</b></center><p><table border=\"0\" cellpadding=\"0\" "
                                "cellspacing=\"0\">")
               + valueTooltipHtml(value) + QStringLiteral("</table></p><p></p>");
    // Tool tips read text that looks like HTML as HTML ("a<b" would start a
    // tag): the line is made HTML for certain, both texts escaped, the
    // blanks round it kept.
    return QStringLiteral("<nobr>&nbsp;&nbsp;%1 = %2&nbsp;&nbsp;</nobr>")
        .arg(expression.toHtmlEscaped(), view.text().toHtmlEscaped());
}

} // namespace

Frame *StudioSourceLocation::currentDebugContext() const
{
    const int state = m_window->state();
    const bool stopped = state == StudioWindow::DebugRunning || state == StudioWindow::DebugStopped;
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    if (!debugger || !(m_window->isTargetConnected() || stopped) || m_window->selectedFrame() == -1)
        return nullptr;
    return debugger->frame(m_window->selectedFrame());
}

void StudioSourceLocation::locateToAddress()
{
    if (runDebugLocateDialog(m_window))
        m_window->updateDebugState();
}

void StudioSourceLocation::locateToPC(SymbolicDebuggerAddress pc)
{
    m_window->clearExecutionMarks();
    const bool disassemblyHadFocus = StudioDebugOperations::disassemblyFocused();
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    if (!debugger)
        return;
    debugger->locateAddress(pc);
    QString sourceName;
    QString function;
    Path file;
    int line = 0;
    quint64 address = pc;
    quint64 extra = 0;
    debugger->frameLocation(debugger->frame(0), sourceName, file, function, line, address, extra);
    m_window->selectCallFrame(-1);
    m_window->updateDebugActions();

    m_window->setDisplayEnabled(false);
    m_window->setFocusOnShow(false);
    const auto restore = qScopeGuard([this] {
        m_window->setDisplayEnabled(true);
        m_window->setFocusOnShow(true);
    });
    const auto showAddress = [pc](CodeEdit *disassembly) {
        if (disassembly)
            QMetaObject::invokeMethod(disassembly, "showAddress", Qt::DirectConnection, Q_ARG(quint64, pc),
                                      Q_ARG(bool, true));
    };
    CodeEdit *disassembly = StudioDebugWindows::disassemblyEditor();
    showAddress(disassembly);
    const auto showDisassembly = [this, disassembly, &showAddress] {
        // A window not made before is made here, and shows the address too.
        if (QWidget *window = StudioDebugWindows::disassemblyWindow()) {
            if (!disassembly)
                showAddress(StudioDebugWindows::disassemblyEditor());
            m_window->showWindow(window);
        }
    };
    if (file.isEmpty()) {
        showDisassembly();
        return;
    }
    if (file.isRelative())
        m_window->findLocatedFile(sourceName, file, file);
    CodeEdit *source = m_window->locateSourceFile(sourceName, file);
    // An editor with unsaved changes may no longer match the program's lines.
    if (source && source->isModified()) {
        showDisassembly();
        return;
    }
    if (source) {
        m_window->showWindow(source);
        source->setExecutionLine(line);
    }
    if (disassemblyHadFocus)
        showDisassembly();
}

void StudioSourceLocation::dataTipRequested(CodeEdit *editor, int line, const QString &expression)
{
    const int state = m_window->state();
    const bool stopped = state == StudioWindow::DebugRunning || state == StudioWindow::DebugStopped;
    SymbolicDebuggerInterface *debugger = m_window->debugger();
    if (state < StudioWindow::DebugRunning || state == StudioWindow::StateNotSet || !debugger
        || !environmentSettingOn(QStringLiteral("Environment/Debugger/Show Data Tips")) || !(m_window->isTargetConnected() || stopped)
        || m_window->selectedFrame() == -1)
        return;
    Frame *frame = debugger->frame(m_window->selectedFrame());
    if (!frame || !editor)
        return;
    TextVariableView view =
        TextVariableView::forDataTip(dataTipRadix, TextViewSettings::fromEnvironment());
    try {
        QString sourceName;
        DebugContext context;
        context.frame = frame;
        context.file = debugSourcePath(editor->path(), sourceName);
        context.line = line + 1;
        context.macrosAllowed = true;
        if (!debugger->evaluateInto(&context, expression, expression, &view))
            return;
        editor->appendTipText(dataTipText(expression, view));
    } catch (const ParserException &) {
        // A text under the mouse that is no expression shows no tip.
    }
}

void StudioSourceLocation::showStatusBarMenu(const QPoint &pos)
{
    StudioPopupMenu menu(m_window);
    if (GUIBuilder *builder = GUIBuilder::instance())
        builder->build(&menu, QStringLiteral("StatusBarMenu"));
    if (QAction *copy = commandTable ? commandTable->findCommand(QStringLiteral("CopyStatusBarMessage")) : nullptr) {
        StudioStatusBar *bar = m_window->studioStatusBar();
        copy->setEnabled(bar && !bar->currentMessage().isEmpty());
    }
    menu.removeShortcuts();
    menu.exec(pos);
}

void StudioWindow::showStatusBarMenu(const QPoint &pos)
{
    if (StudioSourceLocation *location = sourceLocation())
        location->showStatusBarMenu(pos);
}
