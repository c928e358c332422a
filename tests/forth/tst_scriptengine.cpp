// Host words defined through the script engine: they run their wrapper when
// the word or a definition using it runs, and see the data stack as host
// values.

#include "forthtestutil.h"

#include "forth/scriptengine.h"

#include <QTest>

using namespace forthtest;

namespace {

// Pops a string and pushes its length; counts its runs.
class LengthWrapper : public MethodWrapper
{
public:
    // The counter belongs to the caller and must stay valid for as long as the word can run.
    explicit LengthWrapper(int *runs)
        : runs(runs)
    {
    }
    void execute(ScriptEngine *engine) override
    {
        // Counted before the pop, so a run that fails for want of a string counts as well.
        ++*runs;
        // The length is in UTF-16 code units, as QString counts them.
        engine->pushInteger(qint32(engine->popString().size()));
    }
    int *runs;
};

// Pops an integer and prints it with its low 32 bits.
class PrintWrapper : public MethodWrapper
{
public:
    void execute(ScriptEngine *engine) override { engine->printText(QString::number(engine->popInteger())); }
};

} // namespace

class ScriptEngineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostWords_data();
    void hostWords();
    void runsWhenTheDefinitionRuns();
    void redefinitionWarns();
};

void ScriptEngineTest::hostWords_data()
{
    addConsoleColumns();

    QTest::newRow("LEN of a string") << "S\" abcd\" LEN" << "I4" << "";
    // popString takes the cell off before it rejects its kind: of 1 2 only the 1 is left.
    QTest::newRow("LEN of an integer consumes it") << "1 2 LEN" << "I1" << "invalid argument: string required";
    QTest::newRow("LEN on an empty stack") << "LEN" << "" << "stack underflow";
    QTest::newRow("PRINT32 of a float") << "1.0E0 PRINT32" << "" << "invalid argument: unrelocated literal required";
    QTest::newRow("' LEN EXECUTE") << "S\" ab\" ' LEN EXECUTE" << "I2" << "";
}

void ScriptEngineTest::hostWords()
{
    WordsFixture fixture;
    ForthScriptEngine engine(fixture.interpreter);
    int runs = 0;
    // Both host words are defined before the row's line is read, since the line looks them up by
    // name.
    engine.defineWord(QStringLiteral("LEN"), new LengthWrapper(&runs));
    engine.defineWord(QStringLiteral("PRINT32"), new PrintWrapper);
    checkConsoleRow(fixture);
}

void ScriptEngineTest::runsWhenTheDefinitionRuns()
{
    WordsFixture fixture;
    ForthScriptEngine engine(fixture.interpreter);
    int runs = 0;
    engine.defineWord(QStringLiteral("LEN"), new LengthWrapper(&runs));
    engine.defineWord(QStringLiteral("PRINT32"), new PrintWrapper);
    // With the lengths 1, 2 and 3 the stack goes a bb 3, then bb 3 1 after ROT and LEN, then 3 1
    // 2, and the last ROT leaves 1 2 3. Every LEN must therefore take its argument from the live
    // stack and push its result there before the next word runs.
    QCOMPARE(fixture.console(QStringLiteral(": T LEN ROT LEN ROT LEN ROT ;")), QString());
    // Compiling T must not call the wrapper; the three runs come only when T itself is executed.
    QCOMPARE(runs, 0);
    QCOMPARE(fixture.console(QStringLiteral("S\" a\" S\" bb\" S\" ccc\" T")), QString());
    QCOMPARE(runs, 3);
    QCOMPARE(fixture.stack(), QStringLiteral("I1 I2 I3"));
    // The value is 2^32 + 5, or 4294967301. Its low 32 bits are 5, which is what the wrapper gets
    // from popInteger.
    QCOMPARE(fixture.console(QStringLiteral("1 32 LSHIFT 5 + PRINT32")), QString());
    QCOMPARE(fixture.messages.printed, QStringLiteral("5"));
}

void ScriptEngineTest::redefinitionWarns()
{
    WordsFixture fixture;
    ForthScriptEngine engine(fixture.interpreter);
    int runs = 0;
    engine.defineWord(QStringLiteral("LEN"), new LengthWrapper(&runs));
    QVERIFY(fixture.messages.warnings.isEmpty());
    // The first definition of LEN was silent, as the check above shows; only a name that already
    // exists warns. A host word is reported as a built-in, just like DUP, and the warnings keep
    // the order of the definitions.
    engine.defineWord(QStringLiteral("LEN"), new LengthWrapper(&runs));
    engine.defineWord(QStringLiteral("DUP"), new PrintWrapper);
    QCOMPARE(fixture.messages.warnings,
             (QStringList{QStringLiteral("redefining built-in LEN in vocabulary FORTH"),
                          QStringLiteral("redefining built-in DUP in vocabulary FORTH")}));
}

QTEST_APPLESS_MAIN(ScriptEngineTest)
#include "tst_scriptengine.moc"
