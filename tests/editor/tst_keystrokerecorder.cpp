// The keystroke recorder all code editors share: its states, what the
// recording hooks keep in each, and the typed text of an editor reaching it.

#include "editor/commands/keystrokerecorder.h"
#include "editor/core/codeedit.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QTest>

namespace {

using Keystroke = KeystrokeRecorder::Keystroke;

// Runs the steps named by letters through the editor's recording commands
// (the main window's entry points): s start, p pause, r resume, t stop,
// c cancel, x clear, and a digit records that command code.
void run(const QString &steps)
{
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 's': CodeEditCommandOperations::startMacroRecording(); break;
        case 'p': CodeEditCommandOperations::pauseMacroRecording(); break;
        case 'r': CodeEditCommandOperations::resumeMacroRecording(); break;
        case 't': CodeEditCommandOperations::stopMacroRecording(); break;
        case 'c': CodeEditCommandOperations::cancelMacroRecording(); break;
        case 'x': CodeEditCommandOperations::clearRecordedMacro(); break;
        // A digit becomes its own value, so "12" records the codes 1 and 2. digitValue() gives -1
        // for a character that is not a digit, so a mistyped letter would be recorded as -1 and
        // show up in the comparison.
        default: recordMacroCommand(step.digitValue()); break;
        }
    }
}

} // namespace

class KeystrokeRecorderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // All tests use the one shared recorder. Cancelling makes it idle and empty, so no row starts
    // with the keystrokes or the state of the row before.
    void init() { keystrokeRecorder().cancel(); }

    void states_data()
    {
        QTest::addColumn<QString>("steps");
        // The state as a number: 0 is idle, 1 is recording. No row ends while paused.
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("idle records nothing") << "12" << 0 << QList<int>{};
        QTest::newRow("recording keeps the order") << "s123" << 1 << QList<int>{1, 2, 3};
        // Code 2 arrives between pause and resume and is dropped, while 1 from before the pause
        // stays, which leaves 1, 3.
        QTest::newRow("paused records nothing") << "s1p2r3" << 1 << QList<int>{1, 3};
        QTest::newRow("stop keeps the recording") << "s12t3" << 0 << QList<int>{1, 2};
        QTest::newRow("cancel forgets it") << "s12c" << 0 << QList<int>{};
        QTest::newRow("start from idle forgets the last") << "s12ts3" << 1 << QList<int>{3};
        // A second start is ignored while recording, so 3 is added to 1, 2. In the row above, the
        // stop in between makes the start begin afresh.
        QTest::newRow("start while recording keeps it") << "s12s3" << 1 << QList<int>{1, 2, 3};
        QTest::newRow("resume only from paused") << "s1tr2" << 0 << QList<int>{1};
        QTest::newRow("pause only while recording") << "p" << 0 << QList<int>{};
        QTest::newRow("clear after stop") << "s12tx" << 0 << QList<int>{};
        // Clearing empties the list but leaves the state at 1, so the 3 that follows is still
        // kept.
        QTest::newRow("clear while recording goes on recording") << "s12x3" << 1 << QList<int>{3};
    }
    void states()
    {
        QFETCH(QString, steps);
        QFETCH(int, state);
        QFETCH(QList<int>, codes);
        KeystrokeRecorder &recorder = keystrokeRecorder();
        run(steps);
        QCOMPARE(int(recorder.state()), state);
        QList<int> recorded;
        for (const Keystroke &keystroke : recorder.keystrokes())
            recorded.append(keystroke.code);
        QCOMPARE(recorded, codes);
    }

    void textAndCommandsInOrder()
    {
        keystrokeRecorder().start();
        recordMacroCommand(57);
        recordMacroText(134, QStringLiteral("ab"));
        recordMacroCommand(89);
        const QList<Keystroke> expected{{57, QString()}, {134, QStringLiteral("ab")}, {89, QString()}};
        QCOMPARE(keystrokeRecorder().keystrokes(), expected);
    }

    void editorCommandsRecord()
    {
        CodeEdit editor;
        // The text is put straight into the buffer before recording starts, so only the three
        // actions below can appear in the result.
        inspect(editor).buffer().setLines({QStringLiteral("word")});
        keystrokeRecorder().start();
        QTest::keyClicks(&editor, QStringLiteral("x"));
        editor.selectWord();
        editor.bookmarkToggle();
        // Typed text arrives as code 134 with its characters; the two commands carry a code and an
        // empty text.
        const QList<Keystroke> expected{{134, QStringLiteral("x")}, {89, QString()}, {103, QString()}};
        QCOMPARE(keystrokeRecorder().keystrokes(), expected);
    }
};

TESSARY_GUI_TEST_MAIN(KeystrokeRecorderTest)
#include "tst_keystrokerecorder.moc"
