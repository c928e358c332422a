#pragma once

#include <QGenericArgument>
#include <QString>

class CodeEdit;
class QObject;
class QWidget;

// The debug windows of later libraries as the debug control reaches them:
// by class name through the registry of later objects ("BreakpointsWindow",
// "CallStackWindow", "AutosWindow", "ThreadsWindow", "SymbolsWindow", ...).
// A call to a window that is absent, or that lacks the slot, does nothing.
namespace StudioDebugWindows {

QObject *window(const char *className);
// Calls the slot of the window with at most one argument.
void tell(const char *className, const char *method, QGenericArgument argument = QGenericArgument());
// The Disassembly window ("DisassemblyWindow") and its editor ("DisassemblyView").
QWidget *disassemblyWindow();
CodeEdit *disassemblyEditor();
// The text of an environment setting; empty without settings.
QString settingText(const QString &key);

} // namespace StudioDebugWindows
