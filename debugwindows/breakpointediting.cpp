// The Breakpoints window's commands that make or change a breakpoint through
// a dialog or an input box, and the program file loaded for the dialogs.

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/breakpointdialogs.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/debugwindowhost.h"
#include "project/projectsystem.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QScopeGuard>

// Finds the file whose symbols describe the project. An executable yields its output file. An
// externally built one yields the value of its symbols property, or its output file when that
// property is missing or empty. Another project type leaves the path empty, which
// loadProjectSymbols takes as nothing to load.
Path breakpointProgramFile(ProjectSystem *system, ProjectElement *project, const QString &configuration)
{
    if (!system || !project)
        return Path();
    const QString type = system->projectType(project, configuration);
    // The output path absolute (flag 1): a relative one is the project
    // directory's, never the IDE's working directory's.
    QString file;
    if (type == QLatin1String("Executable")) {
        file = system->outputFilePath(project, configuration, 1);
    } else if (type == QLatin1String("Externally Built Executable")) {
        if (const PropertyClass *symbols = system->findPropertyClass(QStringLiteral("external_debug_symbols_file_name")))
            file = system->resolvedPropertyValue(project, symbols, configuration);
        if (file.isEmpty())
            file = system->outputFilePath(project, configuration, 1);
    }
    return Path(file);
}

// Loads the program's symbols so that the dialogs have files, lines and symbols to list. A true
// result obliges the caller to call unloadProjectSymbols(true) once the dialog is done; false
// means nothing was loaded and nothing needs undoing.
bool BreakpointWindow::loadProjectSymbols()
{
    const DebugWindowHost *host = debugWindowHost();
    const int state = host->mainWindowState();
    SymbolicDebuggerInterface *debugger = host->debugger();
    if (host->isTargetBusy() || state == 2 || state == 3 || !debugger)
        return false;
    // A set m_programFile callback takes the place of the lookup through the active project and
    // build configuration.
    const Path file = m_programFile ? m_programFile()
                                    : breakpointProgramFile(host->projectSystem(), host->activeProject(),
                                                            host->buildConfiguration());
    if (file.isEmpty())
        return false;
    // The path is remembered because unloading must name the same file, even if the active project
    // or configuration has changed by then.
    m_symbolFile = file;
    // Symbols that did not load leave no file behind.
    auto notLoaded = qScopeGuard([this] { m_symbolFile = Path(); });
    debugger->loadSymbols(file, 0, 0);
    notLoaded.dismiss();
    return true;
}

// The counterpart of loadProjectSymbols, given its result. With false it leaves m_symbolFile and
// the debugger alone.
void BreakpointWindow::unloadProjectSymbols(bool loaded)
{
    if (!loaded)
        return;
    // The debugger is asked for again because it may have gone while the dialog was open. The
    // remembered path is cleared either way.
    if (SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger())
        debugger->unloadSymbols(m_symbolFile);
    m_symbolFile = Path();
}

void BreakpointWindow::newSourceCodeBreakpoint()
{
    newSourceCodeBreakpointAt(Path(), -1);
}

void BreakpointWindow::newFunctionBreakpoint()
{
    newExpressionBreakpoint(true);
}

void BreakpointWindow::newDataBreakpoint()
{
    newExpressionBreakpoint(false);
}

// A line of -1 means that no place is given, and the dialog opens without a preset file or line.
// Another line, such as 42, is put into the line box as the text "42".
void BreakpointWindow::newSourceCodeBreakpointAt(const Path &file, int line)
{
    // Declared outside both guarded steps, because the second one needs the outcome of the first.
    // It stays false if loading throws, so nothing is unloaded that was not loaded.
    bool loaded = false;
    guarded([&] {
        loaded = loadProjectSymbols();
        // Built after the symbols are loaded, since its list is filled from them, and destroyed at
        // the end of this step, before they are unloaded.
        SourceCodeBreakpointDialog dialog(this);
        if (line != -1) {
            dialog.fileEdit()->setText(file.toString());
            setComboText(dialog.lineBox(), QString::number(line));
        }
        if (runDialog(&dialog) == QDialog::Accepted) {
            BreakpointListItem *row = newBreakpointRow();
            BreakpointRecord &record = row->record();
            record.file = Path(dialog.fileEdit()->text());
            record.line = dialog.lineBox()->currentText().toInt();
            record.useHardware = dialog.hardwareCheck()->isChecked();
            record.hardware = dialog.hardwareBox()->currentText();
            record.action = dialog.actionBox()->currentText();
            // The state changes only after the record is complete, because placing a breakpoint
            // reads the file, line and options from it.
            changeState(row, BreakpointEnabled);
            showRow(row);
        }
        repaintAndRefresh();
    });
    guarded([&] { unloadProjectSymbols(loaded); });
}

void BreakpointWindow::newExpressionBreakpoint(bool function)
{
    bool loaded = false;
    guarded([&] {
        loaded = loadProjectSymbols();
        ExpressionBreakpointDialog dialog(this, function);
        // An accepted dialog with an empty expression makes no row: a record without an expression
        // counts as a source line breakpoint when it is edited or placed.
        if (runDialog(&dialog) == QDialog::Accepted && !dialog.expressionEdit()->text().isEmpty()) {
            BreakpointListItem *row = newBreakpointRow();
            BreakpointRecord &record = row->record();
            record.expression = dialog.expressionEdit()->text();
            record.useHardware = dialog.hardwareCheck()->isChecked();
            record.hardware = dialog.hardwareBox()->currentText();
            record.action = dialog.actionBox()->currentText();
            record.isFunctionBreakpoint = function;
            record.trigger = BreakpointRecord::storedTrigger(dialog.triggerBox()->currentText());
            changeState(row, BreakpointEnabled);
            showRow(row);
        }
    });
    guarded([&] { unloadProjectSymbols(loaded); });
}

