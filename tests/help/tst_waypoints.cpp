// Waypoints follow the caret like a browser's history: the cases of
// trackWaypoint on a waypoint list, and the steps back and forward by
// serial number among all and among the pinned waypoints.

#include "help/historymanager.h"
#include "help/historywindow.h"
#include "settings/environment/environmentsettings.h"
#include "support/bookmark.h"
#include "tests/guitest.h"
#include "tests/help/historysettings.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One waypoint for stepsBySerial() to store; `file` points at a string literal, so nothing here
// owns it.
struct Taken
{
    const char *file;
    int line;
    bool pinned;
};

// Without a title the file name serves: at("a.c", 3) gives the address "/src/a.c" and the title
// "a.c". listed() cuts the folder off again.
Bookmark at(const QString &file, int line, const QString &title = QString())
{
    return Bookmark(QStringLiteral("/src/") + file, line, -1, title.isEmpty() ? file : title, 0, 0, 0, QString(), 0);
}

// The waypoints by serial as "file:line", the current one marked with '*'.
QStringList listed(const HistoryManager &list, const Bookmark &current)
{
    QStringList texts;
    // Sorted by serial, so the expected lists in the rows fix the order of the waypoints as well
    // as their number.
    for (const Bookmark &waypoint : list.items(HistorySortKeys{SerialField, 0, 0}, 9999)) {
        QString text = QStringLiteral("%1:%2").arg(QFileInfo(waypoint.url()).fileName()).arg(waypoint.line());
        // Compared by serial, since two waypoints can share a file, as "b.c:5" and "b.c:9" do in
        // one row.
        if (waypoint.serial() == current.serial())
            text += QLatin1Char('*');
        texts.append(text);
    }
    return texts;
}

} // namespace

class TestWaypoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A failed QVERIFY returns from the function, so start() runs only on valid settings.
        QVERIFY(m_settings.isValid());
        m_settings.start();
    }
    void cleanupTestCase() { m_settings.stop(); }

    void trackingTheCaret_data()
    {
        QTest::addColumn<QStringList>("taken"); // "file:line:p" pinned, ":u" not
        QTest::addColumn<int>("current"); // index into taken, -1 for none
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("empty start") << QStringList{} << -1 << "a.c" << 3 << true << QStringList{"a.c:3*"};
        // The unpinned b.c:5 gives its place to c.c:7, so two waypoints stay two; the pinned a.c:3
        // is untouched.
        QTest::newRow("unpinned current replaced")
            << QStringList{"a.c:3:p", "b.c:5:u"} << 1 << "c.c" << 7 << true
            << QStringList{"a.c:3", "c.c:7*"};
        QTest::newRow("newest pinned current: a new one after it")
            << QStringList{"a.c:3:u", "b.c:5:p"} << 1 << "b.c" << 9 << true
            << QStringList{"a.c:3", "b.c:5", "b.c:9*"};
        QTest::newRow("stepped back, same file: line and title taken")
            << QStringList{"a.c:3:p", "b.c:5:p"} << 0 << "a.c" << 8 << true
            << QStringList{"a.c:8*", "b.c:5"};
        // b.c:5 and c.c:6 are dropped although they are pinned, and d.c:2 follows a.c:3.
        QTest::newRow("stepped back, other file: the forward part goes")
            << QStringList{"a.c:3:p", "b.c:5:p", "c.c:6:p"} << 0 << "d.c" << 2 << true
            << QStringList{"a.c:3", "d.c:2*"};
        // The next waypoint by serial is b.c:5, the caret's new file, so nothing is dropped and
        // b.c:2 comes in as the newest.
        QTest::newRow("stepped back, into the next one's file: kept")
            << QStringList{"a.c:3:p", "b.c:5:p", "c.c:6:p"} << 0 << "b.c" << 2 << true
            << QStringList{"a.c:3", "b.c:5", "c.c:6", "b.c:2*"};
        QTest::newRow("recording off: nothing")
            << QStringList{"a.c:3:u"} << 0 << "b.c" << 4 << false << QStringList{"a.c:3*"};
    }

    void trackingTheCaret()
    {
        QFETCH(QStringList, taken);
        QFETCH(int, current);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(bool, recording);
        QFETCH(QStringList, after);
        // Declared before the window that gets its address, so it is destroyed after the window.
        HistoryManager list(QString(), 1);
        HistoryWindow window(&list, QStringLiteral("Waypoints"), QIcon(), "WaypointList");
        // Runs parallel to `taken`, so `current` indexes both.
        QList<Bookmark> made;
        for (const QString &waypoint : taken) {
            const QStringList parts = waypoint.split(QLatin1Char(':'));
            Bookmark record = at(parts.at(0), parts.at(1).toInt());
            record.setPinned(parts.at(2) == QLatin1String("p"));
            list.store(record);
            // Copied after store(), so that the copy carries whatever store() set in the record.
            made.append(record);
        }
        if (current >= 0)
            window.selectBookmark(made.at(current));
        // Set only now, so the row's waypoints are stored and selected before recording can be
        // off.
        list.setEnabled(recording);
        // This title differs from the stored ones, which are file names, so a title taken over can
        // be told from an old one.
        window.trackWaypoint(at(file, line, QStringLiteral("line %1").arg(line)));
        QCOMPARE(listed(list, window.currentWaypoint()), after);
        // Holds only for the "stepped back, same file" row: two waypoints before and after, and a
        // pinned current one that is updated in place.
        if (after.size() == taken.size() && recording && current >= 0 && made.at(current).pinned())
            QCOMPARE(window.currentWaypoint().title(), QStringLiteral("line %1").arg(line));
    }

    // Back and forward by serial; the pinned steps skip unpinned ones.
    void stepsBySerial()
    {
        HistoryManager list(QString(), 1);
        HistoryWindow window(&list, QStringLiteral("Waypoints"), QIcon(), "WaypointList");
        QList<Bookmark> made;
        // Pinned and unpinned alternate: a.c and c.c are pinned, b.c and d.c are not.
        for (const Taken &waypoint : {Taken{"a.c", 1, true}, Taken{"b.c", 2, false}, Taken{"c.c", 3, true},
                                      Taken{"d.c", 4, false}}) {
            Bookmark record = at(QLatin1String(waypoint.file), waypoint.line);
            record.setPinned(waypoint.pinned);
            list.store(record);
            made.append(record);
        }
        window.selectBookmark(made.at(3));
        QCOMPARE(window.previousWaypoint().serial(), made.at(2).serial());
        // Past the newest waypoint the step gives a bookmark with an empty address; it does not
        // wrap round to a.c.
        QVERIFY(window.nextWaypoint().url().isEmpty());
        QCOMPARE(window.previousPinnedWaypoint().serial(), made.at(2).serial());
        // From the unpinned b.c, with neighbours on both sides.
        window.selectBookmark(made.at(1));
        QCOMPARE(window.previousWaypoint().serial(), made.at(0).serial());
        QCOMPARE(window.nextWaypoint().serial(), made.at(2).serial());
        QCOMPARE(window.nextPinnedWaypoint().serial(), made.at(2).serial());
        window.selectBookmark(made.at(0));
        // The oldest waypoint has nothing before it, pinned or not, so both steps back come out
        // empty.
        QVERIFY(window.previousWaypoint().url().isEmpty());
        QVERIFY(window.previousPinnedWaypoint().url().isEmpty());
    }

private:
    // Shared by all the tests: started once before the first and stopped after the last.
    helptest::HistorySettings m_settings;
};

// The moc file is included below because the Q_OBJECT class is defined in this source file, not in
// a header.
TESSARY_GUI_TEST_MAIN(TestWaypoints)
#include "tst_waypoints.moc"
