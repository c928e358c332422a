// Word lists, redefinition warnings and the search-order words.

#include "forthtestutil.h"

#include "forth/forthinstaller.h"
#include "forth/wordlist.h"

#include <QTest>

using namespace forthtest;

class WordListsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void redefinitionWarnings_data();
    void redefinitionWarnings();
    void namelessDefinitionIsNeverEntered();
    void searchOrderLine_data();
    void searchOrderLine();
    void wordsOnAnEmptyOrder_data();
    void wordsOnAnEmptyOrder();
    void vocabularyWithoutSearchOrder();
    void findAndSearchWordList_data();
    void findAndSearchWordList();
    void wordsWrapAtColumn79();
    void wordsWithoutSinkPrintsNothing();

private:
    static void install(ForthInterpreter &interpreter, RecordingMessages *messages)
    {
        interpreter.messages = messages;
        installForthWords(interpreter);
    }
};

void WordListsTest::redefinitionWarnings_data()
{
    QTest::addColumn<QString>("earlierSource");
    QTest::addColumn<bool>("anonymousList");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("built-in") << QString() << false
                              << QStringList{QStringLiteral("redefining built-in DUP in vocabulary FORTH")};
    QTest::newRow("defined in a source") << QStringLiteral("lib.fth") << false
                                         << QStringList{QStringLiteral("redefining DUP in vocabulary FORTH"),
                                                        QStringLiteral("DUP previously defined here")};
    QTest::newRow("list made by WORDLIST") << QString() << true
                                           << QStringList{QStringLiteral(
                                                  "redefining built-in DUP in vocabulary ANON-WORDLIST")};
}

void WordListsTest::redefinitionWarnings()
{
    QFETCH(QString, earlierSource);
    QFETCH(bool, anonymousList);
    QFETCH(QStringList, warnings);

    ForthInterpreter interpreter;
    RecordingMessages messages;
    interpreter.messages = &messages;
    WordList *list = interpreter.makeWordList();
    if (!anonymousList)
        list->vocabulary = interpreter.make<PColonChild>(QStringLiteral("FORTH"));
    auto *earlier = interpreter.make<PColonChild>(QStringLiteral("DUP"));
    earlier->location = ForthLocation{4, 3, earlierSource};
    list->add(interpreter, earlier);
    QVERIFY(messages.warnings.isEmpty());
    QCOMPARE(earlier->vocabulary, list->vocabulary);

    auto *later = interpreter.make<PColonChild>(QStringLiteral("DUP"));
    later->location = ForthLocation{1, 9, QStringLiteral("new.fth")};
    list->add(interpreter, later);
    QCOMPARE(messages.warnings, warnings);
    QCOMPARE(messages.warningLocations.first().line, 9);
    if (warnings.size() == 2) {
        QCOMPARE(messages.warningLocations.last().line, 3);
        QCOMPARE(messages.warningLocations.last().sourceName, earlierSource);
    }
    QCOMPARE(list->find(QStringLiteral("DUP")), later);
    QCOMPARE(list->names(), QStringList{QStringLiteral("DUP")});

    // No sink, no warning; the definition is replaced all the same.
    interpreter.messages = nullptr;
    auto *third = interpreter.make<PColonChild>(QStringLiteral("DUP"));
    list->add(interpreter, third);
    QCOMPARE(messages.warnings.size(), warnings.size());
    QCOMPARE(list->find(QStringLiteral("DUP")), third);
}

void WordListsTest::namelessDefinitionIsNeverEntered()
{
    ForthInterpreter interpreter;
    RecordingMessages messages;
    install(interpreter, &messages);
    auto *nameless = interpreter.make<PColonChild>(QString());
    interpreter.addToCurrent(nameless);
    interpreter.addToCurrent(interpreter.make<PColonChild>(QString()));
    QVERIFY(messages.warnings.isEmpty());
    QVERIFY(!interpreter.forthWordList->words.contains(QString()));
    QCOMPARE(interpreter.forthWordList->names().size(), 191);
    QCOMPARE(nameless->vocabulary, nullptr);
}

