// Installation of the built-in words: names, immediate flags, the search
// order afterwards, the constants, stand-ins and redefinition warnings.

#include "forthtestutil.h"

#include "forth/forthinstaller.h"
#include "forth/wordlist.h"

#include <QTest>

using namespace forthtest;

namespace {

// Every built-in word in installation order.
const char installedNames[] =
    "FORTH DEFINITIONS FIND FORTH-WORDLIST GET-CURRENT GET-ORDER SEARCH-WORDLIST SET-CURRENT "
    "SET-ORDER WORDLIST WORDS ALSO ORDER ONLY PREVIOUS VOCABULARY .S AHEAD [DEFINED] [UNDEFINED] ! "
    "' ( * */ */MOD + +! +LOOP , - -ROT . .\" / /MOD 0< 0= 1+ 1- 2! 2* 2/ 2@ 2DROP 2DUP 2OVER 2SWAP "
    ": ; < = > >= >BODY >NUMBER >R ?DUP @ ABORT ABS ALLOT AND BEGIN CHAR CHAR+ CHARS CONSTANT COUNT "
    "CR CREATE DEPTH DO DOES> DROP DUP ELSE EMIT EXECUTE EXIT HERE I IF IMMEDIATE INVERT J LEAVE "
    "LITERAL LOOP LSHIFT MAX MIN MOD MOVE NEGATE OR OVER POSTPONE R> R@ RECURSE REPEAT ROT RSHIFT "
    "S\" SPACE SPACES STATE SWAP THEN U< UNTIL VARIABLE WHILE WORD XOR [ ['] [CHAR] ] .( .R 0<> 0> "
    "0>= 2>R 2R> 2R@ :NONAME <> ?DO AGAIN CASE COMPILE, CONVERT ENDCASE ENDOF FALSE NIP OF PARSE "
    "PICK QUERY REFILL RESTORE-INPUT ROLL SAVE-INPUT SOURCE-ID TO TRUE TUCK U> UNUSED VALUE WITHIN "
    "[COMPILE] \\ [IF] [ELSE] [THEN] FLOOR FSIN FCOS FTAN (LOCAL) (TEMP) LOCALS| TEMPS| BIN "
    "CLOSE-FILE CREATE-FILE DELETE-FILE FILE-POSITION INCLUDE-FILE INCLUDED OPEN-FILE R/O R/W "
    "READ-FILE READ-LINE REPOSITION-FILE RESIZE-FILE W/O WRITE-FILE WRITE-LINE INCLUDE THROW CATCH "
    "HTML-ESCAPE ,, STRING-ARG";

// The words that run while compiling.
const char immediateNames[] =
    "AHEAD [DEFINED] [UNDEFINED] ( +LOOP .\" ; BEGIN DO DOES> ELSE EXIT I IF J LEAVE LITERAL LOOP "
    "POSTPONE RECURSE REPEAT S\" THEN UNTIL WHILE [ ['] [CHAR] ] .( ?DO AGAIN CASE ENDCASE ENDOF OF "
    "TO [COMPILE] \\ [IF] [ELSE] [THEN] LOCALS| TEMPS|";

// Splits a space-separated list into names, keeping its order. Skipping empty parts means the
// spaces where the string pieces join cannot produce an empty name.
QStringList namesOf(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// Checks the dictionary that installForthWords builds. Each slot, and each data row, installs into
// an interpreter of its own, because the tests leave cells on the stack and one of them redefines
// a word.
class InstallerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesAndFlags();
    void stateAfterInstallation();
    void constants_data();
    void constants();
    void standIns_data();
    void standIns();
    void redefiningABuiltIn();
};

void InstallerTest::namesAndFlags()
{
    ForthInterpreter interpreter;
    installForthWords(interpreter);
    const QStringList names = namesOf(installedNames);
    // The literal count is checked against the list above and against the installer's own count,
    // so adding or removing a built-in means updating the list and both numbers here.
    QCOMPARE(names.size(), 191);
    QCOMPARE(installedWordCount(), 191);
    // Sorts a copy, since names() is expected in QString order, by code unit, while the list above
    // is in installation order.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(interpreter.forthWordList->names(), sorted);

    const QStringList immediate = namesOf(immediateNames);
    QCOMPARE(immediate.size(), 44);
    for (const QString &name : names) {
        PCFA *definition = interpreter.forthWordList->find(name);
        QVERIFY2(definition, qPrintable(name));
        QCOMPARE(definition->name, name);
        // Comparing the two booleans catches both a missing immediate flag and one set on a word
        // that is not in the immediate list.
        QVERIFY2(definition->isImmediate() == immediate.contains(name), qPrintable(name));
        QVERIFY(definition->sealed);
        // FORTH is entered before it becomes the list's vocabulary word.
        const bool forth = name == QLatin1String("FORTH");
        QCOMPARE(definition->vocabulary, forth ? nullptr : interpreter.forthWordList->vocabulary);
        QVERIFY(definition->location.sourceName.isEmpty());
        const bool constant = name == QLatin1String("TRUE") || name == QLatin1String("FALSE");
        // TRUE and FALSE must be PPrivateCFA and not PColonChild; every other built-in must be the
        // reverse.
        QCOMPARE(dynamic_cast<PPrivateCFA *>(definition) != nullptr, constant);
        QCOMPARE(dynamic_cast<PColonChild *>(definition) != nullptr, !constant);
        // One element: the word's own primitive (or the constant's literal).
        QVERIFY(definition->first);
        // The same element at both ends means the chain holds exactly one.
        QCOMPARE(definition->first, definition->last);
        if (!constant)
            QCOMPARE(definition->first->name, name);
    }
}

void InstallerTest::stateAfterInstallation()
{
    ForthInterpreter interpreter;
    installForthWords(interpreter);
    QCOMPARE(interpreter.wordListCount, 1);
    QCOMPARE(interpreter.current, interpreter.forthWordList);
    QCOMPARE(interpreter.forthWordList->number, 0);
    QCOMPARE(interpreter.forthWordList->displayName(), QStringLiteral("FORTH"));
    // The link runs both ways: the list names as its vocabulary word the FORTH entry that is found
    // in the list itself.
    QCOMPARE(interpreter.forthWordList->vocabulary, interpreter.forthWordList->find(QStringLiteral("FORTH")));
    QCOMPARE(interpreter.dataSpace, nullptr);
    QCOMPARE(runLine(interpreter, QStringLiteral("GET-ORDER GET-CURRENT")), QString());
    // Bottom first: GET-ORDER leaves list number 0 and then the count 1, and GET-CURRENT adds 0,
    // the number of the list that receives definitions.
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I0 I1 I0"));
}

void InstallerTest::constants_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell");

