// Throw codes and their texts, THROW, CATCH and ABORT.

#include "forthtestutil.h"

#include "forth/forthinstaller.h"

#include <QTest>

using namespace forthtest;

class ThrowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a _data slot with its test by name and runs the test once for each row, so the
    // two must be renamed together.
    void text_data();
    void text();
    void catchCases_data();
    void catchCases();
    void nestedThrowResumesAfterTheCatch();
};

void ThrowTest::text_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    // The texts are compared letter for letter: a change of wording in throwText has to be
    // repeated here.
    const QList<QPair<qint64, const char *>> table = {
        {-3, "stack underflow"},
        {-4, "stack overflow"},
        {-5, "return stack overflow"},
        {-6, "return stack underflow"},
        {-7, "loop stack overflow"},
        {-9, "invalid address"},
        {-10, "divide by zero"},
        {-12, "argument type mismatch"},
        {-13, "undefined word"},
        {-14, "interpreting a compile-only word"},
        {-17, "string buffer overflow"},
        {-20, "write error"},
        {-21, "unsupported operation"},
        {-22, "control structure mismatch"},
        {-23, "misaligned address"},
        {-24, "invalid argument"},
        {-25, "return stack imbalance"},
        {-26, "loop parameters unavailable"},
        {-27, "invalid recursion"},
        {-28, "user interrupt"},
        {-30, "olsolescent feature"},
        {-31, ">BODY error"},
        {-36, "invalid file position"},
        {-37, "file I/O exception"},
        {-38, "non-existent file"},
        {-39, "unexpected EOF"},
        {-49, "search order overflow"},
        {-50, "search order underflow"},
        {-53, "exception stack overflow"},
        {-57, "receive/transmit exception"},
        {-256, "no current definition"},
        {-257, "LEAVE not in DO"},
        {-264, "no DO loop"},
        {-265, "host execution of this word not supported"},
        {-266, "invalid wordlist"},
        {-267, "unimplemented word"},
        {-268, "no store method defined"},
        {-269, "out of context"},
        {-270, "sealed definition"},
    };
    for (const auto &[code, text] : table)
        QTest::addRow("%lld", code) << code << QString() << QString::fromLatin1(text);

    // A message is appended to the text of a known code after a colon. The qint64 casts are needed
    // because a cell's type must match its column; a plain int would not.
    QTest::newRow("-13 FOO") << qint64(-13) << "FOO" << "undefined word: FOO";
    QTest::newRow("-24 float required") << qint64(-24) << "float required" << "invalid argument: float required";
    QTest::newRow("-1") << qint64(-1) << "" << "abort thrown";
    QTest::newRow("-2") << qint64(-2) << "" << "abort thrown";
    // For -1 and -2 the message replaces "abort thrown" instead of following it.
    QTest::newRow("-1 with message") << qint64(-1) << "Bad input" << "Bad input";
    QTest::newRow("-2 with message") << qint64(-2) << "stop" << "stop";
    // A code without a text of its own, 0 included, is shown as its number; a message still
    // follows after the colon.
    QTest::newRow("5") << qint64(5) << "" << "5 THROW undefined";
    QTest::newRow("-8") << qint64(-8) << "" << "-8 THROW undefined";
    QTest::newRow("0") << qint64(0) << "" << "0 THROW undefined";
    QTest::newRow("-11 with message") << qint64(-11) << "x" << "-11 THROW undefined: x";
}

void ThrowTest::text()
{
    QFETCH(qint64, code);
    QFETCH(QString, message);
    QFETCH(QString, expected);

    // An empty message selects the constructor without one, so those rows test the text of the
    // code alone.
    QCOMPARE(throwText(message.isEmpty() ? ForthException(code) : ForthException(code, message)), expected);
}

void ThrowTest::catchCases_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("operand");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QString>("error");

    // The operand is pushed after the cells of `before`: an execution token
    // of the named word, an Integer, or nothing.
    QTest::newRow("7 ' ABORT CATCH") << "7" << "ABORT" << "CATCH" << "I7 I-1" << "";
    // The token is taken off first, so POP finds an empty stack and its -3 is caught like a thrown
    // code.
    QTest::newRow("underflow inside") << "" << "POP" << "CATCH" << "I-3" << "";
    QTest::newRow("deeper cells stay") << "1 2" << "ABORT" << "CATCH" << "I1 I2 I-1" << "";
    // On success the stack is not put back: POP takes the 2, the 1 stays, and CATCH adds 0.
    QTest::newRow("the word takes its cell") << "1 2" << "POP" << "CATCH" << "I1 I0" << "";
    QTest::newRow("success pushes 0") << "4" << "TRUE" << "CATCH" << "I4 I-1 I0" << "";
    // 5 is no execution token. CATCH consumes it and pushes -9 as a result, so the line itself
    // does not fail.
    QTest::newRow("an Integer operand") << "7" << "#5" << "CATCH" << "I7 I-9" << "";
    // Even the underflow of CATCH's own operand comes back as a code on the stack.
    QTest::newRow("no operand") << "" << "" << "CATCH" << "I-3" << "";
    QTest::newRow("unimplemented word") << "3" << "MOVE" << "CATCH" << "I3 I-267" << "";
    QTest::newRow("0 THROW") << "" << "" << "1 0 THROW 2" << "I1 I2" << "";
    // The code is consumed and the rest of the line is dropped: 1 stays, 2 is never pushed.
    QTest::newRow("5 THROW uncaught") << "" << "" << "1 5 THROW 2" << "I1" << "5 THROW undefined";
    QTest::newRow("THROW of a float") << "" << "" << "1E0 THROW" << ""
                                      << "invalid argument: unrelocated literal required";
    QTest::newRow("THROW without a code") << "" << "" << "THROW" << "" << "stack underflow";
    QTest::newRow("ABORT uncaught keeps the stack") << "" << "" << "1 ABORT 2" << "I1" << "abort thrown";
}

