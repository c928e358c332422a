/*
 * Checks FoldedMatcher against Qt's own case-insensitive search in two ways. The table rows carry
 * an explicit expected answer, which both searches must give. The random rounds have no expected
 * answer and only require that the two searches agree, so they cover letter mixes that the table
 * does not list.
 */
#include "support/foldedmatcher.h"

#include <QRandomGenerator>
#include <QTest>

// The matcher answers what QString::contains(text, Qt::CaseInsensitive)
// answers: a table of the cases its search treats apart, then random texts
// over a small alphabet of letters in both cases and characters beyond
// ASCII that fold onto ASCII letters.
class TestFoldedMatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("haystack");
        QTest::addColumn<bool>("found");
        QTest::newRow("same case") << "error" << "x: error: y" << true;
        QTest::newRow("other case") << "ERROR" << "x: error: y" << true;
        QTest::newRow("mixed case") << "eRrOr" << "ErRoR" << true;
        QTest::newRow("at the start") << "ab" << "abc" << true;
        QTest::newRow("at the end") << "bc" << "abc" << true;
        QTest::newRow("longer than the haystack") << "abcd" << "abc" << false;
        QTest::newRow("absent") << "xyz" << "abc xy yz" << false;
        QTest::newRow("repeated letters") << "aab" << "aaaab" << true;
        QTest::newRow("one character") << "Q" << "aqa" << true;
        QTest::newRow("empty haystack") << "a" << "" << false;
        QTest::newRow("empty text") << "" << "abc" << true;
        QTest::newRow("Kelvin sign folds to k") << "k" << QString(QChar(0x212A)) << true;
        QTest::newRow("long s folds to s") << "AS" << QString("a") + QChar(0x17F) << true;
        QTest::newRow("non-ASCII text") << QString::fromUtf8("GRÜSSE") << QString::fromUtf8("grüsse") << true;
        // Folding changes case only and leaves diacritics alone, so Ä does not match a plain A.
        QTest::newRow("non-ASCII text absent") << QString::fromUtf8("Ä") << "A" << false;
        QTest::newRow("digits and punctuation") << "module42.c" << "src/Module42.C:1" << true;
        // '[' is 0x5B and '{' is 0x7B, the same distance of 0x20 as between 'A' and 'a', so
        // folding by that bit alone would match them.
        QTest::newRow("not ASCII letters folded") << "[" << "{" << false;
        // The only match starts at offset 100, where exactly 300 letters remain before the final
        // B.
        QTest::newRow("longer than 255") << QString(300, u'a') + "b" << QString(400, u'A') + "B" << true;
    }
    void matches()
    {
        QFETCH(QString, text);
        QFETCH(QString, haystack);
        QFETCH(bool, found);
        // Qt is asked first, so a wrong expectation in the table fails here and is not blamed on
        // the matcher.
        QCOMPARE(haystack.contains(text, Qt::CaseInsensitive), found);
        QCOMPARE(FoldedMatcher(text).isIn(haystack), found);
    }

    void randomTextsAgreeWithQt()
    {
        const QString alphabet = QStringLiteral("aAbB") + QChar(0x212A) + QChar(0x17F) + QStringLiteral("kKsS.");
        // The fixed seed repeats the same texts in each run, which makes a failure reproducible.
        QRandomGenerator random(42);
        const auto randomText = [&](int maximum) {
            QString text;
            // The upper bound of bounded() is exclusive, so the + 1 lets the maximum itself occur,
            // and length 0 covers empty texts.
            const int length = int(random.bounded(maximum + 1));
            for (int i = 0; i < length; ++i)
                text.append(alphabet.at(random.bounded(alphabet.size())));
            return text;
        };
        for (int round = 0; round < 20000; ++round) {
            QString text = randomText(4);
            text.remove(QChar(0x212A)).remove(QChar(0x17F)); // the fast path's texts are ASCII
            const QString haystack = randomText(12);
            QVERIFY2(FoldedMatcher(text).isIn(haystack) == haystack.contains(text, Qt::CaseInsensitive),
                     qPrintable(text + QLatin1String(" in ") + haystack));
        }
    }
};

QTEST_APPLESS_MAIN(TestFoldedMatcher)
#include "tst_foldedmatcher.moc"
