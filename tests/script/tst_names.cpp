// The process-wide table of interned names.
#include "tests/script/scripttestutil.h"

#include <QTest>

// Checks that equal texts share one ESName, so that comparing pointers is enough to compare names,
// and that an index leads back to its name. The slots share one table that lasts as long as the
// process, so a name interned by one slot is still there for the next. Expectations about
// positions are therefore taken relative to esNameCount() or to neighbouring names, except for the
// prefilled ones. The find functions are held against the interning ones by watching whether the
// count moves.
class TestNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void internIdentity_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("same text") << "alpha" << "alpha" << true;
        QTest::newRow("case differs") << "a" << "A" << false;
        QTest::newRow("leading zero") << "1" << "01" << false;
        QTest::newRow("empty text") << "" << "" << true;
        QTest::newRow("non-Latin text") << QString::fromUtf8("Grüße") << QString::fromUtf8("Grüße") << true;
        QTest::newRow("trailing blank") << "x" << "x " << false;
    }

    void internIdentity()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        ESName *a = esIntern(first);
        ESName *b = esIntern(second);
        QCOMPARE(a == b, same);
        // A name keeps its text exactly as given: "01" is neither trimmed nor read as the number
        // 1.
        QCOMPARE(a->text, first);
        QCOMPARE(esNameAt(a->index), a);
    }

    void indexNames_data()
    {
        QTest::addColumn<quint32>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0u << "0";
        QTest::newRow("99") << 99u << "99";
        QTest::newRow("1023, last prefilled") << 1023u << "1023";
        QTest::newRow("1024, first interned") << 1024u << "1024";
        QTest::newRow("largest index") << 4294967295u << "4294967295";
    }

    // The number and its decimal text must lead to the same pointer, on both sides of the border
    // between prefilled names and those interned on demand.
    void indexNames()
    {
        QFETCH(quint32, index);
        QFETCH(QString, text);
        ESName *name = esIndexName(index);
        QCOMPARE(name, esIntern(text));
        QCOMPARE(name->text, text);
    }

    void prefilledNamesComeFirst()
    {
        // The static table holds "0" to "1023" at indices 0 to 1023.
        for (int i : {0, 1, 512, 1023}) {
            QCOMPARE(esNameAt(i)->text, QString::number(i));
            QCOMPARE(esIndexName(quint32(i))->index, i);
        }
        // Only a lower bound can be asked for, because names interned earlier in the process may
        // have taken the indices right after 1023.
        QVERIFY(esIntern(QStringLiteral("1024"))->index >= 1024);
    }

    void tenThousandNamesByIndex()
    {
        std::vector<ESName *> names;
        for (int i = 0; i < 10000; ++i)
            names.push_back(esIntern(QStringLiteral("generated name %1").arg(i)));
        // The lookups wait until all names are interned, so pointers handed out early must survive
        // the growth of the table.
        for (int i = 0; i < 10000; ++i) {
            QCOMPARE(esNameAt(names[size_t(i)]->index), names[size_t(i)]);
            QCOMPARE(names[size_t(i)]->text, QStringLiteral("generated name %1").arg(i));
        }
        // Indices follow the order of interning.
        for (int i = 1; i < 10000; ++i)
            QCOMPARE(names[size_t(i)]->index, names[size_t(i - 1)]->index + 1);
    }

    void nameAtOutsideTheTable_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("one past the end") << 0;
        QTest::newRow("far past the end") << 1000000;
        QTest::newRow("negative") << -1;
    }

    void nameAtOutsideTheTable()
    {
        QFETCH(int, offset);
        // Valid indices run from 0 to the count less one, so offset 0 gives the first invalid
        // index. The count is read here, not in the data function, because interning moves it.
        const int index = offset < 0 ? offset : esNameCount() + offset;
        QVERIFY(fatalMessage([&] { esNameAt(index); }).startsWith(QLatin1String("no interned name at index")));
    }

    void findNameInternsNothing()
    {
        const int before = esNameCount();
        // This text must not be interned elsewhere in the process, or the lookup would find it.
        QCOMPARE(esFindName(QStringLiteral("a text nobody interned")), nullptr);
        QCOMPARE(esNameCount(), before);
        ESName *name = esIntern(QStringLiteral("a text somebody interned"));
        QCOMPARE(esFindName(QStringLiteral("a text somebody interned")), name);
    }

    void findIndexName_data()
    {
        QTest::addColumn<quint32>("index");
        QTest::addColumn<bool>("interned");
        QTest::newRow("prefilled") << 17u << true;
        // The test ends by interning this number, so the row holds only once per process.
        QTest::newRow("never named") << 3987654321u << false;
    }

    void findIndexName()
    {
        QFETCH(quint32, index);
        QFETCH(bool, interned);
        const int before = esNameCount();
        ESName *found = esFindIndexName(index);
        QCOMPARE(found != nullptr, interned);
        QCOMPARE(esNameCount(), before);
        if (interned)
            QCOMPARE(found, esIndexName(index));
        ESName *named = esIndexName(index);
        QCOMPARE(esFindIndexName(index), named);
    }

    void wellKnownNames()
    {
        newContext();
        const ESWellKnownNames &names = esNames();
        const std::pair<ESName *, const char *> expected[] = {
            {names.length, "length"},       {names.prototype, "prototype"}, {names.null, "null"},
            {names.trueName, "true"},       {names.falseName, "false"},     {names.eval, "eval"},
            {names.arguments, "arguments"}, {names.callee, "callee"},       {names.constructor, "constructor"},
            {names.index, "index"},
        };
        // Pointers are compared, so a second name object with the right text would still fail.
        for (const auto &[name, text] : expected)
            QCOMPARE(name, esIntern(QString::fromLatin1(text)));
    }
};

QTEST_APPLESS_MAIN(TestNames)
#include "tst_names.moc"