void WordListsTest::searchOrderLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("order");

    QTest::newRow("installed") << "" << "" << "" << "0 1";
    QTest::newRow("-1 SET-ORDER is ONLY") << "WORDLIST ALSO SET-CURRENT -1 SET-ORDER" << "" << "" << "0 1";
    QTest::newRow("9 SET-ORDER") << "1 2 9 SET-ORDER" << "I1 I2" << "search order overflow" << "0 1";
    QTest::newRow("-2 SET-ORDER is refused") << "0 0 -2 SET-ORDER" << "I0 I0"
                                             << "invalid argument: SET-ORDER count -2 below -1" << "0 1";
    QTest::newRow("a float count") << "1E0 SET-ORDER" << "" << "invalid argument: unrelocated literal required"
                                   << "0 1";
    QTest::newRow("a stand-in word") << "0 MOVE" << "I0" << "unimplemented word: MOVE" << "0 1";
    QTest::newRow("wid1 becomes the top") << "0 WORDLIST 2 SET-ORDER" << "" << "" << "0 1 2";
    QTest::newRow("bad wid leaves what was set") << "99 WORDLIST 2 SET-ORDER" << "" << "invalid wordlist"
                                                 << "0 1 2";
    QTest::newRow("empty stack leaves what was set") << "WORDLIST 2 SET-ORDER" << "" << "stack underflow"
                                                     << "0 1 2";
    QTest::newRow("0 SET-ORDER then a word") << "0 SET-ORDER 5 GET-ORDER" << "I5"
                                             << "undefined word: GET-ORDER" << "0";
    QTest::newRow("ALSO fills the order") << "ALSO ALSO ALSO ALSO ALSO ALSO ALSO 7 ALSO" << "I7"
                                          << "search order overflow" << "0 0 0 0 0 0 0 0 8";
    QTest::newRow("PREVIOUS") << "ALSO PREVIOUS PREVIOUS" << "" << "" << "0";
    QTest::newRow("ONLY") << "ALSO ALSO ONLY" << "" << "" << "0 1";
    QTest::newRow("eight word lists") << "WORDLIST WORDLIST WORDLIST WORDLIST WORDLIST WORDLIST WORDLIST WORDLIST"
                                      << "I1 I2 I3 I4 I5 I6 I7" << "search order overflow" << "0 1";
    QTest::newRow("a vocabulary selects its list")
        << "VOCABULARY EXTRA ALSO EXTRA DEFINITIONS GET-CURRENT" << "I1" << "" << "0 1 2";
    QTest::newRow("vocabulary words are found in any case") << "vocabulary extra extra GET-ORDER"
                                                            << "" << "undefined word: GET-ORDER" << "1 1";
    QTest::newRow("the ninth vocabulary")
        << "VOCABULARY A VOCABULARY B VOCABULARY C VOCABULARY D VOCABULARY E VOCABULARY F VOCABULARY G "
           "VOCABULARY H"
        << "" << "search order overflow" << "0 1";
    QTest::newRow("SET-CURRENT of a bad wid") << "1 SET-CURRENT" << "" << "invalid wordlist" << "0 1";
    QTest::newRow("FORTH replaces the top") << "0 WORDLIST 2 SET-ORDER FORTH" << "" << "" << "0 0 2";
    QTest::newRow("ORDER does nothing") << "ORDER" << "" << "" << "0 1";
    QTest::newRow("FORTH-WORDLIST GET-CURRENT") << "FORTH-WORDLIST GET-CURRENT" << "I0 I0" << "" << "0 1";
}

void WordListsTest::searchOrderLine()
{
    QFETCH(QString, line);
    QFETCH(QString, stack);
    QFETCH(QString, error);
    QFETCH(QString, order);

    ForthInterpreter interpreter;
    RecordingMessages messages;
    install(interpreter, &messages);
    QCOMPARE(runLine(interpreter, line), error);
    QCOMPARE(stackText(interpreter.dataStack), stack);
    QStringList entries;
    for (int entry = 0; entry < interpreter.searchOrderDepth; ++entry)
        entries.append(QString::number(interpreter.searchOrder[entry]->number));
    entries.append(QString::number(interpreter.searchOrderDepth));
    QCOMPARE(entries.join(' '), order);
}

void WordListsTest::wordsOnAnEmptyOrder_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    QTest::newRow("FORTH") << "FORTH" << "search order underflow";
    QTest::newRow("PREVIOUS") << "PREVIOUS" << "search order underflow";
    QTest::newRow("ALSO") << "ALSO" << "search order underflow";
    QTest::newRow("WORDS") << "WORDS" << "search order underflow";
    QTest::newRow("DEFINITIONS") << "DEFINITIONS" << "no throw";
    QTest::newRow("GET-ORDER") << "GET-ORDER" << "no throw";
}

void WordListsTest::wordsOnAnEmptyOrder()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);

    ForthInterpreter interpreter;
    RecordingMessages messages;
    install(interpreter, &messages);
    PCFA *definition = interpreter.find(word);
    QVERIFY(definition);
    QCOMPARE(runLine(interpreter, QStringLiteral("WORDLIST SET-CURRENT 0 SET-ORDER")), QString());
    QCOMPARE(thrownText([&] { interpreter.runChain(definition); }), expected);
    QCOMPARE(interpreter.searchOrderDepth, 0);
    QCOMPARE(interpreter.topWordNames(), QStringList());
    if (word == QLatin1String("DEFINITIONS"))
        QCOMPARE(interpreter.current, interpreter.forthWordList);
    if (word == QLatin1String("GET-ORDER"))
        QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I0"));
    QVERIFY(messages.printed.isEmpty());
}

