// The script consoles as the user drives them. JavaScript: values printed
// as node's String() prints them, errors, uncaught values from a host
// object, the context's life and a runaway line stopped or its context
// deleted from a timer; the script window's pages. Forth: lines typed into the
// console print what gforth prints for them, the " OK" and ">" prompts, the
// errors, Tab completion, a very long line run whole, a runaway line
// stopped from a timer, the host words against a recording host and an
// editor with named slots, and the banner.

#include "console/consolehost.h"
#include "console/forthhostwords.h"
#include "console/fsconsole.h"
#include "console/javascriptconsole.h"
#include "console/scriptwindow.h"
#include "script/esclass.h"
#include "script/esexception.h"
#include "forth/forthinterpreter.h"
#include "support/gui/guihost.h"

#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QIcon>
#include <QMenu>
#include <QStackedWidget>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

// A host function "fail" that throws the plain value 42.
class FailClass : public ESClass
{
public:
    FailClass() : ESClass("fail") {}
    void call(ESContext *, ESObject *, ESObject *, int, ESValue *) override
    {
        // The thrown value is a plain number, not an Error object, so the console has no message
        // to read from it. javaScriptErrorsAndUncaughtValues expects it to print "Uncaught
        // exception: 42"; the text "host failure" does not appear there.
        throw ESException(ESValue::number(42), QStringLiteral("host failure"));
    }
};

// Constructing one installs it as the console host, so a test declares it before the console that
// is to report to it. It carries out nothing itself: requests end up in the lists below, and a
// test sets debugging to choose what the host answers.
class RecordingHost : public ConsoleHost
{
public:
    RecordingHost() { setConsoleHost(this); }
    void addScriptObjects(ESContext *context) override
    {
        ESMethodDescriptor descriptor;
        ESClass::defineMethod(&descriptor, "fail", "fail", 0, false, 0);
        // Defining the function on the global object lets a typed line call fail() by its bare
        // name. The function is given the address of the failClass member, so the host has to
        // outlive the console's contexts; declared first on the stack, it is destroyed last.
        context->defineNativeFunction(context->globalObject(), descriptor, context->functionPrototype(),
                                      &failClass);
        // One call arrives per context made, not per line: javaScriptContextLife sees 1 after two
        // lines and 2 once a deleted context has been replaced.
        ++scriptContexts;
    }
    FailClass failClass;
    int scriptContexts = 0;
    bool isDebugging() const override { return debugging; }
    // The .LOCALS word prints this text unchanged. Its line end matters, since forthHostWords
    // compares the output with it included.
    QString currentFrameLocalsText() const override { return QStringLiteral("x = 1\n"); }
    bool activateAction(const QString &name) override
    {
        actions.append(name);
        return true;
    }
    void externalBrowserShowURL(const QString &url) override { urls.append(url); }
    // Each Forth line that is typed asks for the focus once, so forthPrompts finds four entries
    // after four lines.
    void focusWindow(QWidget *widget) override { focused.append(widget); }

    bool debugging = false;
    QStringList actions;
    QStringList urls;
    QList<QWidget *> focused;
};

// An editor with a few of the code editor's slots, by name.
class FakeEditor : public QWidget
{
    Q_OBJECT
public:
    // Holds the slot names in the order they were called. insertText adds its argument after a
    // colon, as in "insertText:abc", so that one comparison covers both the call and its text.
    QStringList calls;
public Q_SLOTS:
    // The editor words find these by name, so the names must match what editorSlotName answers:
    // EDIT-CHAR-LEFT-EXTEND becomes charLeftExtend. There is deliberately no undo slot here, and
    // EDIT-UNDO leaves no entry in the list.
    void charLeftExtend() { calls.append(QStringLiteral("charLeftExtend")); }
    void findDialog() { calls.append(QStringLiteral("findDialog")); }
    void insertText(const QString &text) { calls.append(QStringLiteral("insertText:") + text); }
};

// Stands in as the GUI host for as long as it lives and takes itself out on destruction, so that a
// later test does not reach a host that is gone.
class EditorHost : public WindowOnlyGuiHost
{
public:
    EditorHost() { setGuiHost(this); }
    ~EditorHost() override { setGuiHost(nullptr); }
    QWidget *activeEditor() const override { return editor; }
    // Not owned: it points at an editor on the test's stack. Null means that no editor is active,
    // the case in which the editor words do nothing.
    QWidget *editor = nullptr;
};

