/*
 * Builds the console's IDE words out of small wrapper objects and registers them with a script
 * engine. Running a word calls its wrapper's execute(), which takes its argument, if it has one,
 * from the engine's stack and then acts on the editor or the host. Plain editor commands need no
 * code of their own: the slot name is derived from the word's spelling when the word is defined,
 * and looked up on the editor when it runs. Debugger and help commands come from a table of pairs
 * instead.
 */
#include "console/forthhostwords.h"

#include "console/consolehost.h"
#include "framework/documents/edit.h"
#include "support/gui/guihost.h"

#include <QMetaObject>
#include <QStringList>
#include <QWidget>

namespace {

// Invokes a slot by name on the active editor; false when there is no
// editor or no such slot. The words are typed in a console, which has the
// focus: then the editor last active in the main editor area is meant.
bool invokeOnEditor(const char *slot, QGenericArgument argument = QGenericArgument())
{
    QWidget *editor = guiHost()->activeEditor();
    // An active edit that is no QWidget gives null in the cast and so counts as no editor.
    if (!editor)
        editor = dynamic_cast<QWidget *>(guiHost()->activeEdit(true));
    if (!editor)
        return false;
    // The direct call finishes before this returns, so an argument that refers to the caller's
    // local string stays valid and the next word finds the slot's work done.
    return QMetaObject::invokeMethod(editor, slot, Qt::DirectConnection, argument);
}

// Kept apart from the second list because EDIT-INSERT and DEBUGGING? are defined between the two.
// A spelling that does not turn into an existing slot name shows up only when the word runs, as a
// word without effect.
const char *const editorWordsBefore[] = {
    "EDIT-SCROLL-UP", "EDIT-SCROLL-DOWN", "EDIT-CHAR-LEFT", "EDIT-CHAR-LEFT-EXTEND", "EDIT-CHAR-RIGHT",
    "EDIT-CHAR-RIGHT-EXTEND", "EDIT-WORD-LEFT", "EDIT-WORD-LEFT-EXTEND", "EDIT-WORD-RIGHT", "EDIT-WORD-RIGHT-EXTEND",
    "EDIT-LINE-START-TOGGLE", "EDIT-LINE-START-TOGGLE-EXTEND", "EDIT-LINE-END", "EDIT-LINE-END-EXTEND",
    "EDIT-PAGE-UP", "EDIT-PAGE-UP-EXTEND", "EDIT-PAGE-DOWN", "EDIT-PAGE-DOWN-EXTEND", "EDIT-UNDO", "EDIT-REDO",
    "EDIT-UNDO-ALL", "EDIT-REDO-ALL", "EDIT-CUT", "EDIT-COPY", "EDIT-PASTE",
};

const char *const editorWordsAfter[] = {"EDIT-FIND-INCREMENTAL", "EDIT-FIND-DIALOG"};

struct ActionWord
{
    const char *word;
    const char *action;
};

// The command names are spelled out because no rule derives them: HELP-HELP stands for HelpF1Help,
// without a dot, while DEBUG-GO stands for Debug.Go.
const ActionWord actionWords[] = {
    {"DEBUG-GO", "Debug.Go"},
    {"DEBUG-BREAK", "Debug.Break"},
    {"DEBUG-STOP", "Debug.Stop"},
    {"DEBUG-STEP-OVER", "Debug.StepOver"},
    {"DEBUG-STEP-INTO", "Debug.StepInto"},
    {"DEBUG-STEP-OUT", "Debug.StepOut"},
    {"DEBUG-FRAME-UP", "Debug.FrameUp"},
    {"DEBUG-FRAME-DOWN", "Debug.FrameDown"},
    {"DEBUG-SHOW-NEXT", "Debug.ShowNextStatement"},
    {"HELP-ABOUT", "HelpAbout"},
    {"HELP-HELP", "HelpF1Help"},
    {"HELP-FAQ", "HelpFAQ"},
};

} // namespace

QByteArray editorSlotName(const QString &word)
{
    QString rest = word;
    if (rest.startsWith(QLatin1String("EDIT-")))
        rest = rest.mid(5);
    // "LINE-START-TOGGLE" gives line, start, toggle and then "lineStartToggle". Doubled or
    // trailing hyphens leave no empty part, and a word with nothing after "EDIT-" gives an empty
    // name.
    const QStringList parts = rest.toLower().split(QLatin1Char('-'), Qt::SkipEmptyParts);
    QString name;
    for (const QString &part : parts)
        name += name.isEmpty() ? part : part.left(1).toUpper() + part.mid(1);
    return name.toLatin1();
}

void EditorMethodWrapper::execute(ScriptEngine *)
{
    invokeOnEditor(m_slot.constData());
}

void EditorInsert::execute(ScriptEngine *engine)
{
    // The string is popped even without an editor, as the word's stack
    // effect says.
    const QString text = engine->popString();
    invokeOnEditor("insertText", Q_ARG(QString, text));
}

void DebuggingQuery::execute(ScriptEngine *engine)
{
    engine->pushInteger(consoleHost()->isDebugging() ? 1 : 0);
}

void ActionWrapper::execute(ScriptEngine *)
{
    consoleHost()->activateAction(m_action);
}

void PrintLocalsWrapper::execute(ScriptEngine *engine)
{
    engine->printText(consoleHost()->currentFrameLocalsText());
}

void LaunchBrowserWrapper::execute(ScriptEngine *engine)
{
    consoleHost()->externalBrowserShowURL(engine->popString());
}

void defineForthHostWords(ScriptEngine &engine)
{
    auto defineEditorWord = [&engine](const char *word) {
        const QString name = QLatin1String(word);
        engine.defineWord(name, new EditorMethodWrapper(editorSlotName(name)));
    };
    for (const char *word : editorWordsBefore)
        defineEditorWord(word);
    engine.defineWord(QStringLiteral("EDIT-INSERT"), new EditorInsert);
    engine.defineWord(QStringLiteral("DEBUGGING?"), new DebuggingQuery);
    for (const char *word : editorWordsAfter)
        defineEditorWord(word);
    for (const ActionWord &entry : actionWords)
        engine.defineWord(QLatin1String(entry.word), new ActionWrapper(QLatin1String(entry.action)));
    engine.defineWord(QStringLiteral(".LOCALS"), new PrintLocalsWrapper);
    engine.defineWord(QStringLiteral("LAUNCH-BROWSER"), new LaunchBrowserWrapper);
}
