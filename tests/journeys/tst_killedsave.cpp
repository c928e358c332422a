// A save of the sample's main.c killed (kill -9) on its way, as a user's
// kill or a crash ends one: a large save made by another process stops at a
// step and is killed there, leaving main.c whole and hidden files of the
// save beside it. The IDE started on the sample opens main.c and those files
// go; a line typed and saved with Ctrl+S leaves none either.

#include "tests/journeys/journey.h"
#include "tests/stoppedsave.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using journey::waitFor;

// The hidden files that saves of main.c made beside it on the way.
QStringList sideFilesBeside(const QString &path)
{
    const QFileInfo file(path);
    return QDir(file.absolutePath())
        .entryList(QDir::Files | QDir::Hidden | QDir::System)
        .filter(QRegularExpression(QStringLiteral(R"(^\.%1\.(saving|keeping)-\d+$)")
                                       .arg(QRegularExpression::escape(file.fileName()))));
}

} // namespace

class KilledSave : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

    void killedSaveLeavesNothing_data()
    {
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<int>("leftBehind"); // hidden files the killed save left
        QTest::newRow("killed while writing") << QByteArray("writing") << 1;
        QTest::newRow("killed before the rename") << QByteArray("renaming") << 2;
    }

    // The killed save was as large as a big generated source (24 MB).
    void killedSaveLeavesNothing()
    {
        QFETCH(QByteArray, step);
        QFETCH(int, leftBehind);
        const QString mainSource = m_sample->mainSource();
        const QByteArray old = journey::readFile(mainSource);
        {
            stoppedsave::StoppedSave save(mainSource, step.constData(), 24 * 1024 * 1024);
            QVERIFY2(save.isStopped(), save.failure().constData());
            QVERIFY(save.kill());
        }
        QCOMPARE(journey::readFile(mainSource), old);
        QCOMPARE(sideFilesBeside(mainSource).size(), leftBehind);
        QVERIFY(start());
        QVERIFY2(waitFor([&] { return sideFilesBeside(mainSource).isEmpty(); }, 15000),
                 qPrintable(sideFilesBeside(mainSource).join(u' ')));
        const QByteArray line = "/* saved after a killed save */";
        typeLineAtEnd(line);
        x().key(QStringLiteral("ctrl+s"));
        QVERIFY2(waitFor([&] { return journey::readFile(mainSource).contains(line); }, 15000),
                 journey::readFile(mainSource).constData());
        QVERIFY(journey::readFile(mainSource).startsWith(old));
        QCOMPARE(sideFilesBeside(mainSource), QStringList());
        x().screenshot(journey::screenshotPath(QStringLiteral("killed-save-") + QString::fromLatin1(step)));
        QVERIFY(m_studio->stop());
    }
};

QTEST_GUILESS_MAIN(KilledSave)
#include "tst_killedsave.moc"
