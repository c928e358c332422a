// The installation date: the earliest creation time among the named
// directories that exist, missing ones passed over; and the creation time
// of one file.

#include "support/installationdate.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestInstallationDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creationTimeOfAFile()
    {
        QTemporaryDir directory;
        // Five seconds of slack on either side allow for file times that are coarser than the
        // clock or lag behind it.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
        QVERIFY(QDir(directory.path()).mkpath(QStringLiteral("bin")));
        const QDateTime created = fileCreationTime(directory.filePath(QStringLiteral("bin")));
        QVERIFY(created.isValid());
        QVERIFY(created >= before);
        QVERIFY(created <= QDateTime::currentDateTime().addSecs(5));
        // A missing file gives an invalid time, not an exception; the expected value below is
        // built on the same rule.
        QVERIFY(!fileCreationTime(directory.filePath(QStringLiteral("none"))).isValid());
    }

    void earliestOfThoseThatExist_data()
    {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<bool>("valid");
        QTest::newRow("none of them") << QStringList{} << false;
        QTest::newRow("only lib") << QStringList{"lib"} << true;
        QTest::newRow("nested images") << QStringList{"html/images", "bin"} << true;
    }
    void earliestOfThoseThatExist()
    {
        QFETCH(QStringList, made);
        QFETCH(bool, valid);
        QTemporaryDir directory;
        QDateTime earliest;
        for (const QString &name : made) {
            QVERIFY(QDir(directory.path()).mkpath(name));
            // mkpath("html/images") also creates html, which is one of the names searched and may
            // be the older of the two. So the parent is considered too. For a plain name such as
            // "lib" the parent is ".", the tree itself, which is not among the names and is left
            // out.
            for (const QString &path : {name, QFileInfo(name).path()}) {
                const QDateTime time = fileCreationTime(directory.filePath(path));
                if (path != QLatin1String(".") && (!earliest.isValid() || time < earliest))
                    earliest = time;
            }
        }
        // All five names are passed each time, though at most three exist, so every row also
        // covers missing ones.
        const QStringList names{"bin", "html", "html/images", "include", "lib"};
        const QDateTime found = earliestCreationTime(directory.path(), names);
        // With nothing created there is no time to report, and the result must be invalid.
        QCOMPARE(found.isValid(), valid);
        if (valid)
            QCOMPARE(found, earliest);
    }
};

QTEST_APPLESS_MAIN(TestInstallationDate)
#include "tst_installationdate.moc"
