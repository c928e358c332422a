#pragma once

// An editor held across a question, a box or a nested event loop, during
// which the window may close and delete it: `get()` is the editor while it
// lives and null once it went. Edit is no Qt object; the object it is part
// of (the editor's widget) is watched.

#include "framework/documents/edit.h"

#include <QObject>
#include <QPointer>

class EditGuard
{
public:
    explicit EditGuard(Edit *editor = nullptr) : m_editor(editor), m_object(dynamic_cast<QObject *>(editor)) {}

    Edit *get() const { return m_object ? m_editor : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    Edit *m_editor;
    QPointer<QObject> m_object;
};