// Types a line into the console and presses Return; answers the log line
// that holds the typed text and its output.
QString typeLine(FSConsole &console, const QString &line)
{
    // The input line is the last line of the log. Its index is taken before Return because the
    // output and the new input line are appended behind it, after which the last line is a
    // different one.
    const int lineIndex = console.lineCount() - 1;
    console.setInputString(line);
    // The key event is delivered synchronously, so the click returns after the whole line has run.
    // The tests with a runaway line depend on this: their timer has to fire while this call is
    // still on the stack.
    QTest::keyClick(&console, Qt::Key_Return);
    return console.lineText(lineIndex);
}

// What the line printed: the log text after the typed line and its blank,
// up to the closing " OK".
QString outputOf(FSConsole &console, const QString &line)
{
    const int first = console.lineCount() - 1;
    typeLine(console, line);
    QStringList lines;
    // Output may span several lines, so every line from the typed one on is taken, except the
    // last, which is already the next input line.
    for (int i = first; i < console.lineCount() - 1; ++i)
        lines.append(console.lineText(i));
    // Cuts the typed text and one blank. For "DEBUGGING? ." that is 12 + 1 characters, so
    // "DEBUGGING? . 0  OK" becomes "0  OK", and taking off " OK" leaves "0 " with the blank that
    // the Forth word . prints after a number.
    QString text = lines.join(QLatin1Char('\n')).mid(line.size() + 1);
    if (text.endsWith(QLatin1String(" OK")))
        text.chop(3);
    return text;
}

// Types a line into a JavaScript console; answers what it printed before
// the next prompt.
QString evaluateLine(JavaScriptConsole &console, const QString &line)
{
    // Starts one line further down than typeLine does, because this console prints its answer
    // below the typed line and not behind it. A line that prints nothing gives an empty list and
    // so an empty string.
    const int first = console.lineCount();
    console.setInputString(line);
    QTest::keyClick(&console, Qt::Key_Return);
    QStringList lines;
    for (int i = first; i < console.lineCount() - 1; ++i)
        lines.append(console.lineText(i));
    return lines.join(QLatin1Char('\n'));
}

// Supplies the expected value by evaluating the same expression in node. A missing program or a
// hang answers a marker text in angle brackets, so that the comparison fails with the reason
// visible.
QString nodeString(const QString &expression)
{
    const QString node = testrequire::requireProgram(QStringLiteral("node"), QStringLiteral("nodejs"));
    if (node.isEmpty())
        return QStringLiteral("<node missing>");
    QProcess process;
    // The expression is passed as an argument and not pasted into the script, so its quotes need
    // no escaping. The "--" ends node's own options; without it an expression such as "-1/0" would
    // be read as one. With -e, argv[1] is the first argument after it.
    process.start(node, {QStringLiteral("-e"), QStringLiteral("process.stdout.write(String(eval(process.argv[1])))"),
                         QStringLiteral("--"), expression});
    if (!process.waitForFinished(30000))
        return QStringLiteral("<node hung>");
    // process.stdout.write adds no line end, so the text can be compared without trimming.
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Supplies the expected output for a Forth line. The added "bye" makes gforth leave after the
// line; without it, it would go on to wait for input until the time limit.
QString gforthOutput(const QString &line)
{
    const QString gforth = testrequire::requireProgram(QStringLiteral("gforth"), QStringLiteral("gforth"));
    if (gforth.isEmpty())
        return QStringLiteral("<gforth missing>");
    QProcess process;
    process.start(gforth, {QStringLiteral("-e"), line + QStringLiteral(" bye")});
    if (!process.waitForFinished(30000))
        return QStringLiteral("<gforth hung>");
    return QString::fromLatin1(process.readAllStandardOutput());
}

// Reduces an output to its decimal numbers, in order, so that differences in blanks and framing do
// not count.
QStringList numbersIn(const QString &text)
{
    QStringList numbers;
    // The look-around parts reject digits that touch a letter, a digit or an angle bracket on the
    // outside. The depth that .S prints is dropped that way: "<3> 1 2 3" gives 1, 2 and 3, and
    // "<0>" gives nothing.
    static const QRegularExpression number(QStringLiteral("(?<![<\\w])-?\\d+(?![>\\w])"));
    for (const QRegularExpressionMatch &match : number.globalMatch(text))
        numbers.append(match.captured());
    return numbers;
}

// Builds 0, then " 1 +" 2500 times, then " .", which is 1 + 2500 * 4 + 2 = 10003 characters. Each
// step adds one, so a line that is run whole prints 2500, and a line cut short anywhere would not.
QString longLine()
{
    QString line = QStringLiteral("0");
    for (int i = 0; i < 2500; ++i)
        line += QStringLiteral(" 1 +");
    return line + QStringLiteral(" .");
}

} // namespace

