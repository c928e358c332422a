#pragma once

// The application's override cursor as a stack: each push must be paired
// with one pop, exactly as Qt's own override-cursor stack pairs them.

class QCursor;

// Pushes the busy (wait) cursor.
void setWaitCursor();
// Pushes the given cursor.
void pushOverrideCursor(const QCursor &cursor);
// Removes the cursor pushed last; the one below it (or none) shows again.
// Nothing happens when the stack is empty.
void popOverrideCursor();