    QTest::newRow("TRUE") << "TRUE" << "I-1";
    QTest::newRow("FALSE") << "FALSE" << "I0";
}

// Runs each constant twice, first by name through the text interpreter and then straight from its
// code word, and expects the same single cell both times.
void InstallerTest::constants()
{
    QFETCH(QString, name);
    QFETCH(QString, cell);

    ForthInterpreter interpreter;
    installForthWords(interpreter);
    QCOMPARE(runLine(interpreter, name), QString());
    QCOMPARE(stackText(interpreter.dataStack), cell);
    // As EXECUTE runs an execution token.
    interpreter.dataStack.setDepth(0);
    // The stack was emptied just before, so the cell compared next can only come from this run.
    interpreter.runChain(interpreter.find(name)->cfa().codeWord());
    QCOMPARE(stackText(interpreter.dataStack), cell);
    // A constant refuses a store: storeMethod() throws -268 with the word's name as its text.
    QCOMPARE(thrownCode([&] { interpreter.find(name)->storeMethod(); }), QStringLiteral("-268 ") + name);
}

void InstallerTest::standIns_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");

    QTest::newRow("MOVE") << "1 MOVE" << "unimplemented word: MOVE";
    QTest::newRow("SAVE-INPUT") << "SAVE-INPUT" << "unimplemented word: SAVE-INPUT";
    QTest::newRow(": has replaced its stand-in") << ": F ;" << "";
    QTest::newRow("IF has replaced its stand-in") << "IF" << "no current definition";
    QTest::newRow("INCLUDE has replaced its stand-in") << "INCLUDE" << "i/o error 2";
}

void InstallerTest::standIns()
{
    QFETCH(QString, line);
    QFETCH(QString, error);

    ForthInterpreter interpreter;
    installForthWords(interpreter);
    QCOMPARE(runLine(interpreter, line), error);
}

void InstallerTest::redefiningABuiltIn()
{
    ForthInterpreter interpreter;
    RecordingMessages messages;
    // Attached before installation so that a warning raised while the built-ins are entered would
    // be recorded; the list must still be empty afterwards.
    interpreter.messages = &messages;
    installForthWords(interpreter);
    QVERIFY(messages.warnings.isEmpty());
    PCFA *old = interpreter.find(QStringLiteral("DUP"));
    // Built while DUP still means the built-in, this stands for code compiled before the
    // redefinition.
    auto *earlierCall = interpreter.make<PCall>(old);

    PCFA *replacement = interpreter.addConstant(QStringLiteral("DUP"), ForthCell(qint64(3)));
    // Exactly one warning is expected, naming both the word and its vocabulary.
    QCOMPARE(messages.warnings, QStringList{QStringLiteral("redefining built-in DUP in vocabulary FORTH")});
    QCOMPARE(interpreter.find(QStringLiteral("DUP")), replacement);
    QCOMPARE(runLine(interpreter, QStringLiteral("DUP")), QString());
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I3"));
    // Code compiled before still calls the old word.
    QCOMPARE(earlierCall->target, old);
    interpreter.dataStack.setDepth(0);
    interpreter.dataStack.push(ForthCell(qint64(5)));
    // The old DUP copies the 5, giving I5 I5. Had the call followed the name to the new constant,
    // the stack would read I5 I3.
    interpreter.runChain(earlierCall);
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I5 I5"));
}

QTEST_APPLESS_MAIN(InstallerTest)
#include "tst_installer.moc"
