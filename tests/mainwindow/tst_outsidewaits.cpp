// Work held while a box is up, carried out once the box goes as the user
// would have had it at once: in order of arrival, each piece in a turn of
// the event loop of its own (what one left to the loop, such as a
// deletion, is done before the next starts), and pieces of one key merged
// into the first.

#include "mainwindow/studiowindow/outsidewaits.h"
#include "tests/mainwindow/solutiontest.h"

#include <QPointer>

namespace {

constexpr int ok = int(StudioDialog::Ok);

// A box, up until the answers close it, with `meanwhile` run inside it.
void whileABoxIsUp(const std::function<void()> &meanwhile)
{
    const WhileAsked asked(meanwhile, {DialogAnswer(ok)});
    StudioMessageBox::message(StudioMessageBox::Information, nullptr, QString(), QStringLiteral("A box"),
                              QStringLiteral("Up while the work arrives."), ok);
    QVERIFY(asked.answered());
}

} // namespace

class TestOutsideWaits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heldWork_data()
    {
        QTest::addColumn<QStringList>("keys"); // one piece per key, in order; "-" for none
        QTest::addColumn<QStringList>("done"); // the pieces carried out, in order
        QTest::newRow("no keys: all, in order") << QStringList{"-", "-", "-"} << QStringList{"0", "1", "2"};
        QTest::newRow("one key: the first") << QStringList{"a.kwp", "a.kwp", "a.kwp"} << QStringList{"0"};
        QTest::newRow("two keys among others")
            << QStringList{"a.kwp", "main.c", "a.kwp", "-", "main.c", "b.kwp"}
            << QStringList{"0", "1", "3", "5"};
    }

    void heldWork()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, done);
        OutsideWaits waits(nullptr);
        QStringList carried;
        whileABoxIsUp([&] {
            for (qsizetype piece = 0; piece < keys.size(); ++piece) {
                const QString key = keys.at(piece) == QLatin1String("-") ? QString() : keys.at(piece);
                waits.run([&carried, piece] { carried.append(QString::number(piece)); }, key);
            }
            QVERIFY(waits.isHolding());
        });
        QCOMPARE(carried, QStringList());
        QTRY_VERIFY(!waits.isHolding());
        QCOMPARE(carried, done);
    }

    // The first piece closes an editor-like object (its deletion left to
    // the event loop, as a load leaves the editors it closed); the second
    // finds it gone. Work that comes when nothing waits and nothing is held
    // runs at once.
    void eachPieceHasATurnOfItsOwn()
    {
        OutsideWaits waits(nullptr);
        auto *closed = new QObject;
        const QPointer<QObject> watched(closed);
        bool goneBeforeTheSecond = false;
        whileABoxIsUp([&] {
            waits.run([closed] { closed->deleteLater(); });
            waits.run([&] { goneBeforeTheSecond = watched.isNull(); });
        });
        QTRY_VERIFY(!waits.isHolding());
        QVERIFY(goneBeforeTheSecond);
        bool now = false;
        waits.run([&now] { now = true; });
        QVERIFY(now);
    }
};

TESSARY_GUI_TEST_MAIN(TestOutsideWaits)
#include "tst_outsidewaits.moc"