// Edits the breakpoint at this place if there is one; otherwise opens the dialog for a new one
// with the place filled in.
void BreakpointWindow::editBreakpoint(const Path &file, int line)
{
    guarded([&] {
        if (BreakpointListItem *row = findSourceBreakpoint(file, line))
            editBreakpointItem(row);
        else
            newSourceCodeBreakpointAt(file, line);
    });
}

void BreakpointWindow::editBreakpoint()
{
    bool loaded = false;
    guarded([&] {
        loaded = loadProjectSymbols();
        if (BreakpointListItem *row = selectedRow())
            editBreakpointItem(row);
    });
    guarded([&] { unloadProjectSymbols(loaded); });
}

// Shows the record in the dialog of its kind, chosen by whether it has an expression. The record
// is written only after the dialog is accepted, so cancelling leaves both it and the placed
// breakpoint as they were.
void BreakpointWindow::editBreakpointItem(BreakpointListItem *row)
{
    if (!row)
        return;
    BreakpointRecord &record = row->record();
    if (!record.expression.isEmpty()) {
        ExpressionBreakpointDialog dialog(this, record.isFunctionBreakpoint);
        dialog.expressionEdit()->setText(record.expression);
        if (!record.trigger.isEmpty())
            setComboText(dialog.triggerBox(), record.trigger);
        if (!record.action.isEmpty())
            setComboText(dialog.actionBox(), record.action);
        dialog.hardwareCheck()->setChecked(record.useHardware);
        if (record.useHardware) {
            // Refills the hardware box for the stored action. This has to precede the selection of
            // the stored kind, which the refill would otherwise discard.
            dialog.actionChanged(record.action);
            setComboText(dialog.hardwareBox(), record.hardware);
        }
        if (runDialog(&dialog) != QDialog::Accepted)
            return;
        record.useHardware = dialog.hardwareCheck()->isChecked();
        record.hardware = dialog.hardwareBox()->currentText();
        record.action = dialog.actionBox()->currentText();
        record.trigger = BreakpointRecord::storedTrigger(dialog.triggerBox()->currentText());
        record.expression = dialog.expressionEdit()->text();
        reapplyBreakpoint(row);
        return;
    }
    SourceCodeBreakpointDialog dialog(this);
    dialog.fileEdit()->setText(debugWindowHost()->debugSourcePath(record.file, nullptr).toString());
    // Taking the first listed file refills the line box with that file's breakable lines, so it
    // must happen before the stored line is selected. With an empty list the line is still shown
    // through setComboText below.
    if (QTreeWidgetItem *first = dialog.list()->topLevelItem(0))
        dialog.selectionChanged(first);
    const int lineIndex = dialog.lineBox()->findText(QString::number(record.line), Qt::MatchExactly);
    if (lineIndex >= 0)
        dialog.lineBox()->setCurrentIndex(lineIndex);
    else
        setComboText(dialog.lineBox(), QString::number(record.line));
    if (!record.action.isEmpty())
        setComboText(dialog.actionBox(), record.action);
    dialog.hardwareCheck()->setChecked(record.useHardware);
    // Only a kind that the box offers is selected; an unknown one leaves the current entry in
    // place.
    if (record.useHardware && !record.hardware.isEmpty()) {
        const int unit = dialog.hardwareBox()->findText(record.hardware, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (unit >= 0)
            dialog.hardwareBox()->setCurrentIndex(unit);
    }
    if (runDialog(&dialog) != QDialog::Accepted)
        return;
    record.file = Path(dialog.fileEdit()->text());
    record.line = dialog.lineBox()->currentText().toInt();
    record.useHardware = dialog.hardwareCheck()->isChecked();
    record.hardware = dialog.hardwareBox()->currentText();
    record.action = dialog.actionBox()->currentText();
    reapplyBreakpoint(row);
}

void BreakpointWindow::setIgnoreCount()
{
    guarded([&] {
        BreakpointListItem *row = selectedRow();
        // Leaves only the lambda; without a selected row no dialog opens.
        if (!row)
            return;
        QInputDialog dialog(this);
        dialog.setInputMode(QInputDialog::IntInput);
        dialog.setWindowTitle(QStringLiteral("Breakpoint"));
        dialog.setLabelText(QStringLiteral("Ignore Count:"));
        // The range comes before the value, because the spin box cuts a value down to the range it
        // has at that moment.
        dialog.setIntRange(0, 2147483647);
        dialog.setIntStep(1);
        // The stored count is unsigned and can exceed what an int holds: 3000000000 is shown as
        // 2147483647 instead of turning negative in the conversion.
        dialog.setIntValue(int(std::min<quint32>(row->record().ignoreCount, 2147483647u)));
        if (runDialog(&dialog) != QDialog::Accepted)
            return;
        row->record().ignoreCount = quint32(std::max(0, dialog.intValue()));
        reapplyBreakpoint(row);
    });
}

void BreakpointWindow::resetIgnoreCount()
{
    guarded([&] { reapplyBreakpoint(selectedRow()); });
}
