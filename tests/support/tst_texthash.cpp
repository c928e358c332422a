#include "support/texthash.h"

#include <QString>
#include <QTest>

// The hash reads sixty-four bytes (32 code units) at a time in four lanes,
// then sixteen bytes (eight code units) at a time, and pads the rest: every code unit, in every place of a chunk and of the tail, must
// count, and only the text's units, not what lies beyond them.
class TestTextHash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyUnitCounts_data();
    void everyUnitCounts();
    void viewsOfLongerTexts();
    void seedChangesHash();
    void repeatedText_data();
    void repeatedText();
};

void TestTextHash::everyUnitCounts_data()
{
    QTest::addColumn<int>("length");
    for (int length : {1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 71})
        QTest::addRow("%d units", length) << length;
}

// Changing any one unit, or appending a NUL, changes the hash; equal texts
// in different buffers hash alike.
void TestTextHash::everyUnitCounts()
{
    QFETCH(int, length);
    const TextHash hash(0x1234);
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'a' + i % 26);
    const size_t original = hash(text);
    QCOMPARE(hash(QString(text.constData(), text.size())), original);
    for (int i = 0; i < length; ++i) {
        QString changed = text;
        changed[i] = QChar(changed[i].unicode() ^ 0x100);
        QVERIFY2(hash(changed) != original, qPrintable(QStringLiteral("unit %1").arg(i)));
    }
    QVERIFY(hash(QString(text + QChar(0))) != original);
    QVERIFY(hash(text.left(length - 1)) != original);
}

// A view ends where it says: the units after it do not reach the hash.
void TestTextHash::viewsOfLongerTexts()
{
    const TextHash hash(7);
    const QString one = QStringLiteral("/src/project/main.cXXXXXXXXXXXXXXXX");
    const QString other = QStringLiteral("/src/project/main.cYYYYYYYYYYYYYYYY");
    QCOMPARE(hash(QStringView(one).left(19)), hash(QStringView(other).left(19)));
    QCOMPARE(hash(QStringView(one).left(19)), hash(QStringLiteral("/src/project/main.c")));
    QCOMPARE(hash(QString()), hash(QStringLiteral("")));
}

void TestTextHash::seedChangesHash()
{
    const QString text = QStringLiteral("the same text");
    QVERIFY(TextHash(1)(text) != TextHash(2)(text));
    QCOMPARE(TextHash()(text), TextHash()(text));
}

void TestTextHash::repeatedText_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("repeated");

    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("one") << QStringList{"obj/a.o"} << false;
    QTest::newRow("distinct") << QStringList{"obj/a.o", "obj/b.o", "obj/a.o2", "obj/a"} << false;
    QTest::newRow("twins side by side") << QStringList{"obj/a.o", "obj/a.o"} << true;
    QTest::newRow("twins apart") << QStringList{"a", "b", "c", "d", "e", "a"} << true;
    QTest::newRow("empty twins") << QStringList{"", "x", ""} << true;
    QTest::newRow("empty and not") << QStringList{"", "x"} << false;
    QTest::newRow("case differs") << QStringList{"obj/A.o", "obj/a.o"} << false;
    // Enough texts that the table's probes run into each other: only the
    // texts' equality answers, not a shared slot or hash bits.
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many.append(QStringLiteral("dir%1/obj/f.o").arg(i));
    QTest::newRow("many distinct") << many << false;
    QTest::newRow("many, last repeats the first") << many + QStringList{many.first()} << true;
    QTest::newRow("many, middle twins") << QStringList(many.mid(0, 2500)) + QStringList{many.at(1234)}
                                                   + many.mid(2500)
                                        << true;
}

void TestTextHash::repeatedText()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, repeated);
    QCOMPARE(hasRepeatedText(texts), repeated);
}

QTEST_APPLESS_MAIN(TestTextHash)
#include "tst_texthash.moc"