// Each test builds its own console, so no stack, definition or context carries over. The tests
// with an endless line arm a 300 ms timer first and then start the line; they end because the
// console processes events while a line runs.
class ScriptConsolesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void javaScriptValuesAsNode_data()
    {
        QTest::addColumn<QString>("expression");
        // The rows cover the places where number and array printing differ between engines:
        // infinities, NaN, negative zero, rounding, exponents and null inside an array. node
        // prints [1,[2,3],null] as "1,2,3,", since null joins as an empty string.
        for (const char *expression : {"[1,2,3]", "1/0", "\"a\"+1", "-1/0", "0/0", "123456789012", "[1,[2,3],null]",
                                       "true && 7", "\"x\".length", "-0", "0.5", "-2.25", "0.1+0.2", "1/3",
                                       "1e-7", "123456789.5", "-1.5e-10"})
            QTest::newRow(expression) << QString::fromLatin1(expression);
    }
    void javaScriptValuesAsNode()
    {
        QFETCH(QString, expression);
        RecordingHost host;
        JavaScriptConsole console;
        QCOMPARE(evaluateLine(console, expression), nodeString(expression));
        // The prompt must be back after every value, or the next line typed would have nowhere to
        // go.
        QCOMPARE(console.lineText(console.lineCount() - 1), QStringLiteral(">"));
    }

    void javaScriptErrorsAndUncaughtValues()
    {
        RecordingHost host;
        JavaScriptConsole console;
        // An Error object: its message, then file name and line number.
        const QStringList error = evaluateLine(console, QStringLiteral("1;null.x")).split(QLatin1Char('\n'));
        // Exactly two lines: the value of the first statement, 1, must not be printed when the
        // second one throws.
        QVERIFY2(error.size() == 2, qPrintable(error.join(QLatin1Char('|'))));
        // The wording of the message belongs to the engine, so it is only required not to be
        // empty.
        QVERIFY2(!error.at(0).isEmpty(), qPrintable(error.at(0)));
        // A line typed into the console has no file name: the engine leaves
        // "fileName" undefined.
        QCOMPARE(error.at(1), QStringLiteral("undefined:1"));
        QCOMPARE(evaluateLine(console, QStringLiteral("fail()")), QStringLiteral("Uncaught exception: 42"));
        // A function without a return yields undefined, which the console does not print. The
        // string "undefined" that typeof answers is a value like any other and is printed.
        QCOMPARE(evaluateLine(console, QStringLiteral("(function () {})()")), QString());
        QCOMPARE(console.lineText(console.lineCount() - 1), QStringLiteral(">"));
    }

    void javaScriptContextLife()
    {
        RecordingHost host;
        JavaScriptConsole console;
        console.stop(); // no context: nothing
        QVERIFY(!console.context());
        // The context is made by the first line evaluated, not by the console's constructor, and
        // is kept for the lines that follow.
        evaluateLine(console, QStringLiteral("var kept = 6 * 7"));
        QCOMPARE(evaluateLine(console, QStringLiteral("kept")), QStringLiteral("42"));
        QCOMPARE(host.scriptContexts, 1);
        // No line is running here, so the context goes at once; compare
        // javaScriptContextDeletedDuringEvaluation, where it has to wait.
        console.deleteContext();
        QVERIFY(!console.context());
        // typeof does not throw for a name that was never declared, so a fresh context answers
        // with a text and not with an error.
        QCOMPARE(evaluateLine(console, QStringLiteral("typeof kept")), QStringLiteral("undefined"));
        QCOMPARE(host.scriptContexts, 2);
        QMenu menu;
        console.addContextMenuItems(&menu);
        // With nothing running, History is the last entry. While a line runs the last one is Stop,
        // which javaScriptStoppedFromTimer checks.
        QCOMPARE(menu.actions().last()->text(), QStringLiteral("History"));
    }

    void javaScriptStoppedFromTimer()
    {
        RecordingHost host;
        JavaScriptConsole console;
        QString menuItem;
        QTimer::singleShot(300, &console, [&] {
            QMenu menu;
            console.addContextMenuItems(&menu);
            // The text is copied out because the menu is local to the lambda and is gone by the
            // time the test compares it.
            menuItem = menu.actions().last()->text();
            console.stop();
        });
        evaluateLine(console, QStringLiteral("while(1){}"));
        QCOMPARE(menuItem, QStringLiteral("Stop"));
        QVERIFY(console.inputMode());
        QCOMPARE(console.lineText(console.lineCount() - 1), QStringLiteral(">"));
        // A stop must apply to the running line alone; if the request stayed set, this line would
        // be cut off too.
        QCOMPARE(evaluateLine(console, QStringLiteral("1+2")), QStringLiteral("3"));
    }

    void javaScriptContextDeletedDuringEvaluation()
    {
        RecordingHost host;
        JavaScriptConsole console;
        // Gives the old context a variable, so that its absence at the end proves that a new
        // context was made.
        evaluateLine(console, QStringLiteral("var kept = 1"));
        QTimer::singleShot(300, &console, [&] {
            console.deleteContext();
            QVERIFY(console.context()); // still running: deleted afterwards
        });
        // Returns because deleteContext also stops the running line. The context itself can be
        // freed only when the engine is no longer executing in it, which is why it is gone right
        // after this call but not inside the timer.
        evaluateLine(console, QStringLiteral("while(1){}"));
        QVERIFY(!console.context());
        QCOMPARE(evaluateLine(console, QStringLiteral("typeof kept")), QStringLiteral("undefined"));
    }

    void javaScriptConsoleDeletedDuringEvaluation()
    {
        RecordingHost host;
        // On the heap because the timer deletes it. The QPointer turns null at that moment, which
        // lets the test check the deletion without touching the console.
        auto *console = new JavaScriptConsole;
        QPointer<JavaScriptConsole> watch(console);
        QTimer::singleShot(300, [console] { delete console; });
        // The window goes while the line runs: the evaluation ends, and the
        // context is freed after it has returned, not under it.
        console->process(QStringLiteral("while(1){}"));
        QVERIFY(!watch);
    }

    void scriptWindowPages()
    {
        RecordingHost host;
        ScriptWindow window(QStringLiteral("&Scripts"), QIcon(), "Scripts");
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("DockBottom"));
        // The window makes the JavaScript console itself as its first page, and
        // javaScriptConsole() must answer that same object.
        auto *console = qobject_cast<JavaScriptConsole *>(window.page(0));
        QVERIFY(console);
        QCOMPARE(javaScriptConsole(), console);
        auto *second = new QWidget;
        QCOMPARE(window.addPage(QStringLiteral("Other"), second), 1);
        window.raiseWidget(1);
        QCOMPARE(window.stack()->currentWidget(), second);
        // There is no page 7; an index out of range must leave the current page as it is.
        window.raiseWidget(7);
        QCOMPARE(window.stack()->currentWidget(), second);
        window.raiseWidget(0);
        QCOMPARE(window.stack()->currentWidget(), console);
        // Every ampersand is removed, the doubled one as well, which leaves the two blanks between
        // the words.
        QCOMPARE(stripAmpersands(QStringLiteral("&Scripts && &More")), QStringLiteral("Scripts  More"));
    }

    void forthBanner()
    {
        FSConsole console;
        QCOMPARE(console.lineText(0), QStringLiteral("Zorvik ForthScript Interpreter v1.0.0"));
        QVERIFY(!console.lineText(1).isEmpty());
        QCOMPARE(console.lineText(2), QString());
        QCOMPARE(console.lineText(3), QStringLiteral("OK"));
        QCOMPARE(console.lineText(4), QString());
        // Four lines of banner and the empty input line. typeLine takes its index from this last
        // line.
        QCOMPARE(console.lineCount(), 5);
        QVERIFY(console.inputMode());
        // Output goes behind the typed text on the same line, which typeLine and outputOf rely on.
        QVERIFY(!console.echoNewline());
    }

    void forthAgainstGforth_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("sum") << QStringLiteral("1 2 + .");
        QTest::newRow("definition") << QStringLiteral(": SQ DUP * ; 7 SQ .");
        QTest::newRow("negative") << QStringLiteral("-5 3 * .");
        QTest::newRow("stack display") << QStringLiteral("1 2 3 .S");
        // With an empty stack both sides must come out as an empty list of numbers.
        QTest::newRow("empty stack display") << QStringLiteral(".S");
        QTest::newRow("long line") << longLine();
    }
    void forthAgainstGforth()
    {
        QFETCH(QString, line);
        RecordingHost host;
        FSConsole console;
        // outputOf has already cut off the typed line; otherwise the numbers in the input would be
        // counted on our side and not on gforth's.
        const QString ours = outputOf(console, line);
        // The numbers printed, in order: the two systems frame .S
        // differently, the numbers and their order are the same.
        QCOMPARE(numbersIn(ours), numbersIn(gforthOutput(line)));
    }

    void forthLongLineRunsWhole()
    {
        RecordingHost host;
        FSConsole console;
        const QString line = longLine();
        QVERIFY(line.size() > 9000);
        // The two blanks before OK have different sources: one is printed by the word . after the
        // number, the other belongs to " OK".
        QCOMPARE(typeLine(console, line), line + QStringLiteral(" 2500  OK"));
        QCOMPARE(console.lineText(console.lineCount() - 1), QString());
    }

    void forthPrompts()
    {
        RecordingHost host;
        FSConsole console;
        QCOMPARE(typeLine(console, QStringLiteral("1 2 + .")), QStringLiteral("1 2 + . 3  OK"));
        QCOMPARE(console.prompt(), QString());
        // The definition is still open, so no " OK" follows, and the next input line gets the ">"
        // prompt.
        QCOMPARE(typeLine(console, QStringLiteral(": CUBE DUP DUP")), QStringLiteral(": CUBE DUP DUP "));
        QCOMPARE(console.prompt(), QStringLiteral(">"));
        // lineText includes the prompt, hence the leading ">". The definition is completed across
        // the two lines and 3 CUBE gives 3 * 3 * 3 = 27.
        QCOMPARE(typeLine(console, QStringLiteral("* * ; 3 CUBE .")), QStringLiteral(">* * ; 3 CUBE . 27  OK"));
        QCOMPARE(console.prompt(), QString());
        // For an empty line the separating blank is still written, followed by " OK".
        QCOMPARE(typeLine(console, QString()), QStringLiteral("  OK"));
        QCOMPARE(host.focused.size(), 4);
        QCOMPARE(host.focused.last(), &console);
    }

    void forthErrors_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("undefined word") << "NOSUCHWORD" << "NOSUCHWORD";
        QTest::newRow("insert on an empty stack") << "EDIT-INSERT" << "stack underflow";
        QTest::newRow("insert of a number") << "5 EDIT-INSERT" << "string required";
        QTest::newRow("browser of a number") << "5 LAUNCH-BROWSER" << "string required";
        // Forth text is held to Latin-1 here, so a character beyond it is refused with its code
        // point instead of being replaced.
        QTest::newRow("non-Latin-1 text") << QStringLiteral("S\" \u20ac\" DROP") << "U+20AC";
    }
    void forthErrors()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        RecordingHost host;
        EditorHost editorHost;
        FakeEditor editor;
        editorHost.editor = &editor;
        FSConsole console;
        const QString typed = typeLine(console, line);
        QVERIFY2(typed.startsWith(line + QLatin1Char(' ')), qPrintable(typed));
        QVERIFY2(typed.contains(message, Qt::CaseInsensitive), qPrintable(typed));
        // The message ends the line; " OK" stands alone on the next.
        QCOMPARE(console.lineText(console.lineCount() - 2), QStringLiteral(" OK"));
        // A word that fails must have no effect on the way: no slot called and no address opened.
        QVERIFY(editor.calls.isEmpty());
        QVERIFY(host.urls.isEmpty());
    }

    void forthCompletion()
    {
        FSConsole console;
        const QStringList dups = console.completions(QStringLiteral("dup"));
        QVERIFY(dups.contains(QStringLiteral("DUP")));
        for (const QString &name : dups)
            QVERIFY(name.startsWith(QLatin1String("DUP"), Qt::CaseInsensitive));
        const QStringList pairs = console.completions(QStringLiteral("2d"));
        QVERIFY(pairs.contains(QStringLiteral("2DUP")) && pairs.contains(QStringLiteral("2DROP")));
        QVERIFY(std::is_sorted(pairs.begin(), pairs.end()));
        console.setInputString(QStringLiteral("1 2d"));
        // Several words begin with "2d", so Tab offers a list. It is hidden again before the next
        // Tab, which tests the case of a single match.
        QTest::keyClick(&console, Qt::Key_Tab);
        QVERIFY(console.completionPopup() && console.completionPopup()->isVisible());
        console.hideCompletion();
        console.setInputString(QStringLiteral("1 launch-b"));
        QTest::keyClick(&console, Qt::Key_Tab);
        // A single match is put in place of the typed part, in the word's own spelling and with a
        // blank after it; the "1 " in front stays.
        QCOMPARE(console.inputString(), QStringLiteral("1 LAUNCH-BROWSER "));
    }

    void forthStoppedFromTimer()
    {
        RecordingHost host;
        FSConsole console;
        // Declared outside the lambda because its entries are read after the line has ended.
        QMenu menu;
        QTimer::singleShot(300, &console, [&] {
            QVERIFY(console.isRunning());
            console.addContextMenuItems(&menu);
            console.stop();
        });
        // Defines an endless loop and runs it in the same line, so the call returns only through
        // the stop from the timer.
        const QString typed = typeLine(console, QStringLiteral(": L BEGIN AGAIN ; L"));
        QVERIFY(!console.isRunning());
        QVERIFY(menu.actions().last()->text() == QStringLiteral("Stop"));
        QVERIFY2(typed.startsWith(QStringLiteral(": L BEGIN AGAIN ; L ")), qPrintable(typed));
        QCOMPARE(console.lineText(console.lineCount() - 2), QStringLiteral(" OK"));
        QVERIFY(console.inputMode());
        QCOMPARE(console.lineText(console.lineCount() - 1), QString());
        QCOMPARE(typeLine(console, QStringLiteral("1 2 + .")), QStringLiteral("1 2 + . 3  OK"));
    }

    void forthConsoleDeletedDuringLine_data()
    {
        QTest::addColumn<bool>("pasted");
        // Return and a pasted line end reach the running line through different handlers, and each
        // has to cope with the console being gone when the run comes back.
        QTest::newRow("Return typed") << false;
        QTest::newRow("pasted with a line end") << true;
    }
    void forthConsoleDeletedDuringLine()
    {
        QFETCH(bool, pasted);
        RecordingHost host;
        auto *console = new FSConsole;
        QPointer<FSConsole> watch(console);
        QTimer::singleShot(300, [console] { delete console; });
        // The window goes while the line runs (inside the events it
        // processes): the line stops, and neither the run nor the key or
        // paste handler touches the console afterwards.
        if (pasted) {
            // The "\r" runs the first line. The rest, "1 2 +", is still to be inserted when the
            // console is deleted and must then be dropped.
            console->pasteText(QStringLiteral(": L BEGIN AGAIN ; L\r1 2 +"));
        } else {
            console->setInputString(QStringLiteral(": L BEGIN AGAIN ; L"));
            QTest::keyClick(console, Qt::Key_Return);
        }
        QVERIFY(!watch);
    }

    void forthHostWords()
    {
        RecordingHost host;
        EditorHost editorHost;
        FakeEditor editor;
        editorHost.editor = &editor;
        FSConsole console;
        typeLine(console, QStringLiteral("EDIT-CHAR-LEFT-EXTEND EDIT-FIND-DIALOG EDIT-UNDO"));
        QCOMPARE(editor.calls, (QStringList{QStringLiteral("charLeftExtend"), QStringLiteral("findDialog")}));
        editor.calls.clear();
        // The blank after S" only separates the word from its text, so the slot receives "abc"
        // without it.
        typeLine(console, QStringLiteral("S\" abc\" EDIT-INSERT"));
        QCOMPARE(editor.calls, QStringList{QStringLiteral("insertText:abc")});
        QCOMPARE(outputOf(console, QStringLiteral("DEBUGGING? .")), QStringLiteral("0 "));
        host.debugging = true;
        // The flag is printed as 1, not as the -1 that standard Forth uses for true.
        QCOMPARE(outputOf(console, QStringLiteral("DEBUGGING? .")), QStringLiteral("1 "));
        typeLine(console, QStringLiteral("S\" https://example.invalid/x\" LAUNCH-BROWSER"));
        QCOMPARE(host.urls, QStringList{QStringLiteral("https://example.invalid/x")});
        typeLine(console, QStringLiteral("DEBUG-GO DEBUG-SHOW-NEXT HELP-FAQ"));
        // The action names are not formed from the words by a rule: DEBUG-SHOW-NEXT stands for
        // Debug.ShowNextStatement and HELP-FAQ for HelpFAQ.
        QCOMPARE(host.actions, (QStringList{QStringLiteral("Debug.Go"), QStringLiteral("Debug.ShowNextStatement"),
                                            QStringLiteral("HelpFAQ")}));
        QCOMPARE(outputOf(console, QStringLiteral(".LOCALS")), QStringLiteral("x = 1\n"));
        // Without an editor the editor words do nothing.
        editorHost.editor = nullptr;
        QCOMPARE(typeLine(console, QStringLiteral("EDIT-CHAR-LEFT")), QStringLiteral("EDIT-CHAR-LEFT  OK"));
    }

    void forthEditorSlotNames_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("slot");
        QTest::newRow("extend") << "EDIT-CHAR-LEFT-EXTEND" << QByteArray("charLeftExtend");
        QTest::newRow("dialog") << "EDIT-FIND-DIALOG" << QByteArray("findDialog");
        QTest::newRow("one word") << "EDIT-UNDO" << QByteArray("undo");
        // The EDIT- prefix is dropped, the first part becomes lower case and each later part gets
        // a capital: LINE, START, TOGGLE, EXTEND give lineStartToggleExtend.
        QTest::newRow("toggle") << "EDIT-LINE-START-TOGGLE-EXTEND" << QByteArray("lineStartToggleExtend");
    }
    void forthEditorSlotNames()
    {
        QFETCH(QString, word);
        QFETCH(QByteArray, slot);
        QCOMPARE(editorSlotName(word), slot);
    }

    void forthEvaluateAndInclude()
    {
        RecordingHost host;
        FSConsole console;
        // evaluate answers its output and errors as text and must leave the log alone, so the line
        // count is compared afterwards.
        const int lines = console.lineCount();
        QCOMPARE(console.evaluate(QStringLiteral("2 3 * .")), QStringLiteral("6 "));
        QVERIFY(console.evaluate(QStringLiteral("NOSUCH")).contains(QLatin1String("NOSUCH")));
        QVERIFY(console.evaluate(QStringLiteral("\u20ac")).contains(QLatin1String("U+20AC")));
        QCOMPARE(console.lineCount(), lines);
        QTemporaryDir directory;
        // The file name holds one character inside Latin-1 and one beyond it: the limit on Forth
        // text must not apply to paths.
        const QString path = directory.filePath(QStringLiteral("w\u00e4rter \u20ac.fs"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(": TWICE 2 * ;\n21 TWICE .\n");
        // Closing writes out the buffered text before the console opens the file.
        file.close();
        console.includeFile(path);
        QVERIFY2(console.text().contains(QLatin1String("42 ")), qPrintable(console.text()));
        console.includeFile(directory.filePath(QStringLiteral("missing.fs")));
        // The failed include must neither end the session nor lose TWICE from the earlier file: 4
        // * 2 prints "8 ".
        QCOMPARE(outputOf(console, QStringLiteral("4 TWICE .")), QStringLiteral("8 "));
    }
};

TESSARY_GUI_TEST_MAIN(ScriptConsolesTest)
#include "tst_scriptconsoles.moc"
