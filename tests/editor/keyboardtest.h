#pragma once

// Fixtures of the keyboard tests: key combinations pressed on the editor's
// view as a user types them, commands run by key or by slot name, an editor
// shown with a known number of rows, and a recording editor host installed
// for a test's lifetime.

#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "editor/core/codeeditshared.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/keystrokerecorder.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"

#include <QEventLoop>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace keyboardtest {

using Position = CodeEditBufferPosition;
const Position None(-1, -1);

// Presses one key combination ("Shift+End") on the editor's current view.
inline void press(CodeEdit &editor, const QString &keys)
{
    const QKeyCombination combination = QKeySequence::fromString(keys)[0];
    QTest::keyClick(inspect(editor).fields().currentView, combination.key(), combination.keyboardModifiers());
}

// Types text on the view, one key a character.
inline void type(CodeEdit &editor, const QString &text)
{
    QTest::keyClicks(inspect(editor).fields().currentView, text);
}

// A key with an explicit text, as a keyboard layout produces it.
inline void pressWithText(CodeEdit &editor, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Press, inspect(editor).fields().currentView, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, inspect(editor).fields().currentView, key, text, modifiers);
}

// A command: a key combination when it starts with an upper-case letter,
// else the name of a slot of the editor.
inline void run(CodeEdit &editor, const QString &command)
{
    if (command.front().isUpper()) {
        press(editor, command);
        return;
    }
    QVERIFY2(QMetaObject::invokeMethod(&editor, command.toLatin1().constData()), qPrintable(command));
}

inline void runAll(CodeEdit &editor, const QStringList &commands)
{
    for (const QString &command : commands)
        run(editor, command);
}

// An editor shown with `rows` rows, tab size 4, indent size 4, spaces, and
// the caret at `caret`.
inline void prepare(CodeEdit &editor, const QStringList &lines, Position caret = Position(0, 0), int rows = 20)
{
    inspect(editor).buffer().setLines(lines);
    inspect(editor).fields().options.tabSize = 4;
    inspect(editor).fields().options.indentSize = 4;
    inspect(editor).fields().options.useTabs = false;
    QVERIFY(editortest::showWithRows(editor, rows));
    editor.setCaretPosition(caret, true);
    QCOMPARE(inspect(editor).caret().position(), caret);
}

// The editor's selection as (anchor, moving end); None twice for none.
inline QPair<Position, Position> selection(const CodeEdit &editor)
{
    if (!editor.hasSelection())
        return {None, None};
    return {inspect(editor).caret().selectionAnchor(), inspect(editor).caret().selectionEnd()};
}

// Sets an enumerated environment setting to its n-th choice. The choice
// texts come from the GUI strings, which tests do not load: three stand-ins
// are given where the definition has none.
inline void setChoice(const char *key, int n)
{
    EnvironmentPropertyValue *value = environmentSettings->setting(QString::fromLatin1(key));
    QVERIFY2(value, key);
    auto *definition = const_cast<PropertyClass *>(value->propertyClass());
    if (definition->choices().size() <= n)
        definition->setChoices({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    value->setValue(n);
    QCOMPARE(value->intValue(), n);
}

inline void resetShared()
{
    codeEditShared().marginsEnabled = false;
    codeEditShared().overwrite = false;
    codeEditShared().undoMode = 1;
    keystrokeRecorder().cancel();
}

// The command numbers the keystroke recorder holds, in order.
inline QList<int> recordedNumbers()
{
    QList<int> codes;
    for (const Keystroke &keystroke : keystrokeRecorder().keystrokes())
        codes.append(keystroke.code);
    return codes;
}

// Installed for its lifetime: counts beeps and reports a nesting depth.
class RecordingHost : public EditorHost
{
public:
    RecordingHost() { setEditorHost(this); }
    ~RecordingHost() override { setEditorHost(nullptr); }
    RecordingHost(const RecordingHost &) = delete;
    RecordingHost &operator=(const RecordingHost &) = delete;

    int nestedEventDepth() const override { return depth; }
    void beep() override { ++beeps; }

    int depth = 0;
    int beeps = 0;
};

// Asks for the deletion of `object` (through `requestDeletion`) inside a
// nested loop while the host reports it: the object must outlive the loop
// and then go exactly once, the loop not kept busy by re-posts.
inline void verifyDeletedOnceAfterNestedLoop(QObject *object, const std::function<void()> &requestDeletion)
{
    RecordingHost host;
    QPointer<QObject> watched = object;
    int destroyed = 0;
    QObject::connect(object, &QObject::destroyed, [&destroyed] { ++destroyed; });
    QEventLoop nested;
    host.depth = 1;
    QTimer::singleShot(0, object, requestDeletion);
    QTimer::singleShot(200, &nested, [&] {
        host.depth = 0;
        nested.quit();
    });
    nested.exec();
    QVERIFY(watched);
    QCOMPARE(destroyed, 0);
    QTRY_VERIFY(!watched);
    QCOMPARE(destroyed, 1);
}

} // namespace keyboardtest
