// LumoraWindow's side of the target program's debug I/O: the terminal
// shown on the first input or output of a run, further program files'
// symbols loaded and dropped, expressions printed on the terminal, and the
// load address asked of the user.

#include "mainwindow/product/lumorawindow.h"

#include "console/debugterminalwidget.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/textvariableview.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/hostfileaccess.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugger/symbolic/targetioserver.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/model/valuetext.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "navigation/symbols/symbolswindow.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentsettings.h"
#include "support/cnumber.h"
#include "support/path.h"
#include "target/targetinterface.h"

#include <QInputDialog>

namespace {

LumoraWindow::LoadAddressQuestion &loadAddressQuestion()
{
    static LumoraWindow::LoadAddressQuestion question;
    return question;
}

bool askWithDialog(QWidget *parent, const QString &error, QString &text)
{
    bool accepted = false;
    const QString label = error.isEmpty() ? QStringLiteral("Enter program load address:")
                                          : error + QStringLiteral("\nEnter program load address:");
    text = QInputDialog::getText(parent, QStringLiteral("Specify Load Address"), label, QLineEdit::Normal, text,
                                 &accepted);
    return accepted;
}

BreakpointWindow *breakpointWindow()
{
    return qobject_cast<BreakpointWindow *>(LaterObjects::instance().object(QStringLiteral("BreakpointsWindow")));
}

// The breakpoints placed again and the Symbols window (once there is one)
// reading the debugger's symbols anew.
void refreshSymbolViews()
{
    if (BreakpointWindow *breakpoints = breakpointWindow())
        breakpoints->applyBreakpoints();
    if (auto *symbols = qobject_cast<SymbolsWindow *>(LaterObjects::instance().object(QStringLiteral("SymbolsWindow"))))
        symbols->reload();
}

} // namespace

void LumoraWindow::setLoadAddressQuestion(LoadAddressQuestion question)
{
    loadAddressQuestion() = std::move(question);
}

void LumoraWindow::inputRequested()
{
    if (m_showTerminalOnInput && !m_debugTerminalWindow->isVisible())
        showWindow(m_debugTerminalWindow, true);
    m_showTerminalOnInput = false;
}

void LumoraWindow::outputWritten()
{
    if (m_showTerminalOnOutput && !m_debugTerminalWindow->isVisible())
        showWindow(m_debugTerminalWindow, false);
    m_showTerminalOnOutput = false;
}

// The file name in the build macros of the project the target serves.
static QString expandedProgramFile(LumoraWindow &window, const QString &fileName)
{
    TargetInterface *target = window.targetInterface();
    ProjectSystem *system = window.projectSystem();
    if (!target || !system || !target->project())
        return fileName;
    return system->expandBuildMacros(target->project(), fileName, target->configuration());
}

void LumoraWindow::debugLoad(const QString &fileName, uint64_t value, const QString &symbolName)
{
    SymbolicDebuggerInterface *current = debugger();
    if (!current)
        return;
    current->loadSymbols(Path(expandedProgramFile(*this, fileName)), value, ~quint64(0));
    if (!symbolName.isEmpty()) {
        try {
            DebuggerBreakpoint *breakpoint = current->setExpressionBreakpoint(nullptr, symbolName, BreakpointOptions());
            current->setStartupCompletionBreakpoint(breakpoint);
            current->setInitialBreakpoint(breakpoint);
        } catch (const DebuggerBreakpointFailure &failure) {
            displayError(QStringLiteral("failed to set debug_load breakpoint at ") + failure.text(), false);
        }
    }
    refreshSymbolViews();
}

void LumoraWindow::debugUnload(const QString &fileName)
{
    SymbolicDebuggerInterface *current = debugger();
    if (!current)
        return;
    current->unloadSymbols(Path(expandedProgramFile(*this, fileName)));
    current->deleteBreakpoint(nullptr);
    if (BreakpointWindow *breakpoints = breakpointWindow()) {
        const QString mode =
            StudioWindowDebuggerHelperFunctions::environmentSettingText("Environment/Debugger/Disassembly Breakpoints");
        breakpoints->resetBreakpoints(mode == QLatin1String("Delete On Debug Stop"));
    }
    refreshSymbolViews();
}

void LumoraWindow::printExpression(const QString &expression)
{
    SymbolicDebuggerInterface *current = debugger();
    if (!current)
        return;
    TextVariableView view = TextVariableView::forExpressionEvaluation(defaultDisplayRadix(),
                                                                      TextViewSettings::fromEnvironment());
    QString shown;
    try {
        DebugContext context;
        context.frame = current->frame(0);
        current->evaluateInto(context.frame ? &context : nullptr, QString(), expression, &view);
        shown = view.text();
    } catch (const ParserException &error) {
        shown = error.message();
    }
    m_debugTerminalWindow->terminal()->appendText(expression + QLatin1Char('=') + shown + QLatin1Char('\n'));
}

bool LumoraWindow::askLoadAddress(std::uint64_t &address)
{
    QString text;
    QString error;
    for (;;) {
        const LoadAddressQuestion &question = loadAddressQuestion();
        if (!(question ? question(this, error, text) : askWithDialog(this, error, text)))
            return false;
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return true;
        quint32 value = 0;
        if (parseCNumber(trimmed, value)) {
            address = value;
            return true;
        }
        // Read as 0 the text would place the program at address 0 unasked.
        error = QStringLiteral("invalid load address");
    }
}

bool LumoraWindow::loadAddress(std::uint64_t &address)
{
    return askLoadAddress(address);
}

bool LumoraWindow::startAddress(std::uint64_t &address)
{
    address = 0;
    return true;
}

void LumoraWindow::serveDebugIO(TargetMemoryInterface *data, TargetMemoryInterface *code, int requestCode,
                                uint32_t a, bool align8)
{
    m_targetIOServer->debugIORequest(data, code, requestCode, a, align8);
}

int LumoraWindow::serveDebugIOCall(TargetMemoryInterface *memory, int operation, uint64_t parameter, bool align8,
                                   bool is64Bit, bool aarch64ArgumentList)
{
    return m_targetIOServer->semihostingRequest(memory, operation, parameter, align8, is64Bit, aarch64ArgumentList);
}

int LumoraWindow::serveDebugIOChar(TargetMemoryInterface *memory, int number, uint64_t argument0, uint64_t argument1,
                                   uint64_t argument2)
{
    return m_targetIOServer->syscallRequest(memory, number, argument0, argument1, argument2);
}

// A new session's target program reaches host files inside its project's
// folders, unless the user now allows it full host file access.
void LumoraWindow::resetDebugIO(const QStringList &arguments, const QStringList &projectFolders)
{
    m_targetIOServer->resetTargetIO(arguments);
    m_targetIOServer->setHostFileAccess(targetHostFileAccess(projectFolders));
}