void WordListsTest::vocabularyWithoutSearchOrder()
{
    ForthInterpreter interpreter;
    RecordingMessages messages;
    install(interpreter, &messages);
    QCOMPARE(runLine(interpreter, QStringLiteral("VOCABULARY V")), QString());
    PCFA *vocabulary = interpreter.find(QStringLiteral("V"));
    QVERIFY(vocabulary);
    QCOMPARE(interpreter.wordLists[1]->vocabulary, vocabulary);
    QCOMPARE(interpreter.wordLists[1]->displayName(), QStringLiteral("V"));
    QCOMPARE(vocabulary->vocabulary, interpreter.forthWordList->vocabulary);
    QVERIFY(vocabulary->sealed);
    interpreter.searchOrderDepth = 0;
    QCOMPARE(thrownCode([&] { interpreter.runChain(vocabulary); }),
             QStringLiteral("-50 No search order (VOCABULARY)"));
    QCOMPARE(thrownText([&] { interpreter.runChain(vocabulary); }),
             QStringLiteral("search order underflow: No search order (VOCABULARY)"));
}

void WordListsTest::findAndSearchWordList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QString>("error");

    QTest::newRow("FIND DUP") << "DUP" << "FIND" << "C:DUP I-1" << "";
    QTest::newRow("FIND an immediate word") << "IF" << "FIND" << "C:IF I1" << "";
    QTest::newRow("FIND dup in lower case") << "dup" << "FIND" << "Sdup I0" << "";
    QTest::newRow("FIND an integer") << "" << "5 FIND" << ""
                                     << "invalid argument: string required";
    QTest::newRow("SEARCH-WORDLIST DUP") << "DUP" << "0 SEARCH-WORDLIST" << "C:DUP I-1" << "";
    QTest::newRow("SEARCH-WORDLIST dup") << "dup" << "0 SEARCH-WORDLIST" << "I0" << "";
    QTest::newRow("SEARCH-WORDLIST in another list") << "DUP" << "WORDLIST SEARCH-WORDLIST" << "I0" << "";
    QTest::newRow("SEARCH-WORDLIST bad wid") << "DUP" << "1 SEARCH-WORDLIST" << "" << "invalid wordlist";
    QTest::newRow("SEARCH-WORDLIST negative wid") << "DUP" << "-1 SEARCH-WORDLIST" << "" << "invalid wordlist";
    QTest::newRow("SEARCH-WORDLIST without text") << "" << "0 SEARCH-WORDLIST" << "" << "stack underflow";
}

void WordListsTest::findAndSearchWordList()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(QString, stack);
    QFETCH(QString, error);

    ForthInterpreter interpreter;
    RecordingMessages messages;
    install(interpreter, &messages);
    if (!text.isEmpty())
        interpreter.dataStack.push(ForthCell(text));
    QCOMPARE(runLine(interpreter, line), error);
    QCOMPARE(stackText(interpreter.dataStack), stack);
}

void WordListsTest::wordsWrapAtColumn79()
{
    ForthInterpreter interpreter;
    RecordingMessages messages;
    install(interpreter, &messages);
    QCOMPARE(runLine(interpreter, QStringLiteral("WORDLIST SET-CURRENT GET-CURRENT ALSO 0 SET-ORDER")), QString());
    // Three names of 30: the third would end past column 79.
    WordList *list = interpreter.wordLists[1];
    const QString a(30, u'A'), b(30, u'B'), c(30, u'C');
    for (const QString &name : {a, b, c})
        list->add(interpreter, interpreter.make<PColonChild>(name));
    interpreter.searchOrder[0] = list;
    interpreter.searchOrderDepth = 1;
    interpreter.runChain(interpreter.forthWordList->find(QStringLiteral("WORDS")));
    QCOMPARE(messages.printed, a + ' ' + b + ' ' + '\n' + c + ' ' + '\n');

    // The installed words: every name once, in name order, no line past 79.
    messages.printed.clear();
    interpreter.runChain(interpreter.forthWordList->find(QStringLiteral("ONLY")));
    QCOMPARE(runLine(interpreter, QStringLiteral("WORDS")), QString());
    const QStringList lines = messages.printed.split('\n');
    QCOMPARE(lines.last(), QString());
    QStringList names;
    for (const QString &line : lines) {
        QVERIFY2(line.size() <= 79, qPrintable(line));
        names += line.split(' ', Qt::SkipEmptyParts);
    }
    QCOMPARE(names.size(), 191);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    QCOMPARE(interpreter.topWordNames(), names);
}

void WordListsTest::wordsWithoutSinkPrintsNothing()
{
    ForthInterpreter interpreter;
    installForthWords(interpreter);
    QCOMPARE(runLine(interpreter, QStringLiteral("WORDS 1")), QString());
    QCOMPARE(stackText(interpreter.dataStack), QStringLiteral("I1"));
}

QTEST_APPLESS_MAIN(WordListsTest)
#include "tst_wordlists.moc"
