#pragma once

#include "forth/scriptengine.h"

#include <QByteArray>
#include <QString>

// The host actions behind the Forth console's IDE words. They reach the
// editor through GuiHost::activeEditor() (its slots called by name; a
// missing editor or slot does nothing) and the main window through
// ConsoleHost.

// Calls one slot of the active code editor ("charLeftExtend", ...).
class EditorMethodWrapper : public MethodWrapper
{
public:
    explicit EditorMethodWrapper(QByteArray slot) : m_slot(std::move(slot)) {}
    void execute(ScriptEngine *engine) override;
    QByteArray slot() const { return m_slot; }

private:
    QByteArray m_slot;
};

// Pops a string and types it at the active editor's caret.
class EditorInsert : public MethodWrapper
{
public:
    void execute(ScriptEngine *engine) override;
};

// Pushes 1 while debugging, else 0.
class DebuggingQuery : public MethodWrapper
{
public:
    void execute(ScriptEngine *engine) override;
};

// Activates a command of the command table by name.
class ActionWrapper : public MethodWrapper
{
public:
    explicit ActionWrapper(QString action) : m_action(std::move(action)) {}
    void execute(ScriptEngine *engine) override;

private:
    QString m_action;
};

// Prints the current frame's locals.
class PrintLocalsWrapper : public MethodWrapper
{
public:
    void execute(ScriptEngine *engine) override;
};

// Pops a string and opens it in the external web browser.
class LaunchBrowserWrapper : public MethodWrapper
{
public:
    void execute(ScriptEngine *engine) override;
};

// The slot an editor word calls: the word without "EDIT-" in lower camel
// case ("EDIT-CHAR-LEFT-EXTEND" -> "charLeftExtend").
QByteArray editorSlotName(const QString &word);

// Defines every host word through the engine, in their documented order.
void defineForthHostWords(ScriptEngine &engine);
