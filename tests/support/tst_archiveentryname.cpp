// The name rule of every archive extraction: names and link targets that
// would leave the directory are refused with their message.

#include "support/archiveentryname.h"

#include <QTest>

class TestArchiveEntryName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("safe");
        const QString file; // null: no link
        QTest::newRow("plain") << "a.c" << file << true;
        QTest::newRow("nested") << "a/b/c.txt" << file << true;
        QTest::newRow("dot steps") << "./a/./b" << file << true;
        QTest::newRow("double slash") << "a//b" << file << true;
        QTest::newRow("dots in a name") << "a/..b/c.." << file << true;
        QTest::newRow("empty") << "" << file << false;
        QTest::newRow("directory itself") << "./" << file << false;
        QTest::newRow("absolute") << "/abs/x" << file << false;
        QTest::newRow("parent") << "../x" << file << false;
        QTest::newRow("parent inside") << "a/../../x" << file << false;
        QTest::newRow("parent that stays") << "a/../b" << file << false;
        QTest::newRow("trailing parent") << "a/.." << file << false;
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << file << false;
        QTest::newRow("link inside") << "ok" << "sub/file" << true;
        QTest::newRow("link up from a folder") << "sub/l" << "../x" << true;
        QTest::newRow("link up twice from two folders") << "a/b/l" << "../../x" << true;
        QTest::newRow("link to the root") << "l" << "/" << false;
        QTest::newRow("link absolute") << "l" << "/etc/passwd" << false;
        QTest::newRow("link up and out") << "up" << "../.." << false;
        QTest::newRow("link up from the top") << "l" << "../x" << false;
        QTest::newRow("link up past its folder") << "sub/l" << "../../x" << false;
        QTest::newRow("link step back after a name") << "l" << "sub/../x" << false;
        QTest::newRow("link empty") << "l" << "" << false;
        QTest::newRow("link NUL") << "l" << QStringLiteral("a") + QChar(0) << false;
        QTest::newRow("link name unsafe") << "../l" << "x" << false;
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, link);
        QFETCH(bool, safe);
        const QString answer = checkArchiveEntryName(name, link);
        if (safe) {
            QCOMPARE(answer, QString());
            return;
        }
        const bool nameBad = !checkArchiveEntryName(name).isEmpty();
        QCOMPARE(answer, (link.isNull() || nameBad ? QStringLiteral("unsafe file name ")
                                                   : QStringLiteral("unsafe symbolic link "))
                             + name);
    }
};

QTEST_GUILESS_MAIN(TestArchiveEntryName)
#include "tst_archiveentryname.moc"
