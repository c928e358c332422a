#pragma once

#include "support/path.h"

#include <QString>

class QWidget;

// What the main window and the code editor's commands ask of the variable
// windows, through the window set: each does nothing when the window it
// needs is not there.
namespace VariableWindowHooks {

// Before the debug state is refreshed: the next Autos update ages its rows.
void keepAutos();
// When the solution closes (after the session was saved): every Watch
// window's watches go.
void clearWatches();
// The editor's watch commands, on the current Watch window (Watch 1 while
// none is current); the line counts from 1.
void addWatch(const Path &file, int line, const QString &expression);
void removeWatch(const QString &expression);
// The editor's Quick Watch command: the dialog for the file and line, with
// the expression evaluated when there is one, run and deleted.
void quickWatch(QWidget *parent, const Path &file, int line, const QString &expression);

} // namespace VariableWindowHooks
