#pragma once

// The floating frames that all code editors share, at most one of each at a
// time, each held by a guarded pointer: the suggestion and signature popup,
// and the data tip (the value of an expression under the mouse while
// debugging). Closing either hides it and deletes it later.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QKeyEvent;
class StudioToolTip;

QPointer<QWidget> &editorPopup();
bool isEditorPopupVisible();
// Hides the popup, deletes it later and forgets it; nothing without one.
void closeEditorPopup();

// Whether a key that reached one of the editors' popups unclaimed (its
// shortcut override not accepted) belongs to the main window: a Ctrl or Alt
// chord, or a key that types no text and is a command's key in the
// program's command table (F1, F5, F7, F9, Shift+F5, ...). A popup holds
// the keyboard, so the window's shortcut finds no window while it is up:
// the popup closes on such a key, and the shortcut map then runs the
// window's command. A caller whose editor binds the key itself keeps it.
bool isWindowShortcutKey(const QKeyEvent &key);

// Shows `text` as the data tip at the global position; `hotRect` (in the
// widget's coordinates) keeps it open while the pointer stays inside. The
// tip is made on first use, a child of the host's main window.
void showDataTip(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &hotRect);
// The data tip, or null when none is open.
StudioToolTip *dataTip();
bool isDataTipVisible();
// Hides the data tip, deletes it later and forgets it; nothing without one.
void closeDataTip();
