#pragma once

// The floating suggestion and signature popup that all code editors share:
// at most one exists at a time, held by a guarded pointer.

#include <QPointer>
#include <QWidget>

QPointer<QWidget> &editorPopup();
bool isEditorPopupVisible();
// Hides the popup, deletes it later and forgets it; nothing without one.
void closeEditorPopup();
