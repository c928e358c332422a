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

class StudioToolTip;

QPointer<QWidget> &editorPopup();
bool isEditorPopupVisible();
// Hides the popup, deletes it later and forgets it; nothing without one.
void closeEditorPopup();

// Shows `text` as the data tip at the global position; `hotRect` (in the
// widget's coordinates) keeps it open while the pointer stays inside. The
// tip is made on first use, a child of the host's main window.
void showDataTip(const QPoint &globalPos, const QString &text, QWidget *widget, const QRect &hotRect);
// The data tip, or null when none is open.
StudioToolTip *dataTip();
bool isDataTipVisible();
// Hides the data tip, deletes it later and forgets it; nothing without one.
void closeDataTip();
