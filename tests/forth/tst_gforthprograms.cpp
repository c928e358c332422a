// Whole programs against gforth: every .fs file of data/programs runs here
// and in gforth and must print the same text. The programs keep to the
// language both systems share and print through "." and EMIT only.
//
// Preludes, one per side, map what differs on purpose:
// - gforth: symmetric "/", "MOD" and "/MOD" built on SM/REM, as here, and
//   its redefinition warnings off;
// - here: "CELLS" does nothing, as one address unit is one cell;
// - both: "NL" ends a line with EMIT.

#include "forthtestutil.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace forthtest;

namespace {

const char gforthPrelude[] = "WARNINGS OFF\n"
                             ": /MOD >R S>D R> SM/REM ; : / /MOD NIP ; : MOD /MOD DROP ;\n"
                             ": NL 10 EMIT ;\n";

const char localPrelude[] = ": CELLS ;\n"
                            ": NL 10 EMIT ;\n";

QString programsDir()
{
    return QStringLiteral(TESSARY_TEST_DATA "/programs");
}

} // namespace

class GforthProgramsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void samePrintedText_data();
    void samePrintedText();

private:
    QString gforth;
    QTemporaryDir dir;
};

void GforthProgramsTest::initTestCase()
{
    gforth = testrequire::requireProgram(QStringLiteral("gforth"), QStringLiteral("gforth"));
    if (gforth.isEmpty())
        return;
    QVERIFY(dir.isValid());
    QFile prelude(dir.filePath(QStringLiteral("prelude.fs")));
    QVERIFY(prelude.open(QIODevice::WriteOnly));
    QCOMPARE(prelude.write(gforthPrelude), qint64(sizeof(gforthPrelude) - 1));
}

void GforthProgramsTest::samePrintedText_data()
{
    QTest::addColumn<QString>("path");

    const QDir programs(programsDir());
    const QStringList names = programs.entryList({QStringLiteral("*.fs")}, QDir::Files, QDir::Name);
    QVERIFY(names.size() >= 24);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << programs.filePath(name);
}

void GforthProgramsTest::samePrintedText()
{
    QFETCH(QString, path);

    QProcess process;
    process.start(gforth, {dir.filePath(QStringLiteral("prelude.fs")), path, QStringLiteral("-e"), QStringLiteral("bye")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString expected = QString::fromLatin1(process.readAllStandardOutput());
    QVERIFY(!expected.isEmpty());

    WordsFixture fixture;
    for (const QString &line : QString::fromLatin1(localPrelude).split(u'\n', Qt::SkipEmptyParts))
        QCOMPARE(runLine(fixture.interpreter, line), QString());
    const auto [id, error] = fixture.interpreter.openFile(path, "r");
    QCOMPARE(error, 0);
    QCOMPARE(thrownText([&] { fixture.interpreter.includeFile(id); }), QStringLiteral("no throw"));
    QCOMPARE(fixture.messages.printed, expected);
}

QTEST_APPLESS_MAIN(GforthProgramsTest)
#include "tst_gforthprograms.moc"
