// The token buffer: splices in place, allocation with spare words, and the
// checked application of full and delta replies.

#include "languageserver/semantictokenbuffer.h"
#include "support/json.h"

#include <QTest>

#include <numeric>

using LanguageServer::SemanticTokenBuffer;

namespace {

// A buffer holding 0, 1, ..., n - 1.
void fillCounting(SemanticTokenBuffer &buffer, quint32 n)
{
    // reset() hands out room for n words, which the caller then fills through the returned
    // pointer.
    quint32 *words = buffer.reset(n);
    std::iota(words, words + n, 0u);
}

QList<quint32> contents(const SemanticTokenBuffer &buffer)
{
    // Copies count() words and not capacity(), so spare room never enters a comparison. A new
    // buffer gives two null pointers and thus an empty list.
    return QList<quint32>(buffer.words(), buffer.words() + buffer.count());
}

// The upper bound is excluded: counting(15, 20) is 15 to 19, and equal bounds give an empty list.
QList<quint32> counting(quint32 from, quint32 to)
{
    QList<quint32> list;
    for (quint32 word = from; word < to; ++word)
        list.append(word);
    return list;
}

} // namespace

// Exercises the buffer from its raw edits up to server replies. The splice and delta cases start
// from counting words, so a word's value tells where it stood before the edit. Note the two
// policies: replace() shortens a range that reaches too far, while applyDelta() refuses it.
class SemanticTokenBufferTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newBufferIsEmpty()
    {
        SemanticTokenBuffer buffer;
        QCOMPARE(buffer.count(), 0u);
        QCOMPARE(buffer.capacity(), 0u);
        QVERIFY(buffer.words() == nullptr);
        QVERIFY(buffer.resultId.isEmpty());
    }

    // The edits apply to 20 words. Deleting 5 at 18 removes just the two that exist, and a start
    // of 30 is taken as 20, where nothing is left to delete.
    void replace_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::addColumn<quint32>("deleteCount");
        QTest::addColumn<quint32>("insertCount");
        QTest::addColumn<QList<quint32>>("expected");   // 99 marks an inserted word
        QTest::newRow("delete 5 at 10") << 10u << 5u << 0u << counting(0, 10) + counting(15, 20);
        QTest::newRow("delete past the end is shortened")
            << 18u << 5u << 2u << counting(0, 18) + QList<quint32>{99, 99};
        QTest::newRow("equal counts move nothing")
            << 4u << 3u << 3u << counting(0, 4) + QList<quint32>{99, 99, 99} + counting(7, 20);
        QTest::newRow("insert at the front") << 0u << 0u << 2u << QList<quint32>{99, 99} + counting(0, 20);
        QTest::newRow("start beyond the words appends")
            << 30u << 4u << 1u << counting(0, 20) + QList<quint32>{99};
        QTest::newRow("delete everything") << 0u << 20u << 0u << QList<quint32>{};
    }
    void replace()
    {
        QFETCH(quint32, start);
        QFETCH(quint32, deleteCount);
        QFETCH(quint32, insertCount);
        QFETCH(QList<quint32>, expected);
        SemanticTokenBuffer buffer;
        fillCounting(buffer, 20);
        // replace() makes the room but leaves filling it to the caller, through the returned
        // pointer to the first inserted word.
        quint32 *place = buffer.replace(start, deleteCount, insertCount);
        // words() is read after the edit, because growing may have moved the words to a new
        // allocation.
        QCOMPARE(place, buffer.words() + std::min(start, 20u));
        std::fill(place, place + insertCount, 99u);
        QCOMPARE(contents(buffer), expected);
    }

    // Growing by small edits allocates again only when the need passes the
    // 256 spare words of the last allocation.
    void growingKeepsTheSpare()
    {
        SemanticTokenBuffer buffer;
        quint32 allocations = 0;
        quint32 capacity = buffer.capacity();
        while (buffer.count() < 3000) {
            const quint32 before = buffer.count();
            // The old count is saved first, as it is both the place and the value of the first new
            // word. The other nine words are not written, so later comparisons must not read them.
            buffer.replace(buffer.count(), 0, 10)[0] = before;
            // A changed capacity is the sign of an allocation. The first edit needs 10 words and
            // gets 266; edits up to 260 words fit, and the one reaching 270 allocates 526.
            if (buffer.capacity() != capacity) {
                QCOMPARE(buffer.capacity(), buffer.count() + SemanticTokenBuffer::Spare);
                capacity = buffer.capacity();
                ++allocations;
            }
        }
        QCOMPARE(allocations, 12u);   // 10 + 256 words each time: 3000 / 266 rounded up
        QCOMPARE(buffer.words()[2990], 2990u);
    }

    // Shrinking to 5 words keeps the allocation of 10 + 256 = 266. Growing to 300 exceeds it and
    // allocates 300 + 256 = 556, carrying the five words over. The words from 5 on are not
    // compared after that.
    void resizeKeepsWords()
    {
        SemanticTokenBuffer buffer;
        fillCounting(buffer, 10);
        buffer.resize(5);
        QCOMPARE(contents(buffer), counting(0, 5));
        QCOMPARE(buffer.capacity(), 266u);
        buffer.resize(300);
        QCOMPARE(buffer.capacity(), 556u);
        QCOMPARE(contents(buffer).mid(0, 5), counting(0, 5));
    }

    void fullReply()
    {
        SemanticTokenBuffer buffer;
        buffer.applyFull(JSON::Value(QStringLiteral(R"({"resultId":"7","data":[1,2,3,4,5,6,7]})")));
        QCOMPARE(contents(buffer), (QList<quint32>{1, 2, 3, 4, 5, 6, 7}));
        // A token takes five words, so seven words hold one whole token; the other two stay in the
        // buffer uncounted.
        QCOMPARE(buffer.tokenCount(), 1u);
        QCOMPARE(buffer.resultId, QStringLiteral("7"));
        // A reply without a result id must clear the earlier "7", not keep it beside the new
        // words.
        buffer.applyFull(JSON::Value(QStringLiteral(R"({"data":[]})")));
        QCOMPARE(buffer.count(), 0u);
        QVERIFY(buffer.resultId.isEmpty());
    }

    // Deltas apply their edits in order; a delta with any bad edit changes
    // no word and clears the result id.
    void deltas_data()
    {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QList<quint32>>("expected");
        const QList<quint32> unchanged = counting(0, 10);
        QTest::newRow("one splice") << R"([{"start":5,"deleteCount":5,"data":[7,7]}])" << true
                                    << counting(0, 5) + QList<quint32>{7, 7};
        // The second start counts in the buffer as the first edit left it: without the 0, nine
        // words 1 to 9 remain, and index 8 is the 9, which the 1 replaces.
        QTest::newRow("two splices in order")
            << R"([{"start":0,"deleteCount":1},{"start":8,"deleteCount":1,"data":[1]}])" << true
            << counting(1, 9) + QList<quint32>{1};
        // An empty list of edits still counts as applied, so the new result id is taken.
        QTest::newRow("no edits") << "[]" << true << unchanged;
        QTest::newRow("start beyond the buffer") << R"([{"start":11,"deleteCount":0,"data":[1]}])" << false
                                                 << unchanged;
        // Here 8 + 3 = 11 passes the 10 words, so the delta is refused where replace() would
        // delete two words.
        QTest::newRow("count reaching past the end") << R"([{"start":8,"deleteCount":3}])" << false << unchanged;
        QTest::newRow("negative count") << R"([{"start":2,"deleteCount":-1,"data":[1]}])" << false << unchanged;
        QTest::newRow("negative start") << R"([{"start":-2,"deleteCount":1}])" << false << unchanged;
        QTest::newRow("start no number") << R"([{"start":"1","deleteCount":1}])" << false << unchanged;
        QTest::newRow("missing count") << R"([{"start":1}])" << false << unchanged;
        QTest::newRow("data not numbers") << R"([{"start":1,"deleteCount":0,"data":[1,"x"]}])" << false
                                          << unchanged;
        // 4294967296 is 2 to the power of 32, one more than a quint32 holds; cut to 32 bits it
        // would become 0.
        QTest::newRow("word beyond 32 bits") << R"([{"start":1,"deleteCount":0,"data":[4294967296]}])" << false
                                             << unchanged;
        // The first edit is valid and leaves 5 words, which puts start 6 out of range. The
        // expected words show that the first edit must leave no trace either.
        QTest::newRow("a later edit is bad") << R"([{"start":0,"deleteCount":5},{"start":6,"deleteCount":0}])"
                                             << false << unchanged;
    }
    void deltas()
    {
        QFETCH(QString, edits);
        QFETCH(bool, applied);
        QFETCH(QList<quint32>, expected);
        SemanticTokenBuffer buffer;
        fillCounting(buffer, 10);
        // A known old id makes both outcomes visible: "new" after success, empty after a refusal,
        // and "old" in neither case.
        buffer.resultId = QStringLiteral("old");
        const JSON::Value reply(QStringLiteral(R"({"resultId":"new","edits":%1})").arg(edits));
        QCOMPARE(buffer.applyDelta(reply), applied);
        QCOMPARE(contents(buffer), expected);
        QCOMPARE(buffer.resultId, applied ? QStringLiteral("new") : QString());
    }
};

QTEST_APPLESS_MAIN(SemanticTokenBufferTest)
#include "tst_semantictokenbuffer.moc"
