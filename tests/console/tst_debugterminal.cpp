// The debugged program's terminal: typed input queued line by line and taken
// off and shown again around program output, the VT key table, the log file,
// and the colour mapping for light backgrounds.
#include "console/debugterminalwidget.h"
#include "framework/guibuilder/guibuilder.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/menus/studiopopupmenu.h"

#include "tests/console/environmentfixture.h"
#include "tests/guitest.h"
#include "tests/widgets/textlogtest.h"

#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using textlogtest::SchemeHost;

namespace {

// Decides whether the terminal takes its text colours from the scheme or swaps black and white.
// The menu test and the colour test both change it.
const QString colorsKey = QStringLiteral("Debug Terminal/Use Window System Colors");
// The full block fills its whole character cell, so a pixel from the middle of the cell shows the
// pure text colour.
const QChar block(0x2588);

QStringList lines(const DebugTerminalWidget &terminal)
{
    return terminal.lineTexts();
}

// Feeds the text through key events one character at a time, so each character takes the same
// route as a user's key. A line feed becomes the Return key, which is what completes a line in the
// terminal.
void type(DebugTerminalWidget &terminal, const QString &keys)
{
    for (QChar c : keys) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(&terminal, Qt::Key_Return);
        else
            QTest::keyClicks(&terminal, QString(c));
    }
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // The marker text keeps a file that cannot be opened apart from an empty one, which several
    // tests expect.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

// Each test makes its own terminals, so queued input and log files do not carry over. The colour
// setting is shared by the whole run, and the tests that depend on it set it before they make a
// terminal.
class DebugTerminalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_environment = std::make_unique<consoletest::EnvironmentFixture>();
        m_settings = m_environment->settings();
        QVERIFY(m_settings);
        // Later tests use the result of this lookup without a null check.
        QVERIFY(m_settings->setting(colorsKey));
    }

    // A prompt, a typed word, Return and one more character; then output.
    void outputAroundPendingInput()
    {
        DebugTerminalWidget terminal;
        terminal.output(QStringLiteral("$ "));
        QCOMPARE(lines(terminal), (QStringList{"$ "}));
        type(terminal, QStringLiteral("abc\nx"));
        QCOMPARE(lines(terminal), (QStringList{"$ abc", "x"}));
        // The queue holds one entry per completed line plus a last one for the line being typed.
        QCOMPARE(terminal.pendingInput(), (QStringList{"abc", "x"}));
        terminal.output(QStringLiteral("O\n"));
        // The typed text is taken off first, so "O" continues the prompt's line. The line feed
        // ends that line and the two pending entries are shown again below it.
        QCOMPARE(lines(terminal), (QStringList{"$ O", "abc", "x"}));
        // The program reads the line: it stays in the log as typed text.
        QCOMPARE(terminal.readLine(), QStringLiteral("abc"));
        terminal.output(QStringLiteral("P\n"));
        // With "abc" read, just "x" is still pending. It is taken off for "P" and drawn again
        // underneath, while "abc" keeps its place.
        QCOMPARE(lines(terminal), (QStringList{"$ O", "abc", "P", "x"}));
        // Return right after a prompt: the output starts on the next line.
        DebugTerminalWidget second;
        second.output(QStringLiteral("> "));
        type(second, QStringLiteral("\n"));
        second.output(QStringLiteral("Q\n"));
        // After Return both queue entries are empty. The output goes below the prompt as "Q", and
        // the two empty entries account for the two empty lines at the end.
        QCOMPARE(lines(second), (QStringList{"> ", "Q", "", ""}));
    }

    void emptyOutputTouchesNothing()
    {
        QTemporaryDir dir;
        DebugTerminalWidget terminal;
        QVERIFY(terminal.setLogFile(dir.filePath(QStringLiteral("log")), true));
        type(terminal, QStringLiteral("ab"));
        terminal.output(QString());
        QCOMPARE(lines(terminal), (QStringList{"ab"}));
        // Typed text is not written to the log file, and the empty output adds nothing either.
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("log"))), QByteArray());
    }

    void readingTypedInput()
    {
        DebugTerminalWidget terminal;
        QVERIFY(!terminal.hasInput());
        // Zero stands for "nothing queued", so the reader is not blocked.
        QCOMPARE(terminal.readChar(), 0);
        QVERIFY(terminal.readLine().isNull());
        type(terminal, QStringLiteral("ab\nc"));
        // Counts completed lines: the "c" is readable by character but is not a line yet.
        QCOMPARE(terminal.linesAvailable(), 1);
        QVERIFY(terminal.hasInput());
        QList<int> codes;
        // One call more than the four queued characters, to reach the 0 at the end of the input.
        for (int i = 0; i < 5; ++i)
            codes.append(terminal.readChar());
        QCOMPARE(codes, (QList<int>{'a', 'b', '\n', 'c', 0}));
        // Reading past the line feed removes the finished entry. An empty queue is still one empty
        // entry, the line about to be typed.
        QCOMPARE(terminal.pendingInput(), QStringList{QString()});
        QVERIFY(!terminal.hasInput());
    }

    void readingLines()
    {
        DebugTerminalWidget terminal;
        type(terminal, QStringLiteral("ab\nc"));
        QCOMPARE(terminal.readLine(), QStringLiteral("ab"));
        QCOMPARE(terminal.pendingInput(), QStringList{"c"});
        // An unfinished line is not handed out, and the refused call leaves "c" in the queue.
        QVERIFY(terminal.readLine().isNull());
        QCOMPARE(terminal.pendingInput(), QStringList{"c"});
        DebugTerminalWidget empty;
        type(empty, QStringLiteral("\n"));
        QCOMPARE(empty.pendingInput(), (QStringList{QString(), QString()}));
        const QString line = empty.readLine();
        // A null string means that no line is complete, whereas an empty but non-null string is a
        // line holding just Return. Callers must test isNull() to tell them apart.
        QVERIFY(!line.isNull());
        QVERIFY(line.isEmpty());
    }

    void takingInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("taken");
        QTest::newRow("line and typed part") << "L1\nL2" << "L1\nL2";
        // The queue is then "L1" and an empty entry. Joined by a line feed they give "L1\n", so
        // the text shows whether the last line was completed.
        QTest::newRow("one complete line") << "L1\n" << "L1\n";
        QTest::newRow("nothing") << "" << "";
    }
    void takingInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, taken);
        DebugTerminalWidget terminal;
        type(terminal, typed);
        QCOMPARE(terminal.takeInput(), taken);
        QCOMPARE(terminal.pendingInput(), QStringList{QString()});
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("queued");
        // The escape character that begins the cursor and editing key sequences.
        const QString e(QChar(27));
        // The key decides here and not the event's text: a backspace character comes in and code
        // 127 is queued.
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << QString(QChar(127));
        QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << "\n";
        QTest::newRow("Enter") << int(Qt::Key_Enter) << "\r" << "\n";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "" << e + "[3~";
        QTest::newRow("Home") << int(Qt::Key_Home) << "" << e + "[H";
        QTest::newRow("End") << int(Qt::Key_End) << "" << e + "[F";
        QTest::newRow("Left") << int(Qt::Key_Left) << "" << e + "[D";
        QTest::newRow("Up") << int(Qt::Key_Up) << "" << e + "[A";
        QTest::newRow("Right") << int(Qt::Key_Right) << "" << e + "[C";
        QTest::newRow("Down") << int(Qt::Key_Down) << "" << e + "[B";
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << "" << e + "[5~";
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << "" << e + "[6~";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << e << e;
        // The event has no modifier set, so the control character in its text is what gets queued.
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "\x03" << "\x03";
        QTest::newRow("letter") << int(Qt::Key_Q) << "q" << "q";
        QTest::newRow("F1 sends nothing") << int(Qt::Key_F1) << "" << "";
        QTest::newRow("Insert sends nothing") << int(Qt::Key_Insert) << "" << "";
        QTest::newRow("e acute is U+00E9") << int(Qt::Key_Eacute) << "\u00e9" << "\u00e9";
        // U+20AC is 8364, too large for the one-byte range, so it is dropped, while U+00E9 above
        // is 233 and passes.
        QTest::newRow("beyond 255 sends nothing") << int(Qt::Key_unknown) << "\u20ac" << "";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, queued);
        DebugTerminalWidget terminal;
        QSignalSpy available(&terminal, &DebugTerminalWidget::inputAvailable);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&terminal, &press);
        QCOMPARE(terminal.takeInput(), queued);
        // A key that queues several characters still signals once: Delete adds four characters in
        // one step. A key that sends nothing does not signal.
        QCOMPARE(available.size(), queued.isEmpty() ? 0 : 1);
    }

    // The editing and cursor keys as a user presses them.
    void vtKeysByKeyClick_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("queued");
        const QString e(QChar(27));
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QString(QChar(127));
        QTest::newRow("Return") << int(Qt::Key_Return) << "\n";
        QTest::newRow("Enter") << int(Qt::Key_Enter) << "\n";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << e + "[3~";
        QTest::newRow("Home") << int(Qt::Key_Home) << e + "[H";
        QTest::newRow("End") << int(Qt::Key_End) << e + "[F";
        QTest::newRow("Left") << int(Qt::Key_Left) << e + "[D";
        QTest::newRow("Up") << int(Qt::Key_Up) << e + "[A";
        QTest::newRow("Right") << int(Qt::Key_Right) << e + "[C";
        QTest::newRow("Down") << int(Qt::Key_Down) << e + "[B";
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << e + "[5~";
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << e + "[6~";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << e;
        // Tab has to arrive as a character in the queue and not be used up for moving the keyboard
        // focus.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t";
        QTest::newRow("F5") << int(Qt::Key_F5) << "";
    }
    void vtKeysByKeyClick()
    {
        QFETCH(int, key);
        QFETCH(QString, queued);
        DebugTerminalWidget terminal;
        // Sends a press and a release, so a release that queued something would show up as extra
        // text.
        QTest::keyClick(&terminal, Qt::Key(key));
        QCOMPARE(terminal.takeInput(), queued);
    }

    void accentedCharacterIsReadWithItsCode()
    {
        DebugTerminalWidget terminal;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
        QApplication::sendEvent(&terminal, &press);
        QCOMPARE(terminal.readChar(), 0xE9);
    }

    void backspaceIsQueuedNotErased()
    {
        DebugTerminalWidget terminal;
        type(terminal, QStringLiteral("ab"));
        QTest::keyClick(&terminal, Qt::Key_Backspace);
        // The erase code is passed on behind "ab", which leaves the editing of the line to the
        // program that reads it.
        QCOMPARE(terminal.pendingInput(), QStringList{QStringLiteral("ab") + QChar(127)});
    }

    void pasteOfTwoLines()
    {
        DebugTerminalWidget terminal;
        terminal.setCanPaste(true);
        QSignalSpy available(&terminal, &DebugTerminalWidget::inputAvailable);
        QApplication::clipboard()->setText(QStringLiteral("one\ntwo\n"));
        terminal.paste();
        // The whole paste is announced with one signal, although it completes two lines.
        QCOMPARE(available.size(), 1);
        // The final line feed completes "two" and opens an empty entry, so there are three entries
        // for two available lines.
        QCOMPARE(terminal.pendingInput(), (QStringList{"one", "two", ""}));
        QCOMPARE(terminal.linesAvailable(), 2);
    }

    void echoOff()
    {
        DebugTerminalWidget terminal;
        terminal.setEchoInput(false);
        QSignalSpy available(&terminal, &DebugTerminalWidget::inputAvailable);
        terminal.output(QStringLiteral("prompt> "));
        type(terminal, QStringLiteral("xy"));
        // Without echo the keys are still queued and signalled, one signal for each; just the
        // drawing is left out.
        QCOMPARE(available.size(), 2);
        QCOMPARE(lines(terminal), (QStringList{"prompt> "}));
        // The output must not eat the program's own text for unechoed input.
        terminal.output(QStringLiteral("out\n"));
        // Pending text is drawn after the output even with echo off. Taking it from the queue then
        // leaves it in the log, so the next output continues that line as "xymore".
        QCOMPARE(lines(terminal), (QStringList{"prompt> out", "xy"}));
        QCOMPARE(terminal.takeInput(), QStringLiteral("xy"));
        terminal.output(QStringLiteral("more\n"));
        QCOMPARE(lines(terminal), (QStringList{"prompt> out", "xymore", ""}));
    }

    void logFile_data()
    {
        QTest::addColumn<bool>("truncate");
        QTest::addColumn<QByteArray>("expected");
        // The log is UTF-8: the two accented letters take two bytes each.
        QTest::newRow("truncate") << true << QByteArray("gr\xc3\xbc\xc3\x9f\nend");
        QTest::newRow("append") << false << QByteArray("old\ngr\xc3\xbc\xc3\x9f\nend");
    }
    void logFile()
    {
        QFETCH(bool, truncate);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("terminal.log"));
        {
            // The inner block closes this file, which writes "old" to disk before the terminal
            // opens the same path.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old\n");
        }
        DebugTerminalWidget terminal;
        QVERIFY(terminal.setLogFile(path, truncate));
        terminal.output(QStringLiteral("gr\u00fc\u00df\n"));
        terminal.output(QStringLiteral("end"));
        QCOMPARE(fileBytes(path), expected); // flushed after each piece
        // An empty path ends the logging and counts as success. A file that cannot be opened, as
        // in the missing folder below, returns false.
        QVERIFY(terminal.setLogFile(QString(), true));
        terminal.output(QStringLiteral("not logged"));
        QCOMPARE(fileBytes(path), expected);
        QVERIFY(!terminal.setLogFile(dir.filePath(QStringLiteral("no/such/dir/log")), true));
    }

    void clearEmptiesTheLogFileAndTheInput()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("terminal.log"));
        DebugTerminalWidget terminal;
        QVERIFY(terminal.setLogFile(path, true));
        terminal.output(QStringLiteral("text\n"));
        type(terminal, QStringLiteral("typed"));
        terminal.clear();
        QCOMPARE(fileBytes(path), QByteArray());
        QCOMPARE(terminal.pendingInput(), QStringList{QString()});
        terminal.output(QStringLiteral("after"));
        // Logging goes on after clear() and restarts at the beginning of the emptied file.
        QCOMPARE(fileBytes(path), QByteArray("after"));
    }

    // An erase sequence in the program's output clears the lines only: the
    // log file and the typed input stay.
    void eraseSequenceKeepsLogFileAndInput()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("terminal.log"));
        DebugTerminalWidget terminal;
        QVERIFY(terminal.setLogFile(path, true));
        terminal.output(QStringLiteral("first\n"));
        type(terminal, QStringLiteral("ab\nc"));
        terminal.output(QStringLiteral("\x1b[2Jtop\n"));
        QCOMPARE(terminal.pendingInput(), (QStringList{"ab", "c"}));
        // The log receives the program's bytes as they came, including the erase sequence itself.
        QCOMPARE(fileBytes(path), QByteArray("first\n\x1b[2Jtop\n"));
        // Compares just the last three lines, so the test does not depend on what the erase leaves
        // above them.
        QCOMPARE(lines(terminal).mid(lines(terminal).size() - 3), (QStringList{"top", "ab", "c"}));
    }

    void exportsTheLinesWithTheirEscapes()
    {
        // The host is not passed to the terminal; having it exist is enough for the export to
        // reach it. It is therefore made before the terminal and outlives it.
        struct ExportHost : SchemeHost
        {
            void exportToTextEditor(const QString &title, const QStringList &lines) override
            {
                exported = title;
                exportedLines = lines;
            }
            QString exported;
            QStringList exportedLines;
        } host;
        DebugTerminalWidget terminal;
        terminal.output(QStringLiteral("\x1b[31mred\nplain"));
        terminal.exportToTextEditor();
        QCOMPARE(host.exported, QStringLiteral("Debug Terminal"));
        // The colour sequence stays in the line where it was sent. The second line has none of its
        // own, although the colour was not reset in between.
        QCOMPARE(host.exportedLines, (QStringList{"\x1b[31mred", "plain"}));
    }

    // The menu adds the export and the colour setting's checkable entry,
    // made by the process's GUI builder, which stays the process's builder.
    void contextMenuEntries_data()
    {
        QTest::addColumn<bool>("withBuilder");
        QTest::newRow("the process's builder") << true;
        QTest::newRow("no builder") << false;
    }
    void contextMenuEntries()
    {
        QFETCH(bool, withBuilder);
        std::unique_ptr<GUIBuilder> builder(withBuilder ? new GUIBuilder() : nullptr);
        // Making a builder registers it as the process's instance; in the other row the instance
        // has to be null.
        QCOMPARE(GUIBuilder::instance(), builder.get());
        EnvironmentPropertyValue *colors = m_settings->setting(colorsKey);
        // Sets a known start, so the check mark below reflects the setting and the trigger has to
        // turn it off.
        colors->setValue(true);
        DebugTerminalWidget terminal;
        StudioPopupMenu menu(&terminal);
        terminal.addContextMenuItems(&menu);
        // Filling the menu must neither replace the builder nor leave one behind where there was
        // none.
        QCOMPARE(GUIBuilder::instance(), builder.get());
        QStringList texts;
        QAction *entry = nullptr;
        for (QAction *action : menu.actions()) {
            texts.append(action->text());
            if (action->isCheckable())
                entry = action;
        }
        QVERIFY2(texts.contains(QStringLiteral("Export to Text Editor")), qPrintable(texts.join(u'|')));
        QVERIFY(entry);
        QVERIFY(entry->isChecked());
        entry->trigger();
        QVERIFY(!colors->booleanValue());
        // Puts the shared setting back for the tests that follow.
        colors->setValue(true);
    }

    void windowSystemColours_data()
    {
        QTest::addColumn<bool>("useWindowSystemColors");
        QTest::addColumn<int>("sgr");
        QTest::addColumn<QColor>("colour");
        // Lives just long enough to look up the expected colours. The test makes its own host.
        SchemeHost scheme;
        // Code 37 asks for white and 30 for black. With the setting off the two are exchanged, and
        // with it on they come from the scheme.
        QTest::newRow("37 black") << false << 37 << QColor(Qt::black);
        QTest::newRow("30 white") << false << 30 << QColor(Qt::white);
        QTest::newRow("37 scheme") << true << 37 << scheme.colors.value(QStringLiteral("terminal-white"));
        QTest::newRow("30 scheme") << true << 30 << scheme.colors.value(QStringLiteral("terminal-black"));
    }
    void windowSystemColours()
    {
        QFETCH(bool, useWindowSystemColors);
        QFETCH(int, sgr);
        QFETCH(QColor, colour);
        // Qt silently substitutes a missing font, so the resolved family is compared before pixels
        // are measured.
        QVERIFY2(QFontInfo(QFont(QStringLiteral("DejaVu Sans Mono"))).family() == QLatin1String("DejaVu Sans Mono"),
                 "the probe draws with DejaVu Sans Mono (Debian fonts-dejavu-core)");
        m_settings->setting(colorsKey)->setValue(useWindowSystemColors);
        SchemeHost host;
        DebugTerminalWidget terminal;
        QPalette colours = terminal.palette();
        // The two greys differ from the black and white expected with the setting off, so text
        // drawn in a plain palette colour cannot pass for a mapped one.
        colours.setColor(QPalette::Base, QColor(128, 128, 128));
        colours.setColor(QPalette::Text, QColor(64, 64, 64));
        terminal.setPalette(colours);
        terminal.setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        terminal.setCursorStyle(TextLogWidget::NoCursor);
        terminal.resize(300, 120);
        // For 37 this sends the escape sequence "[37m" and then the block character.
        terminal.output(QStringLiteral("\x1b[%1m").arg(sgr) + block);
        terminal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&terminal));
        QCoreApplication::processEvents();
        const QRect contents = terminal.contentsRect();
        const QPoint cell(contents.left() + terminal.gutterWidth() + int(0.5 * terminal.characterWidth()),
                          contents.top() + terminal.lineHeight() / 2);
        GUITEST_VERIFY_COLOR(terminal.grab().toImage(), cell, colour, 12);
    }

private:
    // Owns the settings and their temporary folder, so it has to last for the whole run;
    // m_settings points into it.
    std::unique_ptr<consoletest::EnvironmentFixture> m_environment;
    EnvironmentSettings *m_settings = nullptr;
};

TESSARY_GUI_TEST_MAIN(DebugTerminalTest)
#include "tst_debugterminal.moc"
