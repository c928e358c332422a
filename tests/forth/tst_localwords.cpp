// Named locals: they compile, hide words of the same name while their
// definition is compiled, and refuse to run.

#include "forthtestutil.h"

#include "forth/wordlist.h"

#include <QTest>

using namespace forthtest;

// Feeds Forth source to a fresh console fixture and checks what the words that declare locals
// leave behind. The rows of locals_data hold the source, the expected stack and the expected
// error, and Qt Test runs locals once per row. The other two slots look inside the interpreter
// instead: at its word list count and at the elements compiled into a definition.
class LocalWordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void locals_data();
    void locals();
    void localsTakeAWordListForGood();
    void storesFollowTheNames();
};

void LocalWordsTest::locals_data()
{
    addConsoleColumns();

    // Creating a word list is permanent, since DROP discards just its id. A new interpreter counts
    // 1 list, these seven make 8, and the list that TEMPS| needs would be the ninth.
    const QString lists = QStringLiteral("WORDLIST DROP WORDLIST DROP WORDLIST DROP WORDLIST DROP "
                                         "WORDLIST DROP WORDLIST DROP WORDLIST DROP\n");
    QTest::newRow("LOCALS| compiles, its store refuses to run")
        << ": F LOCALS| A B | ;\n1 2 F" << "I1 I2" << "host execution of this word not supported: A";
    QTest::newRow("reading a TEMPS| local") << ": G TEMPS| T | T ;\nG" << "" << "local variable execution not supported";
    QTest::newRow("TEMPS| alone compiles no store") << ": G TEMPS| T | 3 ;\nG" << "I3" << "";
    QTest::newRow("LOCALS| with no definition") << "LOCALS| A |" << "" << "no current definition";
    QTest::newRow("TEMPS| with no definition") << "TEMPS| A |" << "" << "no current definition";
    QTest::newRow("a local hides DUP until ;")
        << ": H TEMPS| DUP | DUP ;\n5 DUP\nH" << "I5 I5" << "local variable execution not supported";
    QTest::newRow("(LOCAL) of an integer") << ": T [ 1 (LOCAL) ] ;" << "" << "invalid argument: string required";
    // The string stays on the stack because the missing definition is noticed before the argument
    // is taken; the integer in the row above is already gone when its type is refused.
    QTest::newRow("(LOCAL) with no definition") << "S\" x\" (LOCAL)" << "Sx" << "no current definition";
    QTest::newRow("(LOCAL) keeps lower case")
        << ": T [ S\" x\" (LOCAL) ] x ;" << "" << "undefined word: X";
    QTest::newRow("(TEMP) is (LOCAL)")
        << ": T [ S\" Y\" (TEMP) ] ;\nT" << "" << "host execution of this word not supported: Y";
    QTest::newRow("TO a local") << ": T TEMPS| A | 5 TO A ;\nT" << "I5" << "host execution of this word not supported: A";
    QTest::newRow("names ending with the line") << ": T LOCALS| A B\n;\nT" << "" << "host execution of this word not supported: A";
    QTest::newRow("the ninth word list") << lists + ": T TEMPS| A |" << "" << "search order overflow";
    QTest::newRow("seven more word lists leave room for none")
        << lists + ": T 1 ;\nT" << "I1" << "";
}

void LocalWordsTest::locals()
{
    WordsFixture fixture;
    checkConsoleRow(fixture);
}

void LocalWordsTest::localsTakeAWordListForGood()
{
    WordsFixture fixture;
    QCOMPARE(fixture.interpreter.wordListCount, 1);
    QCOMPARE(fixture.console(QStringLiteral(": F TEMPS| A | ;\n: G TEMPS| B | ;")), QString());
    // The count goes from 1 to 3, one list per definition. The end of a definition gives back no
    // slot; it just clears the vocabulary held there.
    QCOMPARE(fixture.interpreter.wordListCount, 3);
    QVERIFY(!fixture.interpreter.locals);
    QVERIFY(!fixture.interpreter.wordLists[1]->vocabulary);
}

void LocalWordsTest::storesFollowTheNames()
{
    WordsFixture fixture;
    QCOMPARE(fixture.console(QStringLiteral(": F LOCALS| A B C | ;")), QString());
    PCFA *word = fixture.interpreter.find(QStringLiteral("F"));
    QCOMPARE(word->localsCount, 3);
    QStringList stores;
    // The cast picks out the calls and passes over other elements, so the comparison fails if the
    // stores change order or another call is compiled.
    for (pcode *element = word->first; element; element = element->next) {
        if (auto *call = dynamic_cast<PCall *>(element))
            stores.append(call->target->name);
    }
    QCOMPARE(stores, (QStringList{"A", "B", "C"}));
}

QTEST_APPLESS_MAIN(LocalWordsTest)
#include "tst_localwords.moc"
