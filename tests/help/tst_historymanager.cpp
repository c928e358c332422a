#include "help/historymanager.h"

#include "support/bookmark.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace {

Bookmark place(const QString &url, const QString &title)
{
    return Bookmark(url, -1, -1, title, 0, 0, 0, QString(), 0);
}

// The raw text of a list's setting, read beside the list's own value.
QString storedText(const QString &key)
{
    const QString internal = QStringLiteral("(Internal)");
    PropertyClass definition(key, PropertyClass::StringList, internal, internal, internal, internal, QString(), 0);
    EnvironmentPropertyValue value(&definition, 1);
    return value.propertyValue();
}

} // namespace

class TestHistoryManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lists keep their settings in the versioned store of these.
    void initTestCase()
    {
        QVERIFY(m_directory.isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory.filePath(QStringLiteral("shared")),
                                                           m_directory.filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
    }
    void cleanupTestCase() { m_settings.reset(); }

    // A visit of a known address counts on the kept record; a new address
    // starts at one visit and hands its UUID back to the caller.
    void visitsCountOnTheRecordOfTheAddress()
    {
        HistoryManager list(QString(), 0);
        QSignalSpy changed(&list, &HistoryManager::changed);
        Bookmark first = place(QStringLiteral("/src/main.c"), QStringLiteral("main.c"));
        list.add(first);
        Bookmark again = place(QStringLiteral("/src/main.c"), QString());
        again.setLine(12);
        list.add(again);
        const QList<Bookmark> items = list.items({}, 10);
        QCOMPARE(items.size(), 1);
        Bookmark kept = items.first();
        QCOMPARE(kept.uuid(), first.uuid());
        QCOMPARE(kept.hits(), 2);
        QCOMPARE(kept.title(), QStringLiteral("main.c"));
        QCOMPARE(kept.line(), 12);
        QVERIFY(kept.lastVisited().isValid());
        QCOMPARE(changed.count(), 2);
    }

    void nothingIsRecordedWhileDisabled()
    {
        HistoryManager list(QString(), 1);
        QSignalSpy changed(&list, &HistoryManager::changed);
        list.setEnabled(false);
        Bookmark record = place(QStringLiteral("https://example.org/"), QStringLiteral("Example"));
        list.add(record);
        QVERIFY(list.isEmpty());
        QCOMPARE(changed.count(), 0);
        list.setEnabled(true);
        list.add(record);
        list.clear();
        QVERIFY(list.isEmpty());
        QCOMPARE(changed.count(), 2);
    }

    void itemsSortAndCut()
    {
        HistoryManager list(QString(), 1);
        for (const char *title : {"beta", "Alpha", "Gamma"}) {
            Bookmark record = place(QStringLiteral("/doc/") + QLatin1String(title), QLatin1String(title));
            list.add(record);
        }
        QStringList titles;
        for (const Bookmark &record : list.items({1, 0, 0}, 2))
            titles << record.title();
        // Code-unit order: capitals first; the cut keeps the first two.
        QCOMPARE(titles, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
        // Without a first or second key: everything, unsorted and uncut.
        QCOMPARE(list.items({0, 0, 7}, 1).size(), 3);
    }

    // A keyed list reads back what saveAll wrote; an unkeyed one writes nothing.
    void keyedListsRoundTripThroughTheSettings()
    {
        const QString key = QStringLiteral("Environment/Test History");
        {
            HistoryManager keyed(key, 0);
            HistoryManager unkeyed(QString(), 0);
            QVERIFY(HistoryManager::all().contains(&keyed));
            Bookmark record = place(QStringLiteral("/src/a.c"), QStringLiteral("a.c"));
            keyed.add(record);
            Bookmark other = place(QStringLiteral("/src/b.c"), QStringLiteral("b.c"));
            unkeyed.add(other);
            HistoryManager::saveAll();
        }
        QVERIFY(!storedText(key).isEmpty());
        HistoryManager readBack(key, 0);
        const QList<Bookmark> items = readBack.items({}, 10);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().url(), QStringLiteral("/src/a.c"));
        QCOMPARE(items.first().hits(), 1);
    }

    void readBackDropsDuplicatesOldRecordsAndForeignTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("titles");
        const QDateTime now = QDateTime::currentDateTime();
        Bookmark first = place(QStringLiteral("/x.c"), QStringLiteral("first"));
        Bookmark second = place(QStringLiteral("/x.c"), QStringLiteral("second"));
        const QString duplicates = HistoryManager::encode({first, second});
        QTest::newRow("mode 0 keeps the first of one address") << duplicates << 0 << QStringList{"first"};
        QTest::newRow("mode 1 keeps both titles") << duplicates << 1 << QStringList{"first", "second"};
        Bookmark old = place(QStringLiteral("/old.c"), QStringLiteral("old"));
        old.setLastVisited(now.addDays(-61));
        Bookmark recent = place(QStringLiteral("/recent.c"), QStringLiteral("recent"));
        recent.setLastVisited(now.addDays(-60));
        QTest::newRow("visited 61 days ago is dropped") << HistoryManager::encode({old, recent}) << 1
                                                        << QStringList{"recent"};
        QTest::newRow("not base64") << QStringLiteral("###") << 0 << QStringList{};
        QTest::newRow("another version") << QString::fromLatin1(QByteArray("\0\0\0\x0b", 4).toBase64()) << 0
                                         << QStringList{};
    }

    void readBackDropsDuplicatesOldRecordsAndForeignTexts()
    {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        QFETCH(QStringList, titles);
        const QString key = QStringLiteral("Environment/Read Back");
        const QString internal = QStringLiteral("(Internal)");
        PropertyClass definition(key, PropertyClass::StringList, internal, internal, internal, internal, QString(),
                                 0);
        EnvironmentPropertyValue(&definition, 1).setPropertyValue(stored);
        HistoryManager list(key, mode);
        QStringList found;
        for (const Bookmark &record : list.items({1, 0, 0}, 100))
            found << record.title();
        QCOMPARE(found, titles);
    }

private:
    QTemporaryDir m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
};


TESSARY_GUI_TEST_MAIN(TestHistoryManager)
#include "tst_historymanager.moc"