void ThrowTest::catchCases()
{
    QFETCH(QString, before);
    QFETCH(QString, operand);
    QFETCH(QString, line);
    QFETCH(QString, stack);
    QFETCH(QString, error);

    ForthInterpreter interpreter;
    RecordingMessages messages;
    interpreter.messages = &messages;
    installForthWords(interpreter);
    // POP: a definition whose PZBranch pops a flag.
    auto *end = interpreter.make<PLabel>();
    // The branch goes to the label right behind it, so both outcomes end in the same place and the
    // only effect is the cell taken.
    interpreter.addToCurrent(definitionOf(interpreter, QStringLiteral("POP"), {interpreter.make<PZBranch>(end), end}));

    QCOMPARE(runLine(interpreter, before), QString());
    // "#5" pushes the integer 5; other non-empty text must name a word that can be found by now,
    // POP included.
    if (operand.startsWith('#'))
        interpreter.dataStack.push(ForthCell(operand.mid(1).toLongLong()));
    else if (!operand.isEmpty())
        interpreter.dataStack.push(interpreter.find(operand)->cfa());
    QCOMPARE(runLine(interpreter, line), error);
    QCOMPARE(stackText(interpreter.dataStack), stack);
    // An uncaught throw is reported exactly once, a caught one not at all.
    QCOMPARE(messages.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(interpreter.nesting(), 0);
}

void ThrowTest::nestedThrowResumesAfterTheCatch()
{
    ForthInterpreter interpreter;
    installForthWords(interpreter);
    // Both helpers make a new element on each call, which matters because linking an element into
    // a second list changes its next. The word is looked up while the list is built, so INNER must
    // be added before OUTER.
    const auto literal = [&](qint64 value) { return interpreter.make<PLiteralChild>(ForthCell(value)); };
    const auto call = [&](const QString &name) { return interpreter.make<PCall>(interpreter.find(name)); };

    // INNER: 42 -7 THROW 99   OUTER: INNER 98   CATCHER: 1 ['] OUTER CATCH 5
    interpreter.addToCurrent(definitionOf(interpreter, QStringLiteral("INNER"),
                                          {literal(42), literal(-7), call(QStringLiteral("THROW")), literal(99)}));
    PCFA *outer = definitionOf(interpreter, QStringLiteral("OUTER"), {call(QStringLiteral("INNER")), literal(98)});
    interpreter.addToCurrent(outer);
    // A cell from outside the CATCH, which the throw must leave in place.
    interpreter.returnStack.push(ForthCell(qint64(1)));
    interpreter.addToCurrent(definitionOf(interpreter, QStringLiteral("CATCHER"),
                                          {literal(1), interpreter.make<PLiteralChild>(outer->cfa()),
                                           call(QStringLiteral("CATCH")), literal(5)}));
    // THROW abandons INNER before 99 and OUTER before 98. The 42 goes too, since the stack returns
    // to the single 1 below the token; then -7 is pushed, CATCHER goes on with 5 and the console
    // line with 6.
    QCOMPARE(runLine(interpreter, QStringLiteral("CATCHER 6")), QString());
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1 I-7 I5 I6"));
    QCOMPARE(interpreter.returnStack.depth(), 1);
    QCOMPARE(interpreter.ip, nullptr);

    // The return stack goes back to its depth at the CATCH.
    interpreter.dataStack.setDepth(0);
    interpreter.addToCurrent(definitionOf(interpreter, QStringLiteral("RPUSH"), {literal(-6), call(QStringLiteral("THROW"))}));
    interpreter.returnStack.push(ForthCell(qint64(2)));
    // Here CATCH is run straight from the console line, with the token pushed by hand, and not
    // from inside a definition.
    interpreter.dataStack.push(interpreter.find(QStringLiteral("RPUSH"))->cfa());
    QCOMPARE(runLine(interpreter, QStringLiteral("CATCH")), QString());
    // Counts the 1 from the first half and the 2 pushed just above.
    QCOMPARE(interpreter.returnStack.depth(), 2);
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I-6"));
}

// No application object is created, so cases added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(ThrowTest)
#include "tst_throw.moc"
